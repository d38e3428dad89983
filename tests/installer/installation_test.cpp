// SPDX-License-Identifier: MIT
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    fs::path DesktopEntry() const { return root_ / "data" / "applications" / "velkora-personal.desktop"; }
    fs::path Settings() const { return root_ / "config" / "VELKORA.INI"; }

    /// Runs the scripted installation; its stderr goes to `err`.
    int Scripted(const std::vector<std::string>& args, std::string& err) const {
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
    }
    /// Every file and link under a folder with its bytes (a link as "-> target"), to see that nothing
    /// changed.
    static std::map<std::string, std::string> Snapshot(const fs::path& dir) {
        std::map<std::string, std::string> all;
        if (!fs::exists(dir)) return all;
        for (const auto& f : fs::recursive_directory_iterator(dir)) {
            const std::string name = fs::relative(f.path(), dir).string();
            if (f.is_symlink())
                all[name] = "-> " + fs::read_symlink(f.path()).string();
            else if (f.is_regular_file())
                all[name] = Read(f.path());
        }
        return all;
    }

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
    // The personal copy's entry has an id of its own, so the package's velkora.desktop stays visible.
    EXPECT_EQ(Read(DesktopEntry()), "[Desktop Entry]\n"
                                    "Type=Application\n"
                                    "Name=Velkora (personal copy)\n"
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
                                        "Categories=Education;Physics;\n"
                                        "MimeType=application/x-velkora-workfile;\n");
    EXPECT_FALSE(fs::exists(root_ / "data" / "applications" / "velkora.desktop"));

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
    auto run = [this](const std::vector<std::string>& args, std::string& err) { return Scripted(args, err); };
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
    std::string unpaired;
    const auto entries = ParseInstallList("a b\n  c\td\r\ne f g", &unpaired);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(unpaired, "g");
    (void)ParseInstallList("a b\n", &unpaired);
    EXPECT_EQ(unpaired, "");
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

// A target that is its own source (the same folder twice, a destination that is a link to the source, a
// target linked to its source) would be emptied by the copy: the installation is refused before anything
// is copied, naming the file, and the distribution is left exactly as it was.
TEST_F(InstallerTest, TargetThatIsItsOwnSourceIsRefusedBeforeCopying) {
    struct Case {
        const char* name;
        std::function<std::string()> prepare; ///< makes the destination, returns it as typed
        std::string named;                    ///< the file the message names
    };
    const Case cases[] = {
        {"same folder", [this] { return Src().string(); }, (Src() / "velkora").string()},
        {"same folder, trailing slash", [this] { return Src().string() + "/"; },
         (Src() / "velkora").string()},
        {"destination linked to the source",
         [this] {
             fs::create_directory_symlink(Src(), root_ / "link");
             return (root_ / "link").string();
         },
         (root_ / "link" / "velkora").string()},
        {"one target linked to its source",
         [this] {
             fs::create_directories(Dest() / "PAL");
             fs::create_symlink(Src() / "PAL" / "System.pal", Dest() / "PAL" / "SYSTEM.PAL");
             return Dest().string();
         },
         (Dest() / "PAL" / "SYSTEM.PAL").string()},
        {"one target a hard link to its source",
         [this] {
             fs::create_directories(Dest() / "HELP");
             fs::create_hard_link(Src() / "HELP" / "velkora.html", Dest() / "HELP" / "velkora.html");
             return Dest().string();
         },
         (Dest() / "HELP" / "velkora.html").string()},
    };
    for (const Case& c : cases) {
        fs::remove_all(Dest());
        fs::remove_all(root_ / "link");
        const std::string dest = c.prepare();
        const auto before = Snapshot(Src());
        RecordingMessages messages;
        RecordingProgress progress;
        EXPECT_EQ(RunInstallation(Dirs(dest), messages, progress), InstallOutcome::Incomplete) << c.name;
        ASSERT_EQ(messages.boxes.size(), 1u) << c.name;
        EXPECT_NE(messages.boxes[0].text.find(c.named), std::string::npos)
            << c.name << messages.boxes[0].text;
        EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Stop) << c.name;
        EXPECT_EQ(Snapshot(Src()), before) << c.name;
        EXPECT_TRUE(progress.calls.empty()) << c.name; // refused before the first block
        EXPECT_FALSE(fs::exists(DesktopEntry())) << c.name;
    }
}

