#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "installer/install_list.h"
#include "installer/install_texts.h"
#include "installer/installation.h"
#include "installer/progress_panel.h"
#include "installer/scripted_install.h"
#include "support/recording_services.h"

using namespace velkora;
namespace fs = std::filesystem;
using test::RecordingMessages;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

/// Records the progress calls.
class RecordingProgress final : public InstallProgressView {
  public:
    void ShowInstallProgress(std::uint64_t copied, std::uint64_t total) override {
        calls.push_back({copied, total});
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
};

/// A distribution in src/, an empty home with its own config and data folders; nothing outside the
/// temporary root is touched.
class InstallerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velkora-install-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
        vars_["HOME"] = (root_ / "home").string();
        vars_["VELKORA_CONFIG_DIR"] = (root_ / "config").string();
        vars_["XDG_DATA_HOME"] = (root_ / "data").string();
        // A program bigger than one block, a palette, an empty file and two libraries.
        std::string program(10000, '\0');
        for (std::size_t i = 0; i < program.size(); ++i)
            program[i] = static_cast<char>(i * 7 + 3);
        files_ = {{"velkora", program},
                  {"PAL/System.pal", std::string(1024, 'p')},
                  {"XYB/empty.xyb", ""},
                  {"HELP/velkora.html", "<html></html>\n"},
                  {"BWCC.DLL", "library"}};
        for (const auto& [name, bytes] : files_)
            Write(Src() / name, bytes);
        fs::permissions(Src() / "velkora", fs::perms::owner_exec, fs::perm_options::add);
        Write(Src() / "velkora.lst", "velkora velkora\n"
                                     "PAL/System.pal PAL/SYSTEM.PAL\n"
                                     "XYB/empty.xyb XYB/empty.xyb\n"
                                     "HELP/velkora.html HELP/velkora.html\n"
                                     "BWCC.DLL bwcc.dll\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Src() const { return root_ / "src"; }
    fs::path Dest() const { return root_ / "dest"; }
    EnvironmentLookup Env() const {
        return [this](const char* n) -> const char* {
            const auto it = vars_.find(n);
            return it == vars_.end() ? nullptr : it->second.c_str();
        };
    }
    InstallDirs Dirs(const std::string& dest) const { return InstallDirsFor(Src().string(), dest, Env()); }
    fs::path DesktopEntry() const { return root_ / "data" / "applications" / "velkora.desktop"; }
    fs::path Settings() const { return root_ / "config" / "VELKORA.INI"; }

    fs::path root_;
    std::map<std::string, std::string> vars_;
    std::vector<std::pair<std::string, std::string>> files_;
};

} // namespace

