// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/settings_file.h"

using namespace velkora;
namespace fs = std::filesystem;

namespace {

// Gives a case an empty folder and the path of a settings file in it that does not exist yet. Put
// and Content go past the functions under test and move raw bytes, so a case can set up exact line
// ends and see exactly what a write left, while ReadSettingsValue and WriteSettingsValue work on
// the same path in between.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep runs at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("velkora-settings-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "VELKORA.INI";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Replaces the whole file. The stream closes at the end of the statement, so the text is on
    // file before the code under test opens it.
    void Put(const std::string& text) const { std::ofstream(file_, std::ios::binary) << text; }
    // Returns the bytes with CR LF intact, which the comparison of whole files depends on. A file
    // that cannot be opened gives an empty string.
    std::string Content() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    fs::path file_;
};

/// What the installer writes for an installation folder /opt/vk, with CR LF line ends.
const std::string Installed = "[PALETTE]\r\n"
                              "originalDir=/opt/vk/PAL\r\n"
                              "defaultPal=/opt/vk/PAL/SYSTEM.PAL\r\n"
                              "\r\n"
                              "[WORKFILES]\r\n"
                              "originalDir=/opt/vk/XYB\r\n"
                              "\r\n"
                              "[HELPFILES]\r\n"
                              "helpDir=/opt/vk/HELP\r\n";

} // namespace

// Section and key match in either case. A key is looked up within its section, which the two
// originalDir entries show: /opt/vk/PAL under PALETTE and /opt/vk/XYB under WORKFILES. A missing
// key, section or file yields the default.
TEST_F(SettingsFileTest, ReadsByCaseBlindNamesWithDefaults) {
    Put(Installed);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"PALETTE", "defaultPal", "/opt/vk/PAL/SYSTEM.PAL"},
        {"palette", "DEFAULTPAL", "/opt/vk/PAL/SYSTEM.PAL"},
        {"WORKFILES", "originalDir", "/opt/vk/XYB"}, // the same key in another section
        {"PALETTE", "originalDir", "/opt/vk/PAL"},
        {"HelpFiles", "helpdir", "/opt/vk/HELP"},
        {"HELPFILES", "missing", "fallback"},
        {"NOSECTION", "helpDir", "fallback"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadSettingsValue(file_, c.section, c.key, "fallback"), c.expected);
    EXPECT_EQ(ReadSettingsValue(dir_ / "absent.ini", "PALETTE", "defaultPal", "dflt"), "dflt");
}

// The limit holds for a value read from the file and for the caller's default alike: of 300
// characters, 255 come back both times.
TEST_F(SettingsFileTest, ValuesAreCutTo255Characters) {
    const std::string longValue(300, 'v');
    Put("[PALETTE]\ndefaultPal=" + longValue + "\n");
    EXPECT_EQ(ReadSettingsValue(file_, "PALETTE", "defaultPal", ""), std::string(255, 'v'));
    EXPECT_EQ(ReadSettingsValue(file_, "PALETTE", "other", longValue), std::string(255, 'v'));
}

TEST_F(SettingsFileTest, UpdatingOneKeyLeavesEveryOtherLineAsItWas) {
    Put(Installed);
    ASSERT_TRUE(WriteSettingsValue(file_, "PALETTE", "defaultPal", "/home/u/pal/Ocean.pal"));
    std::string expected = Installed;
    // 22 is the length of the old path, so just the value is exchanged and the CR LF after it
    // stays. The new path has 21 characters, which also shows that the rest of the file moves up
    // correctly.
    expected.replace(expected.find("/opt/vk/PAL/SYSTEM.PAL"), 22, "/home/u/pal/Ocean.pal");
    EXPECT_EQ(Content(), expected);
    EXPECT_EQ(ReadSettingsValue(file_, "PALETTE", "defaultPal", ""), "/home/u/pal/Ocean.pal");
}

TEST_F(SettingsFileTest, AddsMissingKeysAndSectionsAndCreatesTheFile) {
    Put("[PALETTE]\noriginalDir=/p\n\n[HELPFILES]\nhelpDir=/h\n");
    // The section is found although it is asked for in lower case, and its heading keeps its
    // spelling. The new key goes after the last key of the section, ahead of the blank line that
    // sets off the next one.
    ASSERT_TRUE(WriteSettingsValue(file_, "palette", "defaultPal", "/p/a.pal"));
    EXPECT_EQ(Content(), "[PALETTE]\noriginalDir=/p\ndefaultPal=/p/a.pal\n\n[HELPFILES]\nhelpDir=/h\n");
    // A section that does not exist is added at the end of the file, with no blank line before it.
    ASSERT_TRUE(WriteSettingsValue(file_, "WORKFILES", "originalDir", "/w"));
    EXPECT_EQ(Content(), "[PALETTE]\noriginalDir=/p\ndefaultPal=/p/a.pal\n\n[HELPFILES]\nhelpDir=/h\n"
                         "[WORKFILES]\noriginalDir=/w\n");

    // Neither "new" nor "folder" exists, so the write has to create both before it can create the
    // file.
    const fs::path fresh = dir_ / "new" / "folder" / "VELKORA.INI";
    ASSERT_TRUE(WriteSettingsValue(fresh, "PALETTE", "defaultPal", "/x.pal"));
    EXPECT_EQ(ReadSettingsValue(fresh, "PALETTE", "defaultPal", ""), "/x.pal");

    // A line break inside a value would split it, leaving "lines" as a line of its own in the
    // file. The value is refused and the earlier one stays.
    EXPECT_FALSE(WriteSettingsValue(file_, "PALETTE", "defaultPal", "two\nlines"));
    EXPECT_EQ(ReadSettingsValue(file_, "PALETTE", "defaultPal", ""), "/p/a.pal");
}

