// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <functional>

#include "app/shell_services.h"
#include "palette/gui/pick_color.h"

namespace velkora {

/// \brief The shell's "PAL256_DLG" slot: runs the palette editor over the main window it is given as
/// owner, on that window's palette, with the services' message boxes and file dialogs, the settings file
/// and the distribution's PAL folder; "&Ok" repaints the window's colour scale. The editor's selection and
/// markers live in the slot, so they survive from one opening to the next. `chooseColor` replaces the
/// platform's colour dialog (tests). An owner that is not the main window runs nothing and gives 0.
[[nodiscard]] std::function<int(QWidget* owner)> PaletteEditorSlot(const ShellServices& services,
                                                                   ColorChooser chooseColor = {});

} // namespace velkora
