// SPDX-License-Identifier: MIT
#include "platform/instruction_set.h"

namespace velkora {

InstructionSet RunningInstructionSet() noexcept {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The processor model is filled in by a constructor of the compiler's run-time library, which has not
    // run yet when the dynamic loader asks a resolver; initialising it twice is harmless.
    __builtin_cpu_init();
#if defined(__clang__)
    // This clang knows the features but not the level names; only GCC builds dispatch on the level, so the
    // features that set the levels' vector widths are enough here.
    const bool v2 = __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("popcnt");
    const bool v3 = v2 && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                    __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    const bool v4 = v3 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                    __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") &&
                    __builtin_cpu_supports("avx512vl");
    if (v4) return InstructionSet::V4;
    if (v3) return InstructionSet::V3;
    if (v2) return InstructionSet::V2;
#else
    if (__builtin_cpu_supports("x86-64-v4")) return InstructionSet::V4;
    if (__builtin_cpu_supports("x86-64-v3")) return InstructionSet::V3;
    if (__builtin_cpu_supports("x86-64-v2")) return InstructionSet::V2;
#endif
#endif
    return InstructionSet::Baseline;
}

const char* InstructionSetName(InstructionSet set) noexcept {
    switch (set) {
    case InstructionSet::V2:
        return "x86-64-v2";
    case InstructionSet::V3:
        return "x86-64-v3";
    case InstructionSet::V4:
        return "x86-64-v4";
    case InstructionSet::Baseline:
        break;
    }
    return "x86-64";
}

} // namespace velkora
