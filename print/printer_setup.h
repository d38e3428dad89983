// SPDX-License-Identifier: MIT
#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace velkora {

/// \brief The printer settings a confirmed set-up leaves for the rest of the run: the printer chosen, its
/// page, orientation, colour mode and resolution. None until the first confirmed set-up.
class KeptPrinterSettings {
  public:
    /// \brief True once a set-up was confirmed.
    [[nodiscard]] bool present() const { return kept_ != nullptr; }
    /// \brief The kept printer, or none.
    [[nodiscard]] const QPrinter* printer() const { return kept_.get(); }
    /// \brief Copies the kept settings onto `printer` (nothing while none are kept).
    void applyTo(QPrinter& printer) const;
    /// \brief Keeps `printer` as the settings for the run, replacing the ones before.
    void keep(std::unique_ptr<QPrinter> printer) { kept_ = std::move(printer); }

  private:
    std::unique_ptr<QPrinter> kept_;
};

/// \brief Runs a set-up dialog over `printer` modally; returns its result (QDialog::Accepted to confirm).
using SetupDialogRunner = std::function<int(QDialog& dialog, QPrinter& printer)>;

/// \brief The default printer when the desktop has one, else a printer writing a PDF file (the file kept
/// by a confirmed set-up, or none: its name is then asked when printing), started from the kept settings.
[[nodiscard]] std::unique_ptr<QPrinter> NewPrinterFromKept(const KeptPrinterSettings& kept);

/// \brief True when printing goes to the desktop's printer rather than to a PDF file.
[[nodiscard]] bool PrintsToPrinter(const QPrinter& printer);

/// \brief Qt's page set-up dialog (its print dialog when the page goes to a PDF file, which the page
/// set-up dialog does not take; its confirming button then reads "OK", since nothing is printed yet) over
/// a copy of the kept settings (or the default printer's); a confirmed dialog's settings are kept for the
/// run and are where the next set-up and every print start, the PDF file chosen in it included: Print
/// then writes that file without asking. Returns 1 when the user confirmed, else 0, and then the kept
/// settings stay as they were. `run` shows the dialog (exec when empty), so that tests can answer it.
int PrinterSetup(QWidget* owner, KeptPrinterSettings& kept, const SetupDialogRunner& run = {});

} // namespace velkora
