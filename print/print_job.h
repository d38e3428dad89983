// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <optional>

#include "app/shell_services.h"
#include "app/shell_state.h"
#include "model/flow_model.h"
#include "palette/color_palette.h"
#include "platform/escape_poll.h"
#include "platform/status_sink.h"
#include "print/printer_setup.h"
#include "view/view_transform.h"

namespace velkora {

class MainWindow;
class PlotWindow;

/// \brief The document name the print spooler shows.
inline constexpr const char* PrintDocumentName = "VELKORA: Printing";

/// \brief What a printer can take: the page copies the colour pictures as bitmaps, so a device without
/// bitmap copies or without a raster is refused before anything is printed.
struct PrinterCapabilities {
    bool bitmapCopies = true; ///< can copy and stretch a bitmap
    bool raster = true;       ///< draws on a raster (Qt's print engines all do)
};

/// \brief What the print job reads and changes besides the plot window.
struct PrintJobContext {
    FlowModel& model;
    ViewTransform& view;
    ShellState& shell;
    StatusSink& status;
    KeyStateEscapePoll& escape;
    ShellServices& services;
    KeptPrinterSettings& printer;
    const ColorPalette* palette = nullptr;
    /// Replaces what the printer reports (tests of the refusals); the real device is asked when empty.
    std::optional<PrinterCapabilities> capabilities;
};

/// \brief Prints the plot window's picture on one landscape page with its legend: on the default printer
/// when the desktop has one, else into the PDF file chosen in Print Setup, else into one named in the
/// file-save dialog (opened beside the current workfile; a cancelled dialog ends the job without a word).
/// Trajectories and speed vectors are drawn again at the page's resolution, Escape stopping them, with
/// the stagnation marks when the window shows them; the colour pictures are the window's image stretched
/// onto the plot area without loss (two-tone on a one-plane printer). The shared view mapping is as
/// before afterwards on every way out.
/// Returns 1 when the job ran or the document could not be started, 0 when it stopped before (no file
/// named, a printer that cannot take the page).
int PrintJob(PlotWindow& plot, PrintJobContext& ctx);

/// \brief Hooks printing to the main window: the plot window's print command and the printer set-up
/// slot, both over `printer`, which must outlive the window.
void InstallPrinting(ShellServices& services, MainWindow& window, KeptPrinterSettings& printer);

} // namespace velkora
