// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>

namespace velkora {

/// \brief The progress panel: a notice that copying is in progress, an empty track and the marks 0% and
/// 100%, drawn here at ProgressPanelWidth x ProgressPanelHeight.
[[nodiscard]] QPixmap MakeProgressPanelPicture();

/// \brief The thumb that moves along the panel's track, ProgressThumbWidth x ProgressThumbHeight.
[[nodiscard]] QPixmap MakeProgressThumbPicture();

} // namespace velkora
