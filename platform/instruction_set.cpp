// SPDX-License-Identifier: MIT
#include "platform/instruction_set.h"

namespace velkora {

InstructionSet RunningInstructionSet() noexcept {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The processor model is filled in by a constructor of the compiler's run-time library, which has not
    // run yet when the dynamic loader asks a resolver; initialising it twice is harmless.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("x86-64-v4")) return InstructionSet::V4;
    if (__builtin_cpu_supports("x86-64-v3")) return InstructionSet::V3;
    if (__builtin_cpu_supports("x86-64-v2")) return InstructionSet::V2;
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
