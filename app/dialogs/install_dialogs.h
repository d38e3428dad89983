// SPDX-License-Identifier: MIT
#pragma once

#include "app/dialogs/colors_dialog.h"
#include "app/shell_services.h"

namespace velkora {

class MainWindow;

/// \brief Fills the dialog slots with the real dialogs over the main window's state: Scale, Plot
/// Parameters, Draw Options, Colors (picking with `chooser`, the desktop's colour dialog when empty), Color
/// Block Size, Circulation, Singularities List, Edit Singularity and About. The palette editor and the
/// printer set-up are left as they are.
void InstallDialogs(ShellServices& services, MainWindow& window, SwatchColorPicker chooser = {});

} // namespace velkora