// Links inside the destination never carry a write outside it. A link at the target itself is replaced
// by the installed file (what it pointed to stays as it was); a folder of the target that resolves
// outside the destination refuses the installation. Source names leaving the source folder are refused.
TEST_F(InstallerTest, LinksAndNamesNeverLeadOutside) {
    struct Case {
        const char* name;
        std::string list;
        std::function<void()> prepare;
        bool complete;
        std::string named; ///< for a refusal: the name the message holds
    };
    const fs::path outside = root_ / "outside";
    const Case cases[] = {
        {"link at the target", "HELP/velkora.html a.txt\n",
         [&] {
             fs::create_directories(Dest());
             fs::create_symlink("../outside/victim.txt", Dest() / "a.txt");
         },
         true, ""},
        {"folder linked outside", "velkora velkora\nPAL/System.pal PAL/SYSTEM.PAL\n",
         [&] {
             fs::create_directories(Dest());
             fs::create_directory_symlink("../outside", Dest() / "PAL");
         },
         false, "PAL/SYSTEM.PAL"},
        {"deeper folder linked outside", "velkora velkora\nPAL/System.pal PAL/sub/SYSTEM.PAL\n",
         [&] {
             fs::create_directories(Dest() / "PAL");
             fs::create_directory_symlink("../../outside", Dest() / "PAL" / "sub");
         },
         false, "PAL/sub/SYSTEM.PAL"},
        {"source climbing out", "velkora velkora\n../outside/victim.txt victim.txt\n", [] {}, false,
         "../outside/victim.txt"},
        {"absolute source", "velkora velkora\n" + (outside / "victim.txt").string() + " victim.txt\n", [] {},
         false, (outside / "victim.txt").string()},
    };
    for (const Case& c : cases) {
        fs::remove_all(Dest());
        fs::remove_all(outside);
        Write(outside / "victim.txt", "victim");
        Write(Src() / "velkora.lst", c.list);
        c.prepare();
        RecordingMessages messages;
        RecordingProgress progress;
        const InstallOutcome outcome = RunInstallation(Dirs(Dest().string()), messages, progress);
        EXPECT_EQ(outcome, c.complete ? InstallOutcome::Complete : InstallOutcome::Incomplete) << c.name;
        EXPECT_EQ(Snapshot(outside), (std::map<std::string, std::string>{{"victim.txt", "victim"}}))
            << c.name;
        if (c.complete) {
            EXPECT_TRUE(messages.boxes.empty()) << c.name;
            EXPECT_FALSE(fs::is_symlink(Dest() / "a.txt")) << c.name;
            EXPECT_EQ(Read(Dest() / "a.txt"), files_[3].second) << c.name;
        } else {
            ASSERT_EQ(messages.boxes.size(), 1u) << c.name;
            EXPECT_NE(messages.boxes[0].text.find(c.named), std::string::npos) << c.name;
            EXPECT_FALSE(fs::exists(Dest() / "velkora")) << c.name; // refused before copying
            EXPECT_FALSE(fs::exists(Dest() / "victim.txt")) << c.name;
        }
    }
}

// Only the read, write and execute bits reach the copy, under the user's umask: a set-id or sticky
// source does not make a set-id program.
TEST_F(InstallerTest, CopiesOnlyPermissionBitsUnderTheUmask) {
    struct Case {
        fs::perms source;
        mode_t umask;
        fs::perms expected;
    };
    const Case cases[] = {
        {fs::perms(06777), 022, fs::perms(0755)},
        {fs::perms(07777), 077, fs::perms(0700)},
        {fs::perms(0644), 022, fs::perms(0644)},
        {fs::perms(0755), 002, fs::perms(0755)},
    };
    for (const Case& c : cases) {
        fs::remove_all(Dest());
        fs::permissions(Src() / "velkora", c.source);
        const mode_t old = ::umask(c.umask);
        RecordingMessages messages;
        RecordingProgress progress;
        const InstallOutcome outcome = RunInstallation(Dirs(Dest().string()), messages, progress);
        ::umask(old);
        ASSERT_EQ(outcome, InstallOutcome::Complete);
        struct stat st {};
        ASSERT_EQ(::stat((Dest() / "velkora").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.expected))
            << std::oct << static_cast<int>(c.source);
    }
}

