#pragma once

#include <span>
#include <string>

namespace velkora::cli {

/// Exit codes of the command-line tools.
inline constexpr int ExitOk = 0;
inline constexpr int ExitCannotOpen = 1;
inline constexpr int ExitNotWorkfile = 2;
inline constexpr int ExitUsage = 64;

/// \brief True when the first argument names a sub-command rather than a workfile to open in the GUI.
[[nodiscard]] bool IsSubcommand(const std::string& word);

/// \brief Runs a sub-command: args[0] is its name. Prints JSON on stdout, errors on stderr.
[[nodiscard]] int RunSubcommand(std::span<const std::string> args);

} // namespace velkora::cli
