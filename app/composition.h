// SPDX-License-Identifier: MIT
#pragma once

#include "app/shell_services.h"
#include "dialogs/colors_dialog.h"
#include "palette/gui/pick_color.h"
#include "print/print_job.h"

namespace velkora {

class MainWindow;
class PlotWindow;

/// The composition root: the windows, the dialogs and printing know nothing of each other; here their
/// slots and hooks are filled in over the main window's state.

/// \brief Fills the dialog slots with the real dialogs over the main window's state: Scale, Plot
/// Parameters, Draw Options, Colors (picking with `chooser`, the desktop's colour dialog when empty), Color
/// Block Size, Circulation, Singularities List, Edit Singularity and About. The palette editor and the
/// printer set-up are left as they are.
void InstallDialogs(ShellServices& services, MainWindow& window, SwatchColorPicker chooser = {});

/// \brief The shell's "PAL256_DLG" slot: runs the palette editor over `window`'s palette, with the
/// services' message boxes and file dialogs, the settings file and the distribution's PAL folder; "&Ok"
/// repaints the window's colour scale. The editor's selection and markers live in the slot, so they
/// survive from one opening to the next. `chooseColor` replaces the platform's colour dialog (tests).
[[nodiscard]] std::function<int(QWidget* owner)>
PaletteEditorSlot(const ShellServices& services, MainWindow& window, ColorChooser chooseColor = {});

/// \brief What printing the plot window's picture asks for: the main window's flow, Flow-Lines choice,
/// palette, Escape and status line, the plot's screen copy and stagnation marks, the shell's boxes and
/// file dialog, and `printer`.
[[nodiscard]] PrintRequest PrintRequestFor(ShellServices& services, MainWindow& window,
                                           KeptPrinterSettings& printer);

/// \brief Hooks printing to the main window: the plot window's print command and the printer set-up
/// slot, both over `printer`, which must outlive the window.
void InstallPrinting(ShellServices& services, MainWindow& window, KeptPrinterSettings& printer);

} // namespace velkora