TEST_F(SettingsFileTest, AFolderInThePlaceOfTheFileIsNoSettingsFile) {
    // Takes the file's name for a folder, so the path exists but holds no settings. Reading falls
    // back to the default, and writing must fail without removing the folder.
    fs::create_directories(file_);
    EXPECT_EQ(ReadSettingsValue(file_, "PALETTE", "defaultPal", "dflt"), "dflt");
    EXPECT_FALSE(WriteSettingsValue(file_, "PALETTE", "defaultPal", "/x.pal"));
    EXPECT_TRUE(fs::is_directory(file_));
}

// Only a regular file of a bounded size is a settings file. A FIFO is never opened: here a writer waits
// on it with settings of its own, which a reader that opened it would take. A device and a file beyond
// the bound count as missing too, for reading and for writing.
TEST_F(SettingsFileTest, OnlyABoundedRegularFileIsRead) {
    const fs::path fifo = dir_ / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing blocks until someone opens it for reading, so this needs a thread
    // of its own. A reader that opened it would get /from/the/fifo.pal instead of the default.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        const std::string text = "[PALETTE]\ndefaultPal=/from/the/fifo.pal\n";
        (void)!::write(fd, text.data(), text.size());
        ::close(fd);
    });
    const std::string fromFifo = ReadSettingsValue(fifo, "PALETTE", "defaultPal", "dflt");
    // Lets the writer go when nothing opened the FIFO for reading.
    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // Joining before the open above would hang, with the thread still stuck in its own open. The
    // read end stays open until the thread is done, as writing to a FIFO without a reader raises
    // SIGPIPE.
    writer.join();
    if (release >= 0) ::close(release);
    EXPECT_EQ(fromFifo, "dflt");
    // No writer is left at this point, so a plain open for reading would block here and the test
    // would not end.
    EXPECT_FALSE(WriteSettingsValue(fifo, "PALETTE", "defaultPal", "/x.pal"));

    // The key first, then more than the bound of comment lines.
    Put("[PALETTE]\ndefaultPal=/big.pal\n" + std::string(SettingsFileByteLimit, ';') + "\n");
    // The oversized file has its key in the first two lines, so a reader that merely stopped at
    // the bound would still return /big.pal. Expecting the default shows that the file is turned
    // down as a whole.
    struct Case {
        fs::path file;
        const char* why;
    } cases[] = {
        {"/dev/zero", "a device that never ends"},
        {"/dev/null", "a device"},
        {file_, "a file beyond the bound"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadSettingsValue(c.file, "PALETTE", "defaultPal", "dflt"), "dflt") << c.why;
    EXPECT_FALSE(WriteSettingsValue(file_, "PALETTE", "defaultPal", "/x.pal")) << "never replace it unread";

    // The counterpart within the bound: the same layout with half as many comment characters is
    // read normally.
    Put("[PALETTE]\ndefaultPal=/small.pal\n" + std::string(SettingsFileByteLimit / 2, ';') + "\n");
    EXPECT_EQ(ReadSettingsValue(file_, "PALETTE", "defaultPal", "dflt"), "/small.pal");
}

// VELKORA_CONFIG_DIR wins and is used as it stands. XDG_CONFIG_HOME comes next and gets a velkora
// folder below it, then HOME with .config/velkora. A variable that is set but empty counts as
// absent, as the third case shows.
TEST(SettingsFileLocation, FollowsTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;
    } cases[] = {
        {{{"VELKORA_CONFIG_DIR", "/cfg"}, {"XDG_CONFIG_HOME", "/xdg"}, {"HOME", "/home/u"}},
         "/cfg/VELKORA.INI"},
        {{{"XDG_CONFIG_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/velkora/VELKORA.INI"},
        {{{"VELKORA_CONFIG_DIR", ""}, {"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}},
         "/home/u/.config/velkora/VELKORA.INI"},
        {{{"HOME", "/home/u"}}, "/home/u/.config/velkora/VELKORA.INI"},
    };
    for (const Case& c : cases) {
        // Stands in for getenv, with a null pointer for a name that is not set, so the test leaves
        // the environment of the process alone. The pointers lead into the case's own map, which
        // outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(SettingsFilePath(lookup), fs::path(c.expected));
    }
}
