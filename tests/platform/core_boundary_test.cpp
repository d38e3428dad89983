// SPDX-License-Identifier: MIT
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "platform/string_table.h"

namespace fs = std::filesystem;

// The numeric core must stay free of Qt so that every picture and file routine runs and is tested
// without a display; only */qt/ and */gui/ folders may include Qt.
TEST(CoreBoundary, CoreFoldersIncludeNoQtHeader) {
    const std::regex qtInclude(R"(#\s*include\s*[<"](Q[A-Za-z]|qt))");
    int scanned = 0;
    for (const char* folder : {"model", "view", "visual", "analysis", "palette", "platform", "installer"}) {
        const fs::path root = fs::path(VELKORA_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string p = entry.path().string();
            if (!entry.is_regular_file() || p.find("/qt/") != std::string::npos ||
                p.find("/gui/") != std::string::npos)
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line))
                EXPECT_FALSE(std::regex_search(line, qtInclude)) << p << ": " << line;
            ++scanned;
        }
    }
    EXPECT_GT(scanned, 0);
}

// The core's folders are layers that only point down: platform (services, colour values) < model < view,
// palette < visual < analysis, and the installer's logic on the platform alone. A folder that reached up
// would tie a lower layer to the one above and, sooner or later, close a cycle.
TEST(CoreBoundary, CoreFoldersIncludeOnlyTheirOwnAndLowerLayers) {
    const std::map<std::string, std::set<std::string>> allowed{
        {"platform", {"platform"}},
        {"model", {"model", "platform"}},
        {"view", {"view", "model", "platform"}},
        {"palette", {"palette", "model", "platform"}},
        {"visual", {"visual", "view", "palette", "model", "platform"}},
        {"analysis", {"analysis", "visual", "view", "palette", "model", "platform"}},
        {"installer", {"installer", "platform"}},
    };
    const std::regex projectInclude(R"(#\s*include\s*"([a-z_]+)/)");
    int scanned = 0;
    for (const auto& [folder, below] : allowed) {
        const fs::path root = fs::path(VELKORA_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string p = entry.path().string();
            if (!entry.is_regular_file() || p.find("/qt/") != std::string::npos ||
                p.find("/gui/") != std::string::npos)
                continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, projectInclude))
                    EXPECT_TRUE(below.count(m[1].str()) == 1) << p << " reaches up: " << line;
            ++scanned;
        }
    }
    EXPECT_GT(scanned, 0);
}

TEST(StringTable, NumberedTexts) {
    EXPECT_EQ(velkora::LoadString(53), "Unknown File Type ...");
    EXPECT_EQ(velkora::LoadString(72), "Too many Singularities.");
    EXPECT_EQ(velkora::LoadString(100), "Done ...");
    EXPECT_EQ(velkora::LoadString(9999), "");
    const std::string blank(velkora::LoadString(103));
    EXPECT_FALSE(blank.empty());
    EXPECT_EQ(blank.find_first_not_of(' '), std::string::npos);
}