// The listed name holds the old file, whole, until the new one is complete: a copy killed midway (the
// child process ends at its first block) or stopped by a full disk (the file-size limit) leaves the old
// file as it was and no partial file under any listed name.
TEST_F(InstallerTest, InterruptedOrFailedCopyLeavesTheOldFileWhole) {
    class DieAtFirstBlock final : public InstallProgressView {
      public:
        void ShowInstallProgress(std::uint64_t, std::uint64_t) override { ::_exit(0); }
    };
    struct Case {
        const char* name;
        bool killed; ///< else the disk is full
    };
    for (const Case c : {Case{"killed", true}, Case{"disk full", false}}) {
        fs::remove_all(Dest());
        Write(Dest() / "velkora", "the old program, still working");
        // Older than its source, so that no newer-file question comes first.
        fs::last_write_time(Dest() / "velkora",
                            fs::last_write_time(Src() / "velkora") - std::chrono::hours(2));
        const auto before = Snapshot(Dest());
        if (c.killed) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                RecordingMessages messages;
                DieAtFirstBlock die;
                FileCopier copier(Dirs(Dest().string()), messages, die);
                (void)copier.CopyOneFile((Src() / "velkora").string(), (Dest() / "velkora").string());
                ::_exit(3); // never reached when the copy shows its progress
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy ended before its first block";
            EXPECT_EQ(Read(Dest() / "velkora"), "the old program, still working") << c.name;
            // A leftover of the killed copy may remain, but under no name a list gives.
            for (const auto& f : fs::directory_iterator(Dest()))
                EXPECT_TRUE(f.path().filename() == "velkora" || f.path().filename().string()[0] == '.')
                    << f.path();
        } else {
            rlimit old{};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            RecordingMessages messages;
            NoProgressView none;
            FileCopier copier(Dirs(Dest().string()), messages, none);
            rlimit small = old;
            small.rlim_cur = 6000;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
            const int result =
                copier.CopyOneFile((Src() / "velkora").string(), (Dest() / "velkora").string());
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
            std::signal(SIGXFSZ, oldHandler);
            EXPECT_EQ(result, 0);
            ASSERT_EQ(messages.boxes.size(), 1u);
            EXPECT_EQ(messages.boxes[0].text, "Cannot write " + (Dest() / "velkora").string() + " ...");
            EXPECT_EQ(Snapshot(Dest()), before) << c.name; // old file whole, no temporary left
        }
    }
}

// FIFOs, devices and folders are not files to install: as the list, a source or a target each is
// refused with a message naming it, before anything is copied and without waiting for a writer. A list
// larger than any list is refused without being read whole.
TEST_F(InstallerTest, SpecialFilesAreRefusedByName) {
    struct Case {
        const char* name;
        std::function<fs::path()> prepare; ///< makes the special file, returns the path the message names
    };
    const auto fifo = [](const fs::path& p) {
        fs::create_directories(p.parent_path());
        fs::remove(p);
        EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
        return p;
    };
    const Case cases[] = {
        {"FIFO list", [&] { return fifo(Src() / "velkora.lst"); }},
        {"endless list",
         [&] {
             fs::remove(Src() / "velkora.lst");
             fs::create_symlink("/dev/zero", Src() / "velkora.lst");
             return Src() / "velkora.lst";
         }},
        {"huge list",
         [&] {
             std::string big = "velkora velkora\n";
             big.resize(4u << 20, ' ');
             Write(Src() / "velkora.lst", big);
             return Src() / "velkora.lst";
         }},
        {"FIFO source", [&] { return fifo(Src() / "HELP" / "velkora.html"); }},
        {"device source",
         [&] {
             fs::remove(Src() / "BWCC.DLL");
             fs::create_symlink("/dev/zero", Src() / "BWCC.DLL");
             return Src() / "BWCC.DLL";
         }},
        {"folder source",
         [&] {
             fs::remove(Src() / "HELP" / "velkora.html");
             fs::create_directories(Src() / "HELP" / "velkora.html");
             return Src() / "HELP" / "velkora.html";
         }},
        {"FIFO target", [&] { return fifo(Dest() / "PAL" / "SYSTEM.PAL"); }},
        {"link to a device at the target",
         [&] {
             fs::create_directories(Dest() / "HELP");
             fs::create_symlink("/dev/null", Dest() / "HELP" / "velkora.html");
             // A link at the target is replaced, not followed: this one is no refusal.
             return fs::path();
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(Dest());
        fs::remove_all(Src());
        SetUp();
        const fs::path named = c.prepare();
        RecordingMessages messages;
        RecordingProgress progress;
        const InstallOutcome outcome = RunInstallation(Dirs(Dest().string()), messages, progress);
        if (named.empty()) {
            EXPECT_EQ(outcome, InstallOutcome::Complete) << c.name;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Dest() / "HELP" / "velkora.html"))) << c.name;
            continue;
        }
        EXPECT_EQ(outcome, InstallOutcome::Incomplete) << c.name;
        ASSERT_EQ(messages.boxes.size(), 1u) << c.name;
        EXPECT_NE(messages.boxes[0].text.find(named.string()), std::string::npos)
            << c.name << ": " << messages.boxes[0].text;
        EXPECT_FALSE(fs::exists(Dest() / "velkora")) << c.name;
    }
}

// A destination with a control character would add lines of its own to the settings file and the
// desktop entry: it is refused before anything is made.
TEST_F(InstallerTest, DestinationWithControlCharactersIsRefused) {
    for (const std::string& tail :
         std::vector<std::string>{"\nExec=evil", "\tx", "a\rb", "a\x7f", "a\x1b[0m"}) {
        const std::string dest = Dest().string() + tail;
        RecordingMessages messages;
        RecordingProgress progress;
        EXPECT_EQ(RunInstallation(Dirs(dest), messages, progress), InstallOutcome::Incomplete);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Stop);
        EXPECT_FALSE(fs::exists(dest));
        EXPECT_FALSE(fs::exists(Settings()));
        EXPECT_FALSE(fs::exists(DesktopEntry()));
    }
}