// A full installation into a destination typed with a trailing slash: the folders, every file byte for
// byte where the list and the target rule put it, the settings file and the desktop entry.
TEST_F(InstallerTest, FullInstallCopiesEverythingAndWritesSettingsAndEntry) {
    RecordingMessages messages;
    RecordingProgress progress;
    const InstallDirs dirs = Dirs(Dest().string() + "/");
    EXPECT_EQ(dirs.destination, Dest().string());
    ASSERT_EQ(RunInstallation(dirs, messages, progress), InstallOutcome::Complete);
    EXPECT_TRUE(messages.boxes.empty());

    for (const char* sub : {"PAL", "XYB", "HELP"})
        EXPECT_TRUE(fs::is_directory(Dest() / sub)) << sub;
    EXPECT_EQ(Read(Dest() / "velkora"), files_[0].second);
    EXPECT_NE(fs::status(Dest() / "velkora").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(Read(Dest() / "PAL" / "SYSTEM.PAL"), files_[1].second);
    EXPECT_TRUE(fs::exists(Dest() / "XYB" / "empty.xyb"));
    EXPECT_EQ(fs::file_size(Dest() / "XYB" / "empty.xyb"), 0u);
    EXPECT_EQ(Read(Dest() / "HELP" / "velkora.html"), files_[3].second);
    // A target ending in "dll" in any case goes to the system directory, here D/lib.
    EXPECT_EQ(Read(Dest() / "lib" / "bwcc.dll"), "library");
    EXPECT_FALSE(fs::exists(Dest() / "bwcc.dll"));

    const std::string d = Dest().string();
    EXPECT_EQ(Read(Settings()), "[PALETTE]\n"
                                "originalDir=" +
                                    d +
                                    "/PAL\n"
                                    "defaultPal=" +
                                    d +
                                    "/PAL/SYSTEM.PAL\n"
                                    "\n"
                                    "[WORKFILES]\n"
                                    "originalDir=" +
                                    d +
                                    "/XYB\n"
                                    "\n"
                                    "[HELPFILES]\n"
                                    "helpDir=" +
                                    d + "/HELP\n");
    EXPECT_EQ(Read(DesktopEntry()), "[Desktop Entry]\n"
                                    "Type=Application\n"
                                    "Name=Velkora\n"
                                    "Comment=Interactive two-dimensional potential-flow simulator\n"
                                    "Exec=" +
                                        d +
                                        "/velkora %f\n"
                                        "Icon=" +
                                        d +
                                        "/velkora.svg\n"
                                        "Path=" +
                                        d +
                                        "\n"
                                        "Terminal=false\n"
                                        "Categories=Education;Science;Physics;\n");

    // Blocks of 4096 bytes: the program in three blocks and the end, each other file in one block and
    // the end; the count ends at the total.
    ASSERT_FALSE(progress.calls.empty());
    const std::uint64_t total = 10000 + 1024 + 0 + 14 + 7;
    EXPECT_EQ(progress.calls.front(), (std::pair<std::uint64_t, std::uint64_t>{4096, total}));
    EXPECT_EQ(progress.calls.back(), (std::pair<std::uint64_t, std::uint64_t>{total, total}));

    RecordingMessages closing;
    ShowClosingMessage(closing, InstallOutcome::Complete);
    ASSERT_EQ(closing.boxes.size(), 1u);
    EXPECT_EQ(closing.boxes[0].text, "Installation complete...");
    EXPECT_EQ(closing.boxes[0].caption, "Velkora Install");
    EXPECT_EQ(closing.boxes[0].icon, MessageIcon::Information);
}

// Each failure ends the installation incomplete with the message it deserves and without a desktop
// entry; failures of the sizing pass copy nothing at all.
TEST_F(InstallerTest, FailuresEndIncompleteWithTheirMessageAndNoEntry) {
    struct Case {
        const char* name;
        std::string list; ///< the list's text; empty: no list at all
        std::string text; ///< the message expected, empty for none
        const char* caption;
        bool copiesNothing;
    };
    const std::string dest = Dest().string();
    const Case cases[] = {
        {"missing list", "", "The file VELKORA.LST is missing.", "VELKORA", true},
        {"missing source", "velkora velkora\nXYB/gone.xyb XYB/gone.xyb\n", "", "", true},
        {"uncreatable target", "velkora velkora\nPAL/System.pal NOSUCH/SYSTEM.PAL\n",
         "Cannot create " + dest + "/NOSUCH/SYSTEM.PAL ...", "Velkora Install", false},
        {"absolute target", "velkora velkora\nPAL/System.pal /tmp/velkora-escaped.pal\n",
         "The list names /tmp/velkora-escaped.pal, which would leave the destination directory.", "VELKORA",
         true},
        {"target climbing out", "velkora velkora\nPAL/System.pal PAL/../../escaped.pal\n",
         "The list names PAL/../../escaped.pal, which would leave the destination directory.", "VELKORA",
         true},
    };
    for (const Case& c : cases) {
        fs::remove_all(Dest());
        fs::remove_all(root_ / "data");
        fs::remove(Src() / "velkora.lst");
        if (!c.list.empty()) Write(Src() / "velkora.lst", c.list);
        RecordingMessages messages;
        RecordingProgress progress;
        EXPECT_EQ(RunInstallation(Dirs(dest), messages, progress), InstallOutcome::Incomplete) << c.name;
        if (!c.text.empty()) {
            ASSERT_EQ(messages.boxes.size(), 1u) << c.name;
            EXPECT_EQ(messages.boxes[0].text, c.text) << c.name;
            EXPECT_EQ(messages.boxes[0].caption, c.caption) << c.name;
            EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Stop) << c.name;
        } else {
            EXPECT_TRUE(messages.boxes.empty()) << c.name;
        }
        EXPECT_EQ(fs::exists(Dest() / "velkora"), !c.copiesNothing) << c.name;
        EXPECT_FALSE(fs::exists(DesktopEntry())) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/velkora-escaped.pal")) << c.name;
        EXPECT_FALSE(fs::exists(root_ / "escaped.pal")) << c.name;
    }
    RecordingMessages closing;
    ShowClosingMessage(closing, InstallOutcome::Incomplete);
    ASSERT_EQ(closing.boxes.size(), 1u);
    EXPECT_EQ(closing.boxes[0].text, "Installation incomplete. Please check and Run VKINSTAL again");
    EXPECT_EQ(closing.boxes[0].caption, "Velkora V 1.1");
    EXPECT_EQ(closing.boxes[0].icon, MessageIcon::Stop);
}

