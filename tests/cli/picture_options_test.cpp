// SPDX-License-Identifier: MIT
// The picture commands read their shared options alike: the same mistake is refused by render and print
// with the same words, and print refuses the options only render has.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "cli/cli_support.h"

using velkora::test::ProgramRun;
using velkora::test::RunProgram;

namespace {

// Gives render and print faulty picture options and expects exit code 64 with no output file
// created. One test feeds both commands the same mistake and compares their messages after the
// command name is cut off; the other gives print the options of render, then leaves out the output
// for both. The input is a sample from the source tree, while outputs are named inside the
// fixture's scratch folder.
class PictureOptionsTest : public velkora::test::CliFixture {
  protected:
    // The name is simply appended to the path, so "../PAL/Greyscal.pal" reaches the palette folder
    // beside XYB.
    static std::string Sample(const char* name) {
        return std::string(VELKORA_SOURCE_DIR) + "/dist/XYB/" + name;
    }
    /// The message after "velkora <command>: ", so the two commands' words can be compared.
    static std::string Reason(const ProgramRun& run, const std::string& command) {
        // rfind with position 0 tests for a prefix. If the prefix is absent, the returned text
        // quotes it, command name included, so two messages that both lack it still compare
        // unequal.
        const std::string head = "velkora " + command + ": ";
        return run.err.rfind(head, 0) == 0 ? run.err.substr(head.size()) : "(no '" + head + "') " + run.err;
    }
};

TEST_F(PictureOptionsTest, RenderAndPrintRefuseASharedMistakeInTheSameWords) {
    // 16385 is one above the largest side, 16384, and is tried as width and as height. "Psi" shows
    // that picture names are case-sensitive, and a repeated --picture is refused even though both
    // values are valid.
    const std::vector<std::vector<std::string>> mistakes = {
        {"--size", "0x5"},
        {"--size", "12"},
        {"--size", "16385x10"},
        {"--size", "10x16385"},
        {"--size", "32767x32767"},
        {"--size", "20000x20000"},
        {"--picture", "none"},
        {"--picture", "Psi"},
        {"--picture", "psi", "--picture", "phi"},
        {"--size"},
        {"--colour", "red"},
    };
    const std::string png = Out("out.png");
    const std::string pdf = Out("out.pdf");
    for (const auto& mistake : mistakes) {
        SCOPED_TRACE(mistake.front() + (mistake.size() > 1 ? " " + mistake[1] : std::string()));
        std::vector<std::string> render{"render", Sample("2s2v1d.xyb"), "-o", png};
        std::vector<std::string> print{"print", Sample("2s2v1d.xyb"), "-o", pdf};
        // The mistake has to come last: a bare "--size" followed by another argument would take
        // that as its value.
        render.insert(render.end(), mistake.begin(), mistake.end());
        print.insert(print.end(), mistake.begin(), mistake.end());
        const ProgramRun rendered = RunProgram(render);
        const ProgramRun printed = RunProgram(print);
        EXPECT_EQ(rendered.exitCode, 64) << rendered.err;
        EXPECT_EQ(printed.exitCode, 64) << printed.err;
        // Only the sameness of the two messages is required, so their wording may change as long
        // as it changes for both commands.
        EXPECT_EQ(Reason(rendered, "render"), Reason(printed, "print"));
        EXPECT_TRUE(rendered.out.empty() && printed.out.empty());
        EXPECT_FALSE(std::filesystem::exists(png));
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}

TEST_F(PictureOptionsTest, PrintRefusesTheOptionsOnlyRenderTakes) {
    const std::string pdf = Out("out.pdf");
    const struct {
        std::vector<std::string> extra;
        const char* stderrHas;
    } cases[] = {
        {{"--device", "1920x1080"}, "unknown option --device"},
        {{"--palette", Sample("../PAL/Greyscal.pal")}, "unknown option --palette"},
        {{"--emit", "1,1"}, "unknown option --emit"},
        {{"--square=1,1"}, "unknown option --square"},
        {{"--repeat", "2"}, "unknown option --repeat"},
    };
    // Each extra follows a command that is otherwise complete, which leaves the option as the only
    // reason to refuse it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.front());
        std::vector<std::string> args{"print", Sample("2s2v1d.xyb"), "-o", pdf};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ProgramRun run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 64) << run.err;
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
    // Without a workfile or an output each command shows its own usage.
    for (const std::string command : {"render", "print"}) {
        const ProgramRun run = RunProgram({command, Sample("2s2v1d.xyb")});
        EXPECT_EQ(run.exitCode, 64) << run.err;
        // The message must begin with this text. It stops after "OUT." so that the file suffix may
        // differ between the commands.
        EXPECT_EQ(
            run.err.rfind("velkora " + command + ": usage: velkora " + command + " FILE.xyb -o OUT.", 0), 0u)
            << run.err;
    }
}

} // namespace
