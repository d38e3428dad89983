// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "cli/cli_support.h"

using velkora::test::RunProgram;

namespace {

class FirstWordTest : public velkora::test::CliFixture {};

/// Every sub-command the usage lists.
const char* const Commands[] = {"info", "probe", "circulation", "graph", "render", "trace"};

void ExpectUsage(const std::string& text) {
    EXPECT_NE(text.find("usage"), std::string::npos) << text;
    for (const char* c : Commands)
        EXPECT_NE(text.find(std::string("velkora ") + c), std::string::npos) << c << " missing in:\n" << text;
}

} // namespace

TEST_F(FirstWordTest, AMistypedCommandPrintsTheUsageInsteadOfOpeningTheWindow) {
    // Neither a command, nor an existing file, nor a workfile name: a mistake. The window would never end
    // on a machine without a display, so a run that does not end within the time limit fails.
    for (const std::string& word :
         {std::string("stagnaton"), std::string("--bogus"), std::string("renderr")}) {
        const auto run = RunProgram({word, "f.xyb"}, 60);
        EXPECT_EQ(run.exitCode, 64) << word;
        EXPECT_NE(run.err.find("'" + word + "'"), std::string::npos) << run.err;
        ExpectUsage(run.err);
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(FirstWordTest, HelpGoesToStandardOutputAndVersionNamesTheProgram) {
    for (const char* word : {"--help", "help", "-h"}) {
        const auto run = RunProgram({word}, 60);
        EXPECT_EQ(run.exitCode, 0) << word;
        ExpectUsage(run.out);
        EXPECT_TRUE(run.err.empty()) << run.err;
    }
    const auto version = RunProgram({"--version"}, 60);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("Velkora ", 0), 0u) << version.out;
    EXPECT_GT(version.out.size(), std::string("Velkora \n").size());
}