// A second installation finds every target newer than its source and asks per file; No keeps the old
// file, moves the progress on by its size, and the installation still ends complete. Yes replaces.
TEST_F(InstallerTest, SecondInstallAsksPerFileAndNoKeepsTheOldFile) {
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& [name, bytes] : files_)
        fs::last_write_time(Src() / name, hourAgo);
    RecordingMessages first;
    RecordingProgress progress;
    ASSERT_EQ(RunInstallation(Dirs(Dest().string()), first, progress), InstallOutcome::Complete);
    Write(Dest() / "PAL" / "SYSTEM.PAL", "edited by the user");

    for (const MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
        RecordingMessages again;
        again.answer = answer;
        RecordingProgress progress2;
        ASSERT_EQ(RunInstallation(Dirs(Dest().string()), again, progress2), InstallOutcome::Complete);
        ASSERT_EQ(again.boxes.size(), files_.size());
        const std::string target = Dest().string() + "/PAL/SYSTEM.PAL";
        const std::string source = Src().string() + "/PAL/System.pal";
        EXPECT_EQ(again.boxes[1].text,
                  "The file " + target + " is newer then " + source + ". Do you really want to replace it ?");
        EXPECT_EQ(again.boxes[1].caption, "VELKORA-Install");
        EXPECT_EQ(again.boxes[1].icon, MessageIcon::Information);
        EXPECT_EQ(again.boxes[1].buttons, MessageButtons::YesNo);
        EXPECT_EQ(Read(target), answer == MessageResult::No ? "edited by the user" : files_[1].second);
        ASSERT_FALSE(progress2.calls.empty());
        EXPECT_EQ(progress2.calls.back().first, progress2.calls.back().second);
    }
}

// A copy that fails after its target was created (here the file-size limit stops the writes) removes
// the partial target, says so, and the installation is incomplete.
TEST_F(InstallerTest, CopyFailingMidwayRemovesItsPartialTarget) {
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    fs::create_directories(Dest());
    RecordingMessages messages;
    NoProgressView none;
    FileCopier real(Dirs(Dest().string()), messages, none);
    rlimit small = old;
    small.rlim_cur = 6000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = real.CopyOneFile((Src() / "velkora").string(), (Dest() / "velkora").string());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(real.incomplete());
    EXPECT_FALSE(fs::exists(Dest() / "velkora"));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Cannot write " + (Dest() / "velkora").string() + " ...");
}

// The scripted installation: same files, messages on stderr, the question answered by the option,
// exit 0 when complete and 1 when not; wrong arguments are a usage error.
TEST_F(InstallerTest, ScriptedInstallReportsOnStderrAndByExitStatus) {
    auto run = [this](std::vector<std::string> args, std::string& err) {
        std::FILE* e = std::tmpfile();
        std::FILE* o = std::tmpfile();
        const int status = RunScriptedInstall(args, Env(), o, e);
        std::rewind(e);
        err.clear();
        for (int c; (c = std::fgetc(e)) != EOF;)
            err += static_cast<char>(c);
        std::fclose(e);
        std::fclose(o);
        return status;
    };
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& [name, bytes] : files_)
        fs::last_write_time(Src() / name, hourAgo);
    std::string err;
    EXPECT_EQ(run({"--source", Src().string(), "--dest", Dest().string() + "/"}, err), 0);
    EXPECT_EQ(err, "Velkora Install: Installation complete...\n");
    EXPECT_EQ(Read(Dest() / "velkora"), files_[0].second);
    EXPECT_TRUE(fs::exists(DesktopEntry()));

    Write(Dest() / "velkora", "old");
    EXPECT_EQ(run({"--source=" + Src().string(), "--dest", Dest().string()}, err), 0);
    EXPECT_NE(err.find("VELKORA-Install: The file " + Dest().string() + "/velkora is newer then "),
              std::string::npos);
    EXPECT_NE(err.find("replace it ? no\n"), std::string::npos);
    EXPECT_EQ(Read(Dest() / "velkora"), "old");
    EXPECT_EQ(run({"--source", Src().string(), "--dest", Dest().string(), "--replace-newer", "yes"}, err), 0);
    EXPECT_EQ(Read(Dest() / "velkora"), files_[0].second);

    fs::remove(Src() / "velkora.lst");
    EXPECT_EQ(run({"--source", Src().string(), "--dest", Dest().string()}, err), 1);
    EXPECT_EQ(err, "VELKORA: The file VELKORA.LST is missing.\n"
                   "Velkora V 1.1: Installation incomplete. Please check and Run VKINSTAL again\n");

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--source", Src().string()},
             {"--dest", Dest().string(), "--source"},
             {"--source", Src().string(), "--dest", Dest().string(), "--replace-newer", "maybe"},
             {"--source", Src().string(), "--dest", Dest().string(), "--force"}})
        EXPECT_EQ(run(bad, err), 64) << err;
}

