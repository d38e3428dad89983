// SPDX-License-Identifier: MIT
#pragma once

namespace velkora {

/// \brief The x86-64 micro-architecture levels the field kernels are built for: the baseline every
/// x86-64 processor runs, and the levels with SSE4.2, AVX2/FMA and AVX-512.
enum class InstructionSet : int { Baseline = 1, V2 = 2, V3 = 3, V4 = 4 };

/// \brief The highest level the running processor supports. Safe to call before any constructor has run
/// (the kernels' resolvers call it while the program is being loaded); Baseline off x86-64.
[[nodiscard]] InstructionSet RunningInstructionSet() noexcept;

/// \brief "x86-64", "x86-64-v2", "x86-64-v3" or "x86-64-v4".
[[nodiscard]] const char* InstructionSetName(InstructionSet set) noexcept;

} // namespace velkora
