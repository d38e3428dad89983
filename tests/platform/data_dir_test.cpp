// SPDX-License-Identifier: MIT
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/data_dir.h"

using namespace velkora;
namespace fs = std::filesystem;

// The GUI, `velkora render` and the installed program all find palettes, samples and the guide through
// this one lookup; each layout is built in a temporary folder.
TEST(DataDirectory, FoundInEachLayout) {
    const fs::path root = fs::temp_directory_path() / ("velkora-datadir-" + std::to_string(::getpid()));
    fs::remove_all(root);

    struct Case {
        const char* name;
        std::vector<const char*> folders; ///< made under root before the lookup
        const char* program;              ///< the executable, under root
        const char* variable;             ///< $VELKORA_DATA_DIR, or null when unset
        const char* expected;             ///< under root; empty when nothing is found
    };
    const Case cases[] = {
        {"build tree", {"build/share/velkora"}, "build/velkora", nullptr, "build/share/velkora"},
        {"installed", {"usr/bin", "usr/share/velkora"}, "usr/bin/velkora", nullptr, "usr/share/velkora"},
        {"variable wins over both",
         {"both/bin/share/velkora", "both/share/velkora", "elsewhere"},
         "both/bin/velkora",
         "elsewhere",
         "elsewhere"},
        {"build tree before installed",
         {"pref/bin/share/velkora", "pref/share/velkora"},
         "pref/bin/velkora",
         nullptr,
         "pref/bin/share/velkora"},
        {"empty variable counts as unset", {"e/share/velkora"}, "e/velkora", "", "e/share/velkora"},
        {"test program one folder down",
         {"x/tests", "x/share/velkora"},
         "x/tests/prog",
         nullptr,
         "x/share/velkora"},
        {"nothing there", {"none/bin"}, "none/bin/velkora", nullptr, ""},
    };
    for (const Case& c : cases) {
        for (const char* f : c.folders)
            fs::create_directories(root / f);
        std::map<std::string, std::string> vars;
        if (c.variable != nullptr)
            vars["VELKORA_DATA_DIR"] = *c.variable ? (root / c.variable).string() : std::string();
        const EnvironmentLookup env = [&vars](const char* n) -> const char* {
            const auto it = vars.find(n);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
        const fs::path found = FindDataDirectory(root / c.program, env);
        const fs::path expected = *c.expected ? fs::canonical(root / c.expected) : fs::path();
        EXPECT_EQ(found.empty() ? found : fs::canonical(found), expected) << c.name;
    }
    fs::remove_all(root);
}

// The running test program has no distribution beside it unless the build put one there; either way
// the process-wide lookup honours the variable.
TEST(DataDirectory, ProcessLookupHonoursTheVariable) {
    ::setenv("VELKORA_DATA_DIR", "/nonexistent/velkora-data", 1);
    EXPECT_EQ(DataDirectory(), fs::path("/nonexistent/velkora-data"));
    ::unsetenv("VELKORA_DATA_DIR");
}
