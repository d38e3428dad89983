// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

#include "platform/settings_file.h"

namespace velkora {

/// \brief The distribution's data folder (PAL, XYB, HELP) for a program at `executable`:
/// $VELKORA_DATA_DIR when set and not empty; else share/velkora beside the program (a build tree);
/// else <prefix>/share/velkora for a program in <prefix>/bin (an installed layout; any folder beside
/// share counts). Empty when the variable is unset and neither folder exists.
[[nodiscard]] std::filesystem::path FindDataDirectory(const std::filesystem::path& executable,
                                                      const EnvironmentLookup& env);

/// \brief FindDataDirectory for the running program over the process environment.
[[nodiscard]] std::filesystem::path DataDirectory();

} // namespace velkora
