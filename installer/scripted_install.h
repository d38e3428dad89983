// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "platform/settings_file.h"

namespace velkora {

/// \brief Exit status of a scripted installation: complete, incomplete, or a mistake in the arguments.
inline constexpr int InstallExitComplete = 0;
inline constexpr int InstallExitIncomplete = 1;
inline constexpr int InstallExitUsage = 64;

/// \brief `vkinstal --source DIR --dest DIR [--replace-newer yes|no]`: the installation without a window.
/// Every message it would show goes to `err` as "caption: text", a source missing in the sizing pass
/// named; the newer-file question is answered as the option says (default no). Returns 0 when complete,
/// 1 when incomplete, 64 for wrong arguments; `--help` prints the usage and `--version` "vkinstal
/// <version>", both to `out` with 0.
[[nodiscard]] int RunScriptedInstall(std::span<const std::string> args, const EnvironmentLookup& env,
                                     std::FILE* out, std::FILE* err, std::string_view version = {});

} // namespace velkora
