// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>

namespace velkora::cli {

// One function per sub-command; each receives the arguments after the sub-command's name.
[[nodiscard]] int RunInfo(std::span<const std::string> args);
[[nodiscard]] int RunProbe(std::span<const std::string> args);
[[nodiscard]] int RunCirculation(std::span<const std::string> args);
[[nodiscard]] int RunGraph(std::span<const std::string> args);
[[nodiscard]] int RunRender(std::span<const std::string> args);
[[nodiscard]] int RunTrace(std::span<const std::string> args);
[[nodiscard]] int RunPrint(std::span<const std::string> args);
[[nodiscard]] int RunStagnation(std::span<const std::string> args);
[[nodiscard]] int RunGrid(std::span<const std::string> args);

} // namespace velkora::cli
