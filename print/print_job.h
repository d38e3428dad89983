// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <functional>
#include <optional>

#include "gui/file_chooser.h"
#include "gui/picture_jobs.h"
#include "model/flow_model.h"
#include "palette/color_palette.h"
#include "platform/escape_poll.h"
#include "platform/status_sink.h"
#include "print/printer_setup.h"
#include "visual/flow_picture.h"

namespace velkora {

/// \brief The document name the print spooler shows.
inline constexpr const char* PrintDocumentName = "VELKORA: Printing";

/// \brief What a printer can take: the page copies the colour pictures as bitmaps, so a device without
/// bitmap copies or without a raster is refused before anything is printed.
struct PrinterCapabilities {
    bool bitmapCopies = true; ///< can copy and stretch a bitmap
    bool raster = true;       ///< draws on a raster (Qt's print engines all do)
};

/// \brief What a print job needs, and nothing of the windows that ask for it.
struct PrintRequest {
    const FlowModel& model;       ///< the flow, its bounds and the workfile's name for the legend
    FlowLineKind picture;         ///< the Flow-Lines choice: re-drawn on the page or copied from the screen
    const ColorPalette* palette;  ///< the colours of the maps and bands; black when null
    QImage screen;                ///< the window's picture as it stands, for the colour pictures
    bool stagnationMarks = false; ///< the window shows the stagnation marks
    KeyStateEscapePoll& escape;   ///< stops a re-drawn page
    StatusSink& status;           ///< "Printing ..." and "Done ..."
    Messages* messages = nullptr; ///< stop boxes
    FileChooser* files = nullptr; ///< names the PDF file when there is neither printer nor set-up file
    QWidget* owner = nullptr;     ///< the file dialog's owner
    KeptPrinterSettings& printer; ///< the set-up the page is printed with
    /// Draws the page off this thread while events flow, busy meanwhile so the windows take no input;
    /// without it the page is drawn on this thread.
    PictureJobs* jobs = nullptr;
    /// Replaces what the printer reports (tests of the refusals); the real device is asked when empty.
    std::optional<PrinterCapabilities> capabilities;
};

/// \brief Prints the picture of the request on one landscape page with its legend: on the default printer
/// when the desktop has one, else into the PDF file chosen in Print Setup, else into one named in the
/// file-save dialog (opened beside the current workfile; a cancelled dialog ends the job without a word).
/// Trajectories and speed vectors are drawn again at the page's resolution, Escape stopping them, with
/// the stagnation marks when the window shows them; the colour pictures are the screen copy stretched
/// onto the plot area without loss (two-tone on a one-plane printer).
/// Returns 1 when the job ran or the document could not be started, 0 when it stopped before (no file
/// named, a printer that cannot take the page).
int PrintJob(PrintRequest& request);

} // namespace velkora
