// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace velkora {

/// \brief The distribution's data folder, found as every Velkora program finds it (DataDirectory);
/// empty when there is none.
[[nodiscard]] QString DistributionDirectory();

/// \brief The initial folder of the workfile dialogs: the settings' WORKFILES/originalDir, else the
/// distribution's XYB folder.
[[nodiscard]] QString WorkfileDirectory();

/// \brief The folder of the HTML guide: the settings' HELPFILES/helpDir, else the distribution's HELP.
[[nodiscard]] QString HelpDirectory();

} // namespace velkora