// The list's own rules: pairs across line breaks, the system-directory rule, names that stay inside.
TEST(InstallList, PairsTargetRuleAndContainment) {
    const auto entries = ParseInstallList("a b\n  c\td\r\ne f g");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].source, "c");
    EXPECT_EQ(entries[1].target, "d");
    EXPECT_EQ(entries[2].target, "f");

    for (const char* dll : {"BWCC.DLL", "bwcc.dll", "x.Dll", "dll"})
        EXPECT_TRUE(GoesToSystemDirectory(dll)) << dll;
    for (const char* other : {"VELKORA.EXE", "velkora", "dl", "dll.txt"})
        EXPECT_FALSE(GoesToSystemDirectory(other)) << other;

    for (const char* inside : {"velkora", "PAL/SYSTEM.PAL", "a/b/c", "..x", "x..", "./a"})
        EXPECT_TRUE(StaysInsideTargetFolder(inside)) << inside;
    for (const char* outside : {"", "/etc/passwd", "..", "../x", "PAL/../../x", "a/.."})
        EXPECT_FALSE(StaysInsideTargetFolder(outside)) << outside;
}

// The panel's arithmetic: centred placement, the percentage and the thumb from start to end, also past
// what 32-bit products hold and for a total of 0.
TEST(ProgressPanel, PercentageAndThumbAlongTheTrack) {
    struct Case {
        std::uint64_t copied, total;
        int percent, thumbOffset; // thumb x - (left + 17)
    } cases[] = {
        {0, 100000, 0, 0},          {4096, 100000, 4, 14},         {99999, 100000, 99, 349},
        {100000, 100000, 100, 350}, {20000000, 40000000, 50, 175}, {4000000000ull, 4000000000ull, 100, 350},
        {0, 0, 100, 350},           {150, 100, 100, 350},
    };
    for (const Case& c : cases) {
        const ProgressPanelLayout p = LayOutProgressPanel(800, 600, c.copied, c.total);
        EXPECT_EQ(p.left, 206);
        EXPECT_EQ(p.top, 256);
        EXPECT_EQ(p.percent, c.percent) << c.copied << "/" << c.total;
        EXPECT_EQ(p.thumbX - (p.left + 17), c.thumbOffset) << c.copied << "/" << c.total;
        EXPECT_EQ(p.thumbY, p.top + 38);
        EXPECT_EQ(p.textX, p.left + 184);
    }
    // Odd client sizes: halves truncated; a client smaller than the panel puts it off the left edge.
    EXPECT_EQ(LayOutProgressPanel(801, 601, 0, 1).left, 206);
    EXPECT_EQ(LayOutProgressPanel(100, 50, 0, 1).left, -144);
    EXPECT_EQ(ProgressPercentText(42), " 42%");
    EXPECT_EQ(ProgressPercentText(100), " 100%");
}

// The distribution's own list: every file it names is in dist/ (the program comes from the build), and
// every target stays inside the destination.
TEST(InstallList, DistributionListNamesWhatTheDistributionHolds) {
    const fs::path dist = fs::path(VELKORA_SOURCE_DIR) / "dist";
    const auto entries = ParseInstallList(Read(dist / "velkora.lst"));
    ASSERT_FALSE(entries.empty());
    bool program = false;
    bool defaultPalette = false;
    int samples = 0;
    for (const InstallListEntry& e : entries) {
        EXPECT_TRUE(StaysInsideTargetFolder(e.target)) << e.target;
        if (e.source == "velkora") {
            program = true;
            continue;
        }
        EXPECT_TRUE(fs::is_regular_file(dist / e.source)) << e.source;
        defaultPalette = defaultPalette || e.target == "PAL/SYSTEM.PAL";
        samples += e.target.rfind("XYB/", 0) == 0;
    }
    EXPECT_TRUE(program);
    EXPECT_TRUE(defaultPalette);
    EXPECT_GE(samples, 9);
    // And the other way round: nothing in the distribution's folders is left out of the list.
    std::set<std::string> listed;
    for (const InstallListEntry& e : entries)
        listed.insert(e.source);
    for (const char* folder : {"PAL", "XYB", "HELP"})
        for (const auto& f : fs::directory_iterator(dist / folder))
            EXPECT_TRUE(listed.count(std::string(folder) + "/" + f.path().filename().string())) << f.path();
}
