// SPDX-License-Identifier: MIT
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/options_file.h"
#include "platform/settings_file.h"

using namespace velkora;
namespace fs = std::filesystem;

namespace {

// Checks how options are stored in a file of their own, velkora.conf, in the same folder as the
// settings file from which its path is derived. Each test that touches files writes them byte for
// byte into a scratch folder, calls ReadOption or WriteOption with the settings path, then
// compares the raw contents. Reading can itself write, since a value found just in the old
// settings is copied across.
std::string Content(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

struct OptionCase {
    const char* name;
    const char* settings;     ///< VELKORA.INI before, or null for none
    const char* options;      ///< velkora.conf before, or null for none
    const char* read;         ///< what reading stagnationPoints gives (default "0")
    const char* optionsAfter; ///< velkora.conf after the read, or null for none
};

class OptionsFileTest : public ::testing::Test {
  protected:
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder. Removing the folder first clears what an aborted run with the same id may have left.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velkora-options-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        settings_ = dir_ / "VELKORA.INI";
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    fs::path settings_;
};

// Has CRLF line ends and no OPTIONS section, so a rewrite that changed the line ends or added an
// option would fail the byte comparison.
const std::string Installed = "[PALETTE]\r\noriginalDir=/opt/vk/PAL\r\ndefaultPal=/opt/vk/PAL/SYSTEM.PAL\r\n";

} // namespace

TEST_F(OptionsFileTest, OptionsLiveBesideTheSettingsFile) {
    EXPECT_EQ(OptionsFilePath(settings_), dir_ / "velkora.conf");
}

TEST_F(OptionsFileTest, ReadPrefersTheOptionsFileAndMovesAnOldSettingOnce) {
    const std::string oldOn = Installed + "[OPTIONS]\r\nstagnationPoints=1\r\n";
    // A null options text with a non-null result means that the read created the file. In the last
    // case liveRedraw stays first and the old stagnationPoints=1 is added after it, with LF ends
    // although the source line had CRLF.
    const OptionCase cases[] = {
        {"neither file", nullptr, nullptr, "0", nullptr},
        {"only the installer's settings", Installed.c_str(), nullptr, "0", nullptr},
        {"options file", Installed.c_str(), "[OPTIONS]\nstagnationPoints=1\n", "1",
         "[OPTIONS]\nstagnationPoints=1\n"},
        {"an old setting is taken over", oldOn.c_str(), nullptr, "1", "[OPTIONS]\nstagnationPoints=1\n"},
        {"the options file wins over an old setting", oldOn.c_str(), "[OPTIONS]\nstagnationPoints=0\n", "0",
         "[OPTIONS]\nstagnationPoints=0\n"},
        {"an old setting joins other options", oldOn.c_str(), "[OPTIONS]\nliveRedraw=1\n", "1",
         "[OPTIONS]\nliveRedraw=1\nstagnationPoints=1\n"},
    };
    for (const OptionCase& c : cases) {
        // The cases share one folder, so both files must go first; otherwise a null entry would
        // find the previous case's file.
        fs::remove(settings_);
        fs::remove(OptionsFilePath(settings_));
        if (c.settings) Put(settings_, c.settings);
        if (c.options) Put(OptionsFilePath(settings_), c.options);
        EXPECT_EQ(ReadOption(settings_, "OPTIONS", "stagnationPoints", "0"), c.read) << c.name;
        if (c.optionsAfter)
            EXPECT_EQ(Content(OptionsFilePath(settings_)), c.optionsAfter) << c.name;
        else
            EXPECT_FALSE(fs::exists(OptionsFilePath(settings_))) << c.name;
        // The settings file is never changed by the options.
        if (c.settings)
            EXPECT_EQ(Content(settings_), c.settings) << c.name;
        else
            EXPECT_FALSE(fs::exists(settings_)) << c.name;
    }
}

TEST_F(OptionsFileTest, WriteGoesOnlyIntoTheOptionsFile) {
    Put(settings_, Installed);
    ASSERT_TRUE(WriteOption(settings_, "OPTIONS", "liveRedraw", "1"));
    EXPECT_EQ(Content(settings_), Installed);
    // The "?" default differs from the value written, so a missing key can't pass as a successful
    // write.
    EXPECT_EQ(ReadSettingsValue(OptionsFilePath(settings_), "OPTIONS", "liveRedraw", "?"), "1");
    EXPECT_EQ(ReadOption(settings_, "OPTIONS", "liveRedraw", "0"), "1");
    // A reinstall writes the settings file anew: the option stays.
    Put(settings_, Installed);
    EXPECT_EQ(ReadOption(settings_, "OPTIONS", "liveRedraw", "0"), "1");
}

TEST_F(OptionsFileTest, UnwritableFolderRefusesTheWrite) {
    // A regular file stands where the folder should be, so opening a path below it fails whatever
    // rights the user running the test has.
    const fs::path missing = dir_ / "file-not-folder";
    Put(missing, "x");
    EXPECT_FALSE(WriteOption(missing / "VELKORA.INI", "OPTIONS", "liveRedraw", "1"));
}
