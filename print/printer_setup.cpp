// SPDX-License-Identifier: MIT
#include "print/printer_setup.h"

#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>

namespace velkora {

void KeptPrinterSettings::applyTo(QPrinter& printer) const {
    if (!kept_) return;
    if (kept_->outputFormat() == QPrinter::NativeFormat) printer.setPrinterName(kept_->printerName());
    printer.setPageLayout(kept_->pageLayout());
    printer.setColorMode(kept_->colorMode());
    printer.setResolution(kept_->resolution());
    printer.setDuplex(kept_->duplex());
    printer.setCopyCount(kept_->copyCount());
    // The PDF file chosen in the set-up is where printing writes, as a printer chosen there would be.
    if (kept_->outputFormat() == QPrinter::PdfFormat && printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(kept_->outputFileName());
}

std::unique_ptr<QPrinter> NewPrinterFromKept(const KeptPrinterSettings& kept) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    std::unique_ptr<QPrinter> printer;
    if (!info.isNull()) {
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        // No printer on this desktop: the page goes to a PDF file. 300 pixels to the inch is the page the
        // legend's fixed pixel positions and its 24-pixel font were laid out for.
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setResolution(300);
        // The page's own 300-pixel margins frame the picture; the file adds none of its own.
        printer->setFullPage(true);
    }
    kept.applyTo(*printer);
    return printer;
}

bool PrintsToPrinter(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat;
}

int PrinterSetup(QWidget* owner, KeptPrinterSettings& kept, const SetupDialogRunner& run) {
    std::unique_ptr<QPrinter> printer = NewPrinterFromKept(kept);
    std::unique_ptr<QDialog> dialog;
    if (PrintsToPrinter(*printer))
        dialog = std::make_unique<QPageSetupDialog>(printer.get(), owner);
    else
        dialog = std::make_unique<QPrintDialog>(printer.get(), owner);
    dialog->setWindowTitle(QStringLiteral("Print Setup"));
    // The print dialog confirms with "Print", but here it only chooses the settings (the file among them)
    // that the next Print uses: its button says so.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    }
    const int answer = run ? run(*dialog, *printer) : dialog->exec();
    if (answer != QDialog::Accepted) return 0;
    kept.keep(std::move(printer));
    return 1;
}

} // namespace velkora
