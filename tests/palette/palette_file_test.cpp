// SPDX-License-Identifier: MIT
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "palette/palette_file.h"
#include "platform/settings_file.h"
#include "support/recording_services.h"

using namespace velkora;
using velkora::test::RecordingMessages;
namespace fs = std::filesystem;

namespace {

class PaletteFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velkora-palette-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Path(const std::string& name) const { return dir_ / name; }

    static std::vector<char> Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    /// A file of n bytes where byte i is (i * 7 + 3) mod 256.
    static void WritePattern(const fs::path& p, std::size_t n) {
        std::ofstream out(p, std::ios::binary);
        for (std::size_t i = 0; i < n; ++i)
            out.put(static_cast<char>((i * 7 + 3) & 0xFF));
    }
    static ColorRef PatternEntry(int e) {
        ColorRef c = 0;
        for (int b = 0; b < 4; ++b)
            c |= static_cast<ColorRef>(((e * 4 + b) * 7 + 3) & 0xFF) << (8 * b);
        return c;
    }
    /// A palette whose every entry differs from the pattern, to see which entries a read replaced.
    static PaletteState Marked() {
        PaletteState s;
        for (int i = 0; i < PaletteSize; ++i)
            s.colors[i] = 0x00ABCDEF;
        s.currentPaletteName = "earlier.pal";
        return s;
    }

    fs::path dir_;
};

} // namespace

TEST_F(PaletteFileTest, SaveThenLoadGivesTheSameTableAndTheSameBytes) {
    PaletteState saved;
    for (int i = 0; i < PaletteSize; ++i)
        saved.colors[i] = MakeColorRef(i, 255 - i, (i * 37) & 0xFF);
    RecordingMessages messages;
    ASSERT_EQ(SavePaletteToPath(saved, Path("a.pal"), messages, MessageOwner::FocusWindow), 1);
    const std::vector<char> bytes = Bytes(Path("a.pal"));
    ASSERT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4 * 10 + 0]), 10u); // red, green, blue, reserved
    EXPECT_EQ(static_cast<unsigned char>(bytes[4 * 10 + 1]), 245u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4 * 10 + 2]), 370u & 0xFF);
    EXPECT_EQ(bytes[4 * 10 + 3], 0);

    PaletteState loaded;
    ASSERT_EQ(LoadPaletteFromPath(loaded, Path("a.pal"), messages, MessageOwner::FocusWindow), 1);
    EXPECT_EQ(loaded.colors, saved.colors);
    EXPECT_EQ(loaded.currentPaletteName, Path("a.pal").string());
    ASSERT_EQ(SavePaletteToPath(loaded, Path("b.pal"), messages, MessageOwner::FocusWindow), 1);
    EXPECT_EQ(Bytes(Path("b.pal")), bytes);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(saved.currentPaletteName.empty()) << "saving does not name the palette";
}

TEST_F(PaletteFileTest, ReservedByteIsCarriedThrough) {
    WritePattern(Path("p.pal"), 1024);
    ColorPalette p;
    ASSERT_EQ(ReadPaletteFile(Path("p.pal"), p), PaletteFileStatus::Ok);
    EXPECT_EQ(p[0], PatternEntry(0));
    EXPECT_NE(p[0] >> 24, 0u);
    EXPECT_EQ(PaletteBrushColor(p[0]) >> 24, 0u);
    ASSERT_EQ(WritePaletteFile(Path("q.pal"), p), PaletteFileStatus::Ok);
    EXPECT_EQ(Bytes(Path("q.pal")), Bytes(Path("p.pal")));
}