// Every value of the desktop entry is written as the desktop entry format reads it: Exec arguments quoted
// where they hold reserved characters, backslashes escaped in every string value; the validator, where
// installed, accepts what is written for a destination with spaces and the rest.
TEST_F(InstallerTest, DesktopEntryQuotesEveryValue) {
    struct Case {
        std::string dest;
        std::string exec, icon, path;
    };
    const Case cases[] = {
        {"/opt/velkora", "/opt/velkora/velkora", "/opt/velkora/velkora.svg", "/opt/velkora"},
        {"/home/u/my velkora", R"("/home/u/my velkora/velkora")", "/home/u/my velkora/velkora.svg",
         "/home/u/my velkora"},
        {R"(/x/a"b$c`d\e)", R"("/x/a\\"b\\$c\\`d\\\\e/velkora")", R"(/x/a"b$c`d\\e/velkora.svg)",
         R"(/x/a"b$c`d\\e)"},
        {"/x/100%", R"("/x/100%%/velkora")", "/x/100%/velkora.svg", "/x/100%"},
        {"/x/a;b", R"("/x/a;b/velkora")", "/x/a;b/velkora.svg", "/x/a;b"},
    };
    for (const Case& c : cases) {
        const std::string text = DesktopEntryText(c.dest);
        EXPECT_NE(text.find("\nExec=" + c.exec + " %f\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nIcon=" + c.icon + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nPath=" + c.path + "\n"), std::string::npos) << text;
    }
    if (std::system("desktop-file-validate --help >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian package desktop-file-utils)";
    for (const char* dest : {"/home/u/my velkora", "/opt/velkora", "/x/100% $HOME \"q\" a;b"}) {
        const fs::path entry = root_ / "velkora-personal.desktop";
        Write(entry, DesktopEntryText(dest));
        const std::string command = "desktop-file-validate '" + entry.string() + "' > '" +
                                    (root_ / "validate.txt").string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << dest << "\n" << Read(root_ / "validate.txt");
        EXPECT_EQ(Read(root_ / "validate.txt"), "") << dest;
    }
}

// The list is looked for in the current folder first, then in the source folder; a name left without
// a target at the list's end is reported; in scripted mode a source missing in the sizing pass is named.
TEST_F(InstallerTest, ListIsFoundAndReadCarefully) {
    const fs::path here = fs::current_path();
    fs::create_directories(root_ / "cwd");
    Write(root_ / "cwd" / "velkora.lst", "HELP/velkora.html guide.html\n");
    fs::current_path(root_ / "cwd");
    RecordingMessages messages;
    RecordingProgress progress;
    const InstallOutcome fromHere = RunInstallation(Dirs(Dest().string()), messages, progress);
    fs::current_path(here);
    EXPECT_EQ(fromHere, InstallOutcome::Complete);
    EXPECT_EQ(Read(Dest() / "guide.html"), files_[3].second);
    EXPECT_FALSE(fs::exists(Dest() / "velkora")); // the source folder's list was not used

    fs::remove_all(Dest());
    Write(Src() / "velkora.lst", "velkora velkora\nPAL/System.pal\n");
    RecordingMessages lone;
    EXPECT_EQ(RunInstallation(Dirs(Dest().string()), lone, progress), InstallOutcome::Incomplete);
    ASSERT_EQ(lone.boxes.size(), 1u);
    EXPECT_NE(lone.boxes[0].text.find("PAL/System.pal"), std::string::npos) << lone.boxes[0].text;

    Write(Src() / "velkora.lst", "velkora velkora\nXYB/gone.xyb XYB/gone.xyb\n");
    std::string err;
    EXPECT_EQ(Scripted({"--source", Src().string(), "--dest", Dest().string()}, err), 1);
    EXPECT_NE(err.find((Src() / "XYB" / "gone.xyb").string()), std::string::npos) << err;

    // The usage says where the list is looked for and what the newer-file question is answered.
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    EXPECT_EQ(RunScriptedInstall(std::vector<std::string>{"--help"}, Env(), o, e), 0);
    std::rewind(o);
    std::string usage;
    for (int ch; (ch = std::fgetc(o)) != EOF;)
        usage += static_cast<char>(ch);
    std::fclose(o);
    std::fclose(e);
    EXPECT_NE(usage.find("current directory"), std::string::npos) << usage;
    EXPECT_NE(usage.find("velkora.lst"), std::string::npos) << usage;
    EXPECT_NE(usage.find("default no"), std::string::npos) << usage;
}
