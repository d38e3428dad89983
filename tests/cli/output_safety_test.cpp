// SPDX-License-Identifier: MIT
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "cli/cli_support.h"

using velkora::test::ProgramRun;
using velkora::test::RunProgram;

namespace {

class OutputSafetyTest : public velkora::test::CliFixture {
  protected:
    std::string Content(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    /// Leaves an earlier output at path, recognisable byte for byte.
    std::string Earlier(const char* name) {
        const std::string path = Out(name);
        std::ofstream(path, std::ios::binary) << "the earlier " << name << ", whole\n";
        return path;
    }
};

std::string Sample(const char* name) {
    return std::string(VELKORA_SOURCE_DIR) + "/dist/XYB/" + name;
}

/// Runs the program with a file-size limit, as on a disk with that much room left: every write beyond it
/// fails (SIGXFSZ is ignored, so the write returns an error instead of ending the program).
ProgramRun RunWithRoomFor(rlim_t bytes, const std::vector<std::string>& args) {
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = bytes;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &tight);
    ProgramRun run = RunProgram(args);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    return run;
}

} // namespace

// A page or an SVG that does not fit on the disk is an error, and the file that was there before stays
// as it was: the new one replaces it only once it is whole.
TEST_F(OutputSafetyTest, AFailedWriteExitsWithOneAndKeepsTheEarlierFile) {
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"keep.pdf", {"print", Sample("2s2v1d.xyb"), "--size", "300x200"}},
        {"keep-psi.pdf", {"print", Sample("2s2v1d.xyb"), "--picture", "psi", "--size", "300x200"}},
        {"keep.svg", {"render", Sample("2s2v1d.xyb"), "--size", "300x200"}},
        {"keep-psi.svg", {"render", Sample("2s2v1d.xyb"), "--picture", "psi", "--size", "300x200"}},
        {"keep.png", {"render", Sample("2s2v1d.xyb"), "--size", "300x200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = Earlier(c.name);
        const std::string before = Content(target);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", target});
        const ProgramRun full = RunWithRoomFor(4096, args);
        EXPECT_EQ(full.exitCode, 1) << full.err;
        EXPECT_NE(full.err.find("velkora " + c.args[0] + ": "), std::string::npos) << full.err;
        EXPECT_NE(full.err.find(target), std::string::npos) << full.err;
        EXPECT_TRUE(full.out.empty()) << full.out;
        EXPECT_EQ(Content(target), before);

        // A device that takes nothing.
        std::vector<std::string> toDevice = c.args;
        toDevice.insert(toDevice.end(), {"-o", "/dev/full"});
        if (std::string(c.name).ends_with(".svg")) continue; // the name, not the device, asks for SVG
        const ProgramRun device = RunProgram(toDevice);
        EXPECT_EQ(device.exitCode, 1) << device.err;
        EXPECT_NE(device.err.find("/dev/full"), std::string::npos) << device.err;
    }
    int left = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_))
        ++left;
    EXPECT_EQ(left, 5) << "no temporary file is left beside the outputs";
}

// Every option is checked before any output is touched: a refused command leaves the file as it was.
TEST_F(OutputSafetyTest, ARefusedCommandLeavesItsOutputAlone) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* stderrHas;
    } cases[] = {
        {"keep.svg", {"render", Sample("2s2v1d.xyb"), "--repeat", "2"}, "--repeat"},
        {"keep.svg", {"render", Sample("2s2v1d.xyb"), "--size", "big"}, "--size expects WxH"},
        {"keep.pdf", {"print", Sample("2s2v1d.xyb"), "--size", "32767x32767"}, "--size is too large"},
        {"keep.pdf", {"print", Sample("2s2v1d.xyb"), "--size", "16385x10"}, "16384"},
        {"keep.pdf", {"print", Sample("2s2v1d.xyb"), "--picture", "none"}, "unknown picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const std::string target = Earlier(c.name);
        const std::string before = Content(target);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", target});
        const ProgramRun run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 64) << run.err;
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        EXPECT_EQ(Content(target), before);
    }
}