TEST_F(PaletteFileTest, FileLengthsOnLoadAndAtStartUp) {
    struct Case {
        std::size_t bytes;
        int replaced; ///< entries taken from the file
        bool shortFile;
    } cases[] = {{1024, 256, false}, {2000, 256, false}, {1000, 250, true}, {1002, 250, true}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        WritePattern(Path("x.pal"), c.bytes);

        PaletteState load = Marked();
        RecordingMessages loadMessages;
        EXPECT_EQ(LoadPaletteFromPath(load, Path("x.pal"), loadMessages, MessageOwner::FocusWindow),
                  c.shortFile ? 0 : 1);
        for (int i = 0; i < PaletteSize; ++i) {
            if (i < c.replaced) {
                ASSERT_EQ(load.colors[i], PatternEntry(i)) << i;
            } else if (i > c.replaced || c.bytes % 4 == 0) {
                ASSERT_EQ(load.colors[i], 0x00ABCDEFu) << i;
            } else { // the two bytes of a broken record are read into their places, the rest kept
                EXPECT_EQ(load.colors[i], (PatternEntry(i) & 0xFFFF) | 0x00AB0000u);
            }
        }
        EXPECT_EQ(load.currentPaletteName, c.shortFile ? "earlier.pal" : Path("x.pal").string());
        if (c.shortFile) {
            ASSERT_EQ(loadMessages.boxes.size(), 1u);
            EXPECT_EQ(loadMessages.boxes[0].text, "Error reading 256 Entries in the Palette...");
            EXPECT_EQ(loadMessages.boxes[0].caption, "Velkora");
            EXPECT_EQ(loadMessages.boxes[0].icon, MessageIcon::Stop);
            EXPECT_EQ(loadMessages.boxes[0].owner, MessageOwner::FocusWindow);
        } else {
            EXPECT_TRUE(loadMessages.boxes.empty());
        }

        // Start-up reads the same bytes, names the file even when short, and spells its message otherwise.
        const fs::path settings = Path("VELKORA.INI");
        ASSERT_TRUE(WriteSettingsValue(settings, "PALETTE", "defaultPal", Path("x.pal").string()));
        PaletteState start = Marked();
        RecordingMessages startMessages;
        LoadDefaultPalette(start, settings, dir_, startMessages);
        EXPECT_EQ(start.colors, load.colors);
        EXPECT_EQ(start.currentPaletteName, Path("x.pal").string());
        if (c.shortFile) {
            ASSERT_EQ(startMessages.boxes.size(), 1u);
            EXPECT_EQ(startMessages.boxes[0].text, "Error Reading 256 Entries in the Palette...");
            EXPECT_EQ(startMessages.boxes[0].owner, MessageOwner::None);
        } else {
            EXPECT_TRUE(startMessages.boxes.empty());
        }
    }
}

TEST_F(PaletteFileTest, FilesThatDoNotOpen) {
    RecordingMessages messages;
    PaletteState s = Marked();
    const PaletteState before = s;
    EXPECT_EQ(LoadPaletteFromPath(s, Path("missing.pal"), messages, MessageOwner::FocusWindow), 0);
    EXPECT_EQ(LoadPaletteFromPath(s, dir_, messages, MessageOwner::FocusWindow), 0)
        << "a folder is no palette";
    EXPECT_EQ(SavePaletteToPath(s, Path("no/such/folder/a.pal"), messages, MessageOwner::FocusWindow), 0);
    ASSERT_EQ(messages.boxes.size(), 3u);
    for (const auto& box : messages.boxes)
        EXPECT_EQ(box.text, "Error opening File...");
    EXPECT_EQ(s.colors, before.colors);
    EXPECT_EQ(s.currentPaletteName, before.currentPaletteName);

    // Start-up without a settings file and without the default palette: the palette stays black.
    PaletteState start;
    RecordingMessages startMessages;
    LoadDefaultPalette(start, Path("absent.ini"), dir_ / "nothing-here", startMessages);
    ASSERT_EQ(startMessages.boxes.size(), 1u);
    EXPECT_EQ(startMessages.boxes[0].text, "Error opening File...");
    EXPECT_EQ(startMessages.boxes[0].caption, "Velkora");
    EXPECT_EQ(startMessages.boxes[0].owner, MessageOwner::None);
    EXPECT_EQ(start.colors, ColorPalette{});
    EXPECT_TRUE(start.currentPaletteName.empty());
}

