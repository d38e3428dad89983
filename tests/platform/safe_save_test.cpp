// SPDX-License-Identifier: MIT
// Whole-file saves on real folders, links and permissions, checked as the user they concern: when the
// suite runs as root (as CI does), each case runs in a forked child that has dropped to an unprivileged
// user, since root may write where the user may not.

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/safe_save.h"

namespace fs = std::filesystem;
using velkora::WriteFileSafely;

namespace {

// The number serves as both user id and group id, so the drop needs no lookup in the user
// database.
constexpr uid_t Nobody = 65534;

// Eight bytes that read back as "new flow", the text the checks compare with. The length matters
// too: it is shorter than the 24 characters of the in-place case and longer than that case's
// four-byte limit.
const std::vector<std::uint8_t> NewBytes = {'n', 'e', 'w', ' ', 'f', 'l', 'o', 'w'};

// A file that cannot be opened reads as an empty string, so a missing target fails the comparison
// with "new flow" and needs no check of its own.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening truncates an existing file and leaves its permissions alone, so a case can refill a file
// after setting its mode. The temporary stream closes at the end of the statement, before the next
// step looks at the file.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Follows links, and includes the set-id and sticky bits along with the nine permission bits. A
// failed stat gives 0, which differs from the modes the cases expect.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Counts hidden names too, so a temporary file with a leading dot would show. A link counts as one
// entry whatever it points to.
int EntriesIn(const fs::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++n;
    return n;
}

/// Collects what went wrong in a child, where gtest's assertions cannot report.
struct Checks {
    std::ostringstream failures;
    // A failed check is noted and the body goes on, so one run can report several failures. The
    // text goes back to the parent through the pipe in RunAsUser.
    void expect(bool ok, const std::string& what) {
        if (!ok) failures << what << "\n";
    }
};

/// Runs `body` as an ordinary user in a forked child and returns what it found wrong ("" when nothing).
/// Root drops to nobody first; anyone else runs as themselves.
std::string RunAsUser(const fs::path& base, const std::function<void(Checks&, const fs::path&)>& body) {
    // The child writes its report to out[1] and the parent reads it from out[0]. Memory is
    // separate after the fork, so a string filled in the child would not reach the parent.
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(out[0]);
        std::string report;
        // The order counts: groups can be changed only while the process is still root, so setuid
        // comes last. Supplementary groups are cleared first, as they could otherwise still grant
        // access. If one step fails the body is skipped, since its results as root would prove
        // nothing.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            report = "could not drop to an unprivileged user\n";
        if (report.empty()) {
            Checks checks;
            // Created after the drop, so the folder belongs to the user the body runs as, who can
            // then change permissions inside it.
            const fs::path home = base / "user";
            fs::create_directory(home);
            // Nothing may escape the child: gtest would go on running the other tests in it.
            try {
                body(checks, home);
                report = checks.failures.str();
            } catch (const std::exception& e) {
                report = checks.failures.str() + "exception: " + e.what() + "\n";
            } catch (...) {
                report = checks.failures.str() + "unknown exception\n";
            }
        }
        (void)!::write(out[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(out[1]);
    // The parent has closed its own write end by now. The read loop ends when no write end is left
    // open, so with that one open it would wait for ever.
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    // The child is waited for after the pipe is drained. A report larger than the pipe holds would
    // block the child in write, and a parent already waiting for its exit would block with it.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal may have written nothing, and an empty report means success, so
    // the way it ended is checked separately.
    if (!WIFEXITED(status)) report += "the child ended abnormally\n";
    return report;
}

// Gives a case its own folder under the system's temporary folder. The forked child inherits base_
// and works in "user" below it, while set-up and clean-up stay in the parent, with the parent's
// rights.
class SafeSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep runs at the same time apart. Whatever an earlier
        // process with the same id left there is removed before the folder is made.
        base_ = fs::temp_directory_path() / ("velkora-safe-save-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_);
        // Open to the unprivileged user the cases run as.
        fs::permissions(base_, fs::perms::all);
    }
    void TearDown() override {
        // Folders a case made read-only are opened again so that they can be removed.
        for (const auto& e : fs::recursive_directory_iterator(base_)) {
            // symlink_status looks at the link itself, so a link to a folder is passed over and
            // its target keeps its permissions. A folder is visited before the iterator steps into
            // it, so the added rights arrive in time to list its contents.
            if (e.symlink_status().type() == fs::file_type::directory)
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        }
        fs::remove_all(base_);
    }
    fs::path base_;
};

// Three links are saved through in turn: one with a relative target, one with an absolute target
// that is itself a link, and one whose target does not exist yet. The link must survive and the
// bytes must land in the file at the end of the chain.
TEST_F(SafeSaveTest, SavingThroughALinkWritesItsFinalTarget) {
    EXPECT_EQ(
        RunAsUser(base_,
                  [](Checks& c, const fs::path& home) {
                      const fs::path other = home / "elsewhere";
                      fs::create_directory(other);
                      WriteText(other / "real.xyb", "old");
                      ::chmod((other / "real.xyb").c_str(), 0640);
                      // The target text is relative to the folder holding the link, not to the
                      // working directory, so resolving it has to start from home.
                      fs::create_symlink("elsewhere/real.xyb", home / "relative.xyb");
                      fs::create_symlink(home / "relative.xyb", home / "chain.xyb");
                      fs::create_symlink("missing.xyb", home / "dangling.xyb");
                      struct Case {
                          const char* name;
                          fs::path link;
                          fs::path target;
                      } cases[] = {
                          {"relative link", home / "relative.xyb", other / "real.xyb"},
                          {"absolute link to a link", home / "chain.xyb", other / "real.xyb"},
                          {"link to a missing file", home / "dangling.xyb", home / "missing.xyb"},
                      };
                      for (const Case& k : cases) {
                          // Puts the old text back so that the second case cannot pass on what the
                          // first one wrote.
                          WriteText(other / "real.xyb", "old");
                          std::string error;
                          // The result is kept in a variable so that the messages below are built
                          // after the call has filled in error.
                          const bool saved = WriteFileSafely(k.link.string(), NewBytes, &error);
                          c.expect(saved, std::string(k.name) + ": not saved: " + error);
                          c.expect(fs::is_symlink(k.link), std::string(k.name) + ": the link was replaced");
                          c.expect(ReadText(k.target) == "new flow",
                                   std::string(k.name) + ": the target holds '" + ReadText(k.target) + "'");
                      }
                      c.expect(ModeOf(other / "real.xyb") == 0640, "the target's permissions changed");
                      c.expect(fs::read_symlink(home / "relative.xyb") == "elsewhere/real.xyb",
                               "the link's text changed");
                      // The real file is the one entry expected here. The folder of the target is
                      // the one to look in, as the links themselves live in home.
                      c.expect(EntriesIn(other) == 1, "a temporary file was left beside the target");
                      // A loop of links names no file.
                      fs::create_symlink("loop-b", home / "loop-a");
                      fs::create_symlink("loop-a", home / "loop-b");
                      std::string error;
                      c.expect(!WriteFileSafely((home / "loop-a").string(), NewBytes, &error),
                               "a loop of links was saved");
                      // rfind with position 0 tests for a prefix: it matches at the very start or
                      // not at all.
                      c.expect(error.rfind("Cannot create ", 0) == 0, "loop: " + error);
                  }),
        "");
}

// The folder is writable, so a rename over the read-only file would succeed at the system level.
// The refusal therefore has to come from looking at the file's own permissions.
TEST_F(SafeSaveTest, AFileTheUserMayNotWriteIsRefusedAndKept) {
    EXPECT_EQ(RunAsUser(base_,
                        [](Checks& c, const fs::path& home) {
                            const fs::path file = home / "read-only.xyb";
                            WriteText(file, "old");
                            ::chmod(file.c_str(), 0444);
                            fs::create_symlink("read-only.xyb", home / "link.xyb");
                            // The file is tried by its own name and then through the link. The
                            // message must name the path that was passed in, so the second round
                            // expects link.xyb and not the file behind it.
                            for (const fs::path& p : {file, home / "link.xyb"}) {
                                std::string error;
                                bool started = false;
                                const bool saved =
                                    WriteFileSafely(p.string(), NewBytes, &error, [&] { started = true; });
                                c.expect(!saved, p.filename().string() + ": a read-only file was replaced");
                                // The callback marks the point where a save begins to write. A
                                // refusal has to come before it, while the old contents are still
                                // untouched.
                                c.expect(!started, p.filename().string() + ": the save said it had started");
                                c.expect(error.rfind("Cannot create " + p.string() + " ...", 0) == 0,
                                         p.filename().string() + ": message '" + error + "'");
                            }
                            c.expect(ReadText(file) == "old", "the read-only file changed");
                            c.expect(ModeOf(file) == 0444, "the read-only file's permissions changed");
                            // Two entries are expected: the read-only file and the link to it.
                            c.expect(EntriesIn(home) == 2, "a temporary file was left behind");
                            // A folder is no file to save into.
                            std::string error;
                            c.expect(!WriteFileSafely(home.string(), NewBytes, &error), "a folder was saved");
                        }),
              "");
}

// With the folder at 0555 no temporary file can be made beside the target, so the bytes have to go
// into the existing file. The one test covers a good in-place save, a refused new file and a write
// that breaks off.
TEST_F(SafeSaveTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    EXPECT_EQ(
        RunAsUser(base_,
                  [](Checks& c, const fs::path& home) {
                      const fs::path folder = home / "locked";
                      fs::create_directory(folder);
                      const fs::path file = folder / "flow.xyb";
                      // Longer than the new bytes on purpose: 24 characters against 8. Without a
                      // truncation the file would read "new flow and longer flow".
                      WriteText(file, "an older and longer flow");
                      ::chmod(file.c_str(), 0604);
                      ::chmod(folder.c_str(), 0555);

                      std::string error;
                      bool started = false;
                      c.expect(WriteFileSafely(file.string(), NewBytes, &error, [&] { started = true; }),
                               "not saved in place: " + error);
                      c.expect(started, "the in-place save did not say it had started");
                      c.expect(ReadText(file) == "new flow",
                               "in place: the file holds '" + ReadText(file) + "'");
                      c.expect(ModeOf(file) == 0604, "in place: the permissions changed");
                      c.expect(EntriesIn(folder) == 1, "in place: a stray file appeared");

                      // A new file cannot be created there: refused before anything starts.
                      started = false;
                      c.expect(!WriteFileSafely((folder / "new.xyb").string(), NewBytes, &error,
                                                [&] { started = true; }),
                               "a new file was created in a read-only folder");
                      c.expect(!started, "the refused new file said it had started");
                      c.expect(error.rfind("Cannot create ", 0) == 0, "new file: " + error);

                      // A write that fails part-way is reported: a file-size limit stands in for a full
                      // disk (SIGXFSZ ignored so that write() reports EFBIG).
                      std::signal(SIGXFSZ, SIG_IGN);
                      // Four of the eight bytes fit, so the write stops half way. The limit
                      // applies to files and not to the pipe, so the report still gets out, and it
                      // ends with the child.
                      rlimit small{4, 4};
                      ::setrlimit(RLIMIT_FSIZE, &small);
                      started = false;
                      const bool saved =
                          WriteFileSafely(file.string(), NewBytes, &error, [&] { started = true; });
                      c.expect(!saved, "a short in-place write passed for a save");
                      c.expect(started, "the failed in-place save had not started");
                      // The wording tells the stages apart: "Cannot create" goes with a save that
                      // had not started, "Cannot write" with one that had.
                      c.expect(error.rfind("Cannot write " + file.string(), 0) == 0, "short write: " + error);
                      ::chmod(folder.c_str(), 0755);
                  }),
        "");
}

// Root may keep another user's ownership when it replaces a file; the process does so where it may.
TEST_F(SafeSaveTest, ReplacingKeepsTheOwnerWhereTheProcessMay) {
    // Runs in the test process itself and not through RunAsUser, because the drop would take away
    // the right being tested.
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const fs::path file = base_ / "theirs.xyb";
    WriteText(file, "old");
    ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(WriteFileSafely(file.string(), NewBytes, &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The process runs as root, so a replacement left as created would belong to user 0. Finding
    // the other id shows that the owner was carried over.
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_gid, Nobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadText(file), "new flow");
}

} // namespace