// Messages name the command and the file; the exit codes are the documented ones.
TEST_F(OutputSafetyTest, MessagesNameTheCommandAndTheFile) {
    const std::string notWorkfile = Out("notes.txt");
    std::ofstream(notWorkfile) << "not a flow\n";
    const std::string fifo = Out("flow.xyb");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = Out("missing.xyb");
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string stderrHas;
    } cases[] = {
        {{"info", missing}, 1, "velkora info: cannot open " + missing + ": No such file or directory"},
        {{"probe", notWorkfile, "0", "0"}, 2, "velkora probe: " + notWorkfile + ": not a Velkora workfile"},
        {{"info", dir_.string()}, 1, "velkora info: cannot open " + dir_.string() + ": Is a directory"},
        {{"stagnation", fifo}, 1, "velkora stagnation: cannot open " + fifo + ": not a regular file"},
        {{"render", missing, "-o", Out("x.png")}, 1, "velkora render: cannot open " + missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // A FIFO that the program opened would wait for a writer: the short limit ends such a run.
        const ProgramRun run = RunProgram(c.args, 20);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

// Without a settings file and without the distribution's palette, a colour picture says which palette
// file it looked for.
TEST_F(OutputSafetyTest, AMissingDefaultPaletteNamesThePathLookedFor) {
    std::filesystem::create_directories(dir_ / "config");
    std::filesystem::create_directories(dir_ / "data");
    ::setenv("VELKORA_CONFIG_DIR", (dir_ / "config").c_str(), 1);
    ::setenv("VELKORA_DATA_DIR", (dir_ / "data").c_str(), 1);
    const ProgramRun render =
        RunProgram({"render", Sample("2s2v1d.xyb"), "-o", Out("x.png"), "--picture", "psi"});
    const ProgramRun print =
        RunProgram({"print", Sample("2s2v1d.xyb"), "-o", Out("x.pdf"), "--picture", "phi"});
    ::unsetenv("VELKORA_CONFIG_DIR");
    ::unsetenv("VELKORA_DATA_DIR");
    const std::string looked = (dir_ / "data" / "PAL" / "SYSTEM.PAL").string();
    for (const auto& [command, run] : {std::pair{"render", render}, std::pair{"print", print}}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(std::string("velkora ") + command + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Error opening File... " + looked), std::string::npos) << run.err;
    }
}

// A line whose steps are not finite is refused; a palette given for a line picture is said to be unused.
TEST_F(OutputSafetyTest, GraphAndPaletteArgumentsThatCannotWork) {
    const auto graph = RunProgram(
        {"graph", Sample("2s2v1d.xyb"), "--line", "-1e308", "0", "1e308", "0", "--quantity", "phi"});
    EXPECT_EQ(graph.exitCode, 64);
    EXPECT_NE(graph.err.find("velkora graph: the line is too long"), std::string::npos) << graph.err;
    EXPECT_TRUE(graph.out.empty());
    const auto upright = RunProgram(
        {"graph", Sample("2s2v1d.xyb"), "--line", "0", "-1e308", "0", "1e308", "--quantity", "pi"});
    EXPECT_EQ(upright.exitCode, 64) << upright.out;

    const std::string palette = std::string(VELKORA_SOURCE_DIR) + "/dist/PAL/Greyscal.pal";
    for (const char* picture : {"trajectory", "vectors"}) {
        const auto run = RunProgram(
            {"render", Sample("2s2v1d.xyb"), "-o", Out("t.png"), "--picture", picture, "--palette", palette});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("--palette is not used"), std::string::npos) << picture << ": " << run.err;
    }
    const auto colour = RunProgram(
        {"render", Sample("2s2v1d.xyb"), "-o", Out("c.png"), "--picture", "psi", "--palette", palette});
    EXPECT_EQ(colour.exitCode, 0) << colour.err;
    EXPECT_EQ(colour.err.find("--palette is not used"), std::string::npos) << colour.err;
}