// Only a regular file holds a palette. A FIFO is never opened (a writer waits on it with a whole palette
// that a reader which opened it would take); a device is refused as well. Both are files that do not
// open, at Load and at start-up, where the settings' defaultPal names them.
TEST_F(PaletteFileTest, SpecialFilesAreFilesThatDoNotOpen) {
    // One FIFO for Load and one for start-up, each with a writer waiting to hand a whole palette over.
    const fs::path fifos[] = {Path("load.pal"), Path("startup.pal")};
    std::vector<std::thread> writers;
    for (const fs::path& fifo : fifos) {
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        writers.emplace_back([fifo] {
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            if (fd < 0) return;
            const std::vector<char> bytes(PaletteFileBytes, '\x11');
            (void)!::write(fd, bytes.data(), bytes.size());
            ::close(fd);
        });
    }
    std::ofstream(Path("fifo.ini")) << "[PALETTE]\ndefaultPal=" << fifos[1].string() << "\n";
    std::ofstream(Path("zero.ini")) << "[PALETTE]\ndefaultPal=/dev/zero\n";

    RecordingMessages messages;
    PaletteState loaded = Marked();
    const int fromFifo = LoadPaletteFromPath(loaded, fifos[0], messages, MessageOwner::FocusWindow);
    PaletteState started = Marked();
    LoadDefaultPalette(started, Path("fifo.ini"), dir_, messages);
    // Lets each writer go when nothing opened its FIFO for reading; the ends stay open until the writers
    // are done, so that no write meets a FIFO without a reader.
    std::vector<int> releases;
    for (const fs::path& fifo : fifos)
        releases.push_back(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    for (std::thread& w : writers)
        w.join();
    for (const int fd : releases)
        if (fd >= 0) ::close(fd);

    PaletteState zero = Marked();
    const int fromZero = LoadPaletteFromPath(zero, "/dev/zero", messages, MessageOwner::FocusWindow);
    PaletteState zeroStart = Marked();
    LoadDefaultPalette(zeroStart, Path("zero.ini"), dir_, messages);
    ColorPalette direct = Marked().colors;
    EXPECT_EQ(ReadPaletteFile("/dev/zero", direct), PaletteFileStatus::OpenFailed);

    EXPECT_EQ(fromFifo, 0);
    EXPECT_EQ(fromZero, 0);
    for (const PaletteState* s : {&loaded, &started, &zero, &zeroStart}) {
        EXPECT_EQ(s->colors, Marked().colors);
        EXPECT_EQ(s->currentPaletteName, "earlier.pal");
    }
    ASSERT_EQ(messages.boxes.size(), 4u);
    for (const auto& box : messages.boxes)
        EXPECT_EQ(box.text, "Error opening File...");
}

// Without a settings file the distribution's PAL/SYSTEM.PAL is the default; the file is shipped as
// System.pal, and a name that differs only in case finds it.
TEST_F(PaletteFileTest, DefaultPaletteFromTheDataFolderMatchesNamesRegardlessOfCase) {
    fs::create_directories(Path("data/PAL"));
    WritePattern(Path("data/PAL/System.pal"), 1024);
    RecordingMessages messages;
    PaletteState s;
    LoadDefaultPalette(s, Path("absent.ini"), Path("data"), messages);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(s.colors[1], PatternEntry(1));
    EXPECT_EQ(s.currentPaletteName, Path("data/PAL/System.pal").string());
    EXPECT_EQ(ResolvePaletteFileName(Path("data/PAL/system.PAL")), Path("data/PAL/System.pal"));
    EXPECT_EQ(ResolvePaletteFileName(Path("data/PAL/other.pal")), Path("data/PAL/other.pal"));
}

TEST_F(PaletteFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
    WritePattern(Path("keep.pal"), 1024);
    const std::vector<char> before = Bytes(Path("keep.pal"));
    PaletteState s;
    for (int i = 0; i < PaletteSize; ++i)
        s.colors[i] = MakeColorRef(i, i, i);

    // A file-size limit below 1024 bytes makes the write itself fail once the save has begun, even for a
    // user whom no permission stops.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    RecordingMessages messages;
    const int saved = SavePaletteToPath(s, Path("keep.pal"), messages, MessageOwner::FocusWindow);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(saved, 0);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Error writing 256 Entries in the Palette...");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Stop);
    EXPECT_EQ(Bytes(Path("keep.pal")), before) << "the old palette is byte for byte as it was";
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 1) << "no half-written file is left beside it";

    // The same save without the limit replaces the file.
    ASSERT_EQ(SavePaletteToPath(s, Path("keep.pal"), messages, MessageOwner::FocusWindow), 1);
    PaletteState back;
    ASSERT_EQ(LoadPaletteFromPath(back, Path("keep.pal"), messages, MessageOwner::FocusWindow), 1);
    EXPECT_EQ(back.colors, s.colors);
}
