// SPDX-License-Identifier: MIT
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

#include "platform/instruction_set.h"

using namespace velkora;

namespace {

/// The processor's feature flags as the kernel lists them.
std::set<std::string> CpuFlags() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("flags", 0) != 0) continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        std::set<std::string> flags;
        for (std::string w; words >> w;)
            flags.insert(w);
        return flags;
    }
    return {};
}

} // namespace

// The kernels' resolvers pick the copy by this level; a copy for a level the processor lacks would stop
// the program with an illegal instruction, one for a lower level would only lose speed. The levels are
// read here from the kernel's own list of features (which may leave out LZCNT, "abm", on some machines).
TEST(InstructionSet, RunningLevelMatchesTheProcessorsFeatures) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the levels are those of x86-64";
#endif
    const std::set<std::string> flags = CpuFlags();
    if (flags.empty()) GTEST_SKIP() << "no /proc/cpuinfo";
    const auto all = [&flags](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (!flags.count(n)) return false;
        return true;
    };
    InstructionSet expected = InstructionSet::Baseline;
    if (all({"cx16", "lahf_lm", "popcnt", "sse4_1", "sse4_2", "ssse3"})) {
        expected = InstructionSet::V2;
        if (all({"avx", "avx2", "bmi1", "bmi2", "f16c", "fma", "movbe", "xsave"})) {
            expected = InstructionSet::V3;
            if (all({"avx512f", "avx512bw", "avx512cd", "avx512dq", "avx512vl"}))
                expected = InstructionSet::V4;
        }
    }
    EXPECT_EQ(RunningInstructionSet(), expected) << InstructionSetName(expected);
}
