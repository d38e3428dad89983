// SPDX-License-Identifier: MIT
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

#include "model/workfile.h"
#include "support/fuzzy.h"
#include "support/recording_services.h"
#include "view/open_flow.h"

using namespace velkora;
using velkora::test::RecordingMessages;
using velkora::test::RecordingStatus;
using velkora::test::SameBits;
namespace fs = std::filesystem;

namespace {

// Tests writing, decoding and opening of the binary workfile, down to its byte offsets and its
// handling of truncated, overlong, foreign and missing files. Each test works in its own scratch
// folder, emptied before and removed after it, and uses the fixture's view and its status and
// message recorders. Read goes through OpenFlow, so it also refits the view and may raise message
// boxes; ReadWorkfileBinary and DecodeWorkfile are called directly where the exact outcome is
// wanted. ThreeRecordFlow supplies the model that most comparisons start from.
class WorkfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, the test name keeps the
        // tests within one program apart.
        dir_ = fs::temp_directory_path() / ("velkora-workfile-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended early may have left a folder of the same name. Clearing it matters to
        // tests that count the files in the folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // A file that cannot be opened gives an empty vector rather than an error, so callers must
    // compare the size or the content.
    static std::vector<std::uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Opening for output truncates, so a loop can reuse one path for cases of different length.
    // The stream closes on return, which puts all bytes in the file before it is read back.
    static void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Opening as the window and the command line do: read, refit the view, tell the user.
    std::int16_t Read(const std::string& path, FlowModel& m) {
        // A file with too many records still counts as loaded and gives 1; a refused or missing
        // file gives 0. The scale checks depend on the 900 by 600 window passed here.
        return WorkfileLoaded(OpenFlow(path, m, view_, 900, 600, status_, messages_)) ? 1 : 0;
    }

    fs::path dir_;
    ViewTransform view_;
    RecordingStatus status_;
    RecordingMessages messages_;
};

// There is no bounds check: off + 8 must lie within the buffer. The bytes are copied because
// reading a double through a byte pointer would break the aliasing rules.
double RealAt(const std::vector<std::uint8_t>& b, std::size_t off) {
    double d = 0;
    std::memcpy(&d, b.data() + off, 8); // the machine is little-endian, as the format
    return d;
}
// The cast restores the sign: the bytes FF FF combine to 65535 and come out as -1.
int I16At(const std::vector<std::uint8_t>& b, std::size_t off) {
    return static_cast<std::int16_t>(b[off] | (b[off + 1] << 8));
}
// The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 does not
// fit a signed int.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t off) {
    return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24);
}

// The values are chosen to expose lossy storage: 1/3 and 1/7 have no short decimal form, 1e-300 is
// too small for a float, and -0.0 loses its sign easily. The kinds stand in the order Dipole,
// Source, Vortex, so sorting by kind would show, and the alternating draw options reveal
// neighbours that were swapped.
FlowModel ThreeRecordFlow() {
    FlowModel m;
    m.bounds = {-7.25, 7.25, -3.5, 3.5};
    m.uniform = {1.0 / 3.0, 0.1};
    m.plot = {0.15, 1.7, 0.3};
    m.coreRadius = 0.07;
    m.drawOptions = {1, 0, 1, 0, 1};
    m.drawColors.flowLines = 0x123456;
    m.drawColors.aroundSingularity = 0xABCDEF;
    m.drawColors.particleEmission = 0x00FF00;
    EXPECT_EQ(AppendSingularity(m.table, Dipole, 0.1, -0.2, 1e-300), AppendResult::Appended);
    EXPECT_EQ(AppendSingularity(m.table, Source, -1.0 / 7.0, 2.0 / 3.0, -5.5), AppendResult::Appended);
    EXPECT_EQ(AppendSingularity(m.table, Vortex, 1e10, -0.0, std::sqrt(2.0)), AppendResult::Appended);
    return m;
}

} // namespace

TEST_F(WorkfileTest, StartStateWritesTheDocumentedLayout) {
    const FlowModel m;
    const std::string path = Path("start.xyb");
    ASSERT_EQ(WriteWorkfileBinary(path, m, status_), 1);
    const auto b = ReadBytes(path);
    // 8 magic bytes, ten 8-byte reals, five 2-byte flags and three 4-byte colours: 8 + 80 + 10 +
    // 12 = 110.
    ASSERT_EQ(b.size(), 110u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "VELKORA\n");
    // The file stores the bounds as xmin, ymin, xmax, ymax, while the ViewBounds initialiser runs
    // xmin, xmax, ymin, ymax. Speed, angle, the three plot steps and the core radius follow.
    const double header[] = {-15, -10, 15, 10, 0, 0, 0.2, 2, 1, 0.1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(RealAt(b, 8 + 8 * i), header[i]) << "real " << i;
    // The flags begin after the reals at 8 + 80 = 88, and the colours after the flags at 88 + 10 =
    // 98.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(I16At(b, 88 + 2 * i), 1);
    EXPECT_EQ(U32At(b, 98), 0u);
    EXPECT_EQ(U32At(b, 102), 0xFF0000u);
    EXPECT_EQ(U32At(b, 106), 0x0000FFu);
    EXPECT_EQ(status_.panes[0], "Done ...");
    EXPECT_EQ(status_.writes.at(1).second, "Saving " + path + " ...");
}

TEST_F(WorkfileTest, RoundTripRestoresEveryValueBitForBit) {
    const FlowModel saved = ThreeRecordFlow();
    const std::string path = Path("three.xyb");
    ASSERT_EQ(WriteWorkfileBinary(path, saved, status_), 1);
    const auto bytes = ReadBytes(path);
    // A record takes 26 bytes: three 8-byte reals, then the 2-byte kind at offset 24.
    ASSERT_EQ(bytes.size(), 110u + 3 * 26);
    EXPECT_EQ(I16At(bytes, 110 + 24), 3); // kind - 300
    // The second record starts at 110 + 26 = 136; its kind Source, 301, is stored as 1.
    EXPECT_EQ(I16At(bytes, 136 + 24), 1);

    FlowModel loaded;
    ASSERT_EQ(AppendSingularity(loaded.table, Source, 9, 9, 9), AppendResult::Appended); // replaced
    ASSERT_EQ(Read(path, loaded), 1);
    ASSERT_EQ(loaded.table.count, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.table[i].kind, saved.table[i].kind);
        // Compared by bits because an ordinary comparison would accept 0.0 for the -0.0 in the
        // third record.
        EXPECT_TRUE(SameBits(loaded.table[i].x, saved.table[i].x));
        EXPECT_TRUE(SameBits(loaded.table[i].y, saved.table[i].y));
        EXPECT_TRUE(SameBits(loaded.table[i].intensity, saved.table[i].intensity));
    }
    EXPECT_TRUE(SameBits(loaded.uniform.speed, saved.uniform.speed));
    EXPECT_TRUE(SameBits(loaded.uniform.angle, saved.uniform.angle));
    EXPECT_TRUE(SameBits(loaded.plot.dt, saved.plot.dt));
    EXPECT_TRUE(SameBits(loaded.coreRadius, saved.coreRadius));
    EXPECT_EQ(loaded.bounds.xmin, -7.25);
    EXPECT_EQ(loaded.bounds.ymax, 3.5);
    EXPECT_EQ(loaded.drawOptions.rightToLeft, 0);
    EXPECT_EQ(loaded.drawOptions.aroundSingularity, 1);
    EXPECT_EQ(loaded.drawColors.flowLines, 0x123456u);
    EXPECT_EQ(loaded.drawColors.particleEmission, 0x00FF00u);
    EXPECT_EQ(loaded.currentFileName, path);
    EXPECT_TRUE(messages_.boxes.empty());
    // The view follows the file's bounds.
    EXPECT_EQ(view_.sx, 900 / 14.5);
    // World x = 0 is the middle of -7.25 to 7.25 and so falls on half of the 900 pixels.
    EXPECT_EQ(WorldToWindowX(view_, 0), 450);
}

TEST_F(WorkfileTest, ReadingKeepsSpeedAndGraphColoursThatAreNotStored) {
    FlowModel saved = ThreeRecordFlow();
    const std::string path = Path("colours.xyb");
    ASSERT_EQ(WriteWorkfileBinary(path, saved, status_), 1);
    FlowModel loaded;
    // Neither value is a start colour, so a reader that reset these two fields to their defaults
    // would be caught.
    loaded.drawColors.speedVectors = 0x111111;
    loaded.drawColors.graph = 0x222222;
    ASSERT_EQ(Read(path, loaded), 1);
    EXPECT_EQ(loaded.drawColors.speedVectors, 0x111111u);
    EXPECT_EQ(loaded.drawColors.graph, 0x222222u);
}

TEST_F(WorkfileTest, FileLengthDecidesTheRecords) {
    const FlowModel saved = ThreeRecordFlow();
    const auto full = EncodeWorkfile(saved);
    // The record count is the whole part of (length - 110) / 26. A length of 146 leaves 36 bytes
    // and 161 leaves 51, so both give one record; the incomplete tail is dropped and the file
    // still loads.
    struct Case {
        const char* name;
        std::size_t length;
        int records;
    } cases[] = {
        {"header only", 110, 0},
        {"one record and a 10-byte tail", 110 + 26 + 10, 1},
        {"one byte short of two records", 110 + 2 * 26 - 1, 1},
        {"three records", 110 + 3 * 26, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes(
            full.begin(), full.begin() + static_cast<std::ptrdiff_t>(std::min(c.length, full.size())));
        bytes.resize(c.length, 0xEE);
        const std::string path = Path("len.xyb");
        WriteBytes(path, bytes);
        FlowModel loaded;
        ASSERT_EQ(Read(path, loaded), 1);
        EXPECT_EQ(loaded.table.count, c.records);
        EXPECT_EQ(loaded.bounds.xmin, -7.25); // the header is loaded in every case
        EXPECT_EQ(loaded.uniform.speed, 1.0 / 3.0);
    }
}

TEST_F(WorkfileTest, RefusedFilesChangeNothing) {
    const auto good = EncodeWorkfile(ThreeRecordFlow());
    auto eighth = good;
    eighth[7] = 'X';
    // The seventh byte is the last one that takes part in the comparison, so these two variants
    // mark its boundary from both sides.
    auto seventh = good;
    seventh[6] = 'B';
    // The 109-byte case is one byte short of a full header, and the six-byte text is shorter than
    // the magic itself.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"eighth magic byte is not examined", eighth, true},
        {"seventh magic byte differs", seventh, false},
        {"shorter than its header", std::vector<std::uint8_t>(good.begin(), good.begin() + 109), false},
        {"magic only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), false},
        {"empty file", {}, false},
        {"text file", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("case.xyb");
        WriteBytes(path, c.bytes);
        FlowModel m;
        // The speed of 4.0 and the single vortex mark the model: a refused read must leave both,
        // while a load replaces them with the file's three records.
        m.uniform.speed = 4.0;
        ASSERT_EQ(AppendSingularity(m.table, Vortex, 1, 2, 3), AppendResult::Appended);
        messages_.boxes.clear();
        // Taken anew for each case, because the fixture's view lives on through the loop and the
        // first case, which loads, has already refitted it.
        const ViewTransform viewBefore = view_;
        const std::int16_t result = Read(path, m);
        if (c.loads) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(m.table.count, 3);
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(m.table.count, 1);
        EXPECT_EQ(m.uniform.speed, 4.0);
        EXPECT_EQ(m.currentFileName, "untitled");
        EXPECT_EQ(view_.sx, viewBefore.sx);
        ASSERT_EQ(messages_.boxes.size(), 1u);
        EXPECT_EQ(messages_.boxes[0].text, "Unknown File Type ...");
        EXPECT_EQ(messages_.boxes[0].caption, "Velkora");
        EXPECT_EQ(messages_.boxes[0].icon, MessageIcon::Information);
    }
}

TEST_F(WorkfileTest, MissingFileFailsSilently) {
    FlowModel m;
    EXPECT_EQ(Read(Path("does-not-exist.xyb"), m), 0);
    EXPECT_TRUE(messages_.boxes.empty());
    // Without status text or a box, the return value is the only sign that the file could not be
    // opened.
    EXPECT_TRUE(status_.writes.empty());
}

TEST_F(WorkfileTest, MoreRecordsThanTheTableHoldsLoadTheFirst160) {
    FlowModel big;
    for (int i = 0; i < SingularityCapacity; ++i)
        ASSERT_EQ(AppendSingularity(big.table, Source, i, 0, 1), AppendResult::Appended);
    auto bytes = EncodeWorkfile(big);
    // Five more records after the 160th.
    const std::vector<std::uint8_t> record(bytes.end() - 26, bytes.end());
    // The record was copied out first, since insert may reallocate the vector and invalidate
    // iterators into it. The file ends up with 165 records, 110 + 165 * 26 = 4400 bytes.
    for (int i = 0; i < 5; ++i)
        bytes.insert(bytes.end(), record.begin(), record.end());
    const std::string path = Path("big.xyb");
    WriteBytes(path, bytes);
    FlowModel m;
    ASSERT_EQ(Read(path, m), 1);
    EXPECT_EQ(m.table.count, 160);
    // Record i was given x = i, so 159 here proves that the first 160 were kept and the surplus at
    // the end was dropped.
    EXPECT_EQ(m.table[159].x, 159.0);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].text, "Too many Singularities.");

    // Exactly 160 records load without a word.
    messages_.boxes.clear();
    const std::string exact = Path("exact.xyb");
    ASSERT_EQ(WriteWorkfileBinary(exact, big, status_), 1);
    // m still holds 160 records from the load above. A reader that appended instead of replacing
    // would overflow here and raise the box.
    ASSERT_EQ(Read(exact, m), 1);
    EXPECT_EQ(m.table.count, 160);
    EXPECT_TRUE(messages_.boxes.empty());
}

// The reader itself only says what happened: no message box, no view; the bounds come back for the caller.
TEST_F(WorkfileTest, ReadingSaysWhatHappenedWithoutAWord) {
    FlowModel big;
    // Runs one step past the capacity on purpose. The last append is refused and its result
    // discarded, which leaves exactly 160 records.
    for (int i = 0; i <= SingularityCapacity; ++i)
        (void)AppendSingularity(big.table, Source, i, 0, 1);
    auto overfull = EncodeWorkfile(big);
    const std::vector<std::uint8_t> record(overfull.end() - 26, overfull.end());
    // One record more than the capacity is enough to turn Loaded into LoadedTooMany.
    overfull.insert(overfull.end(), record.begin(), record.end());
    auto wrongMagic = EncodeWorkfile(ThreeRecordFlow());
    wrongMagic[0] = 'X';
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        WorkfileRead result;
        int count;
    } cases[] = {
        {"three records", EncodeWorkfile(ThreeRecordFlow()), WorkfileRead::Loaded, 3},
        {"exactly 160 records", EncodeWorkfile(big), WorkfileRead::Loaded, 160},
        {"more records than fit", overfull, WorkfileRead::LoadedTooMany, 160},
        {"wrong magic", wrongMagic, WorkfileRead::NotWorkfile, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("case.xyb");
        WriteBytes(path, c.bytes);
        FlowModel m;
        ASSERT_EQ(AppendSingularity(m.table, Vortex, 1, 2, 3), AppendResult::Appended);
        // Recognisable values that a refused file must leave alone; xmin is checked to be still 1
        // in that case.
        ViewBounds fileBounds{1, 2, 3, 4};
        EXPECT_EQ(ReadWorkfileBinary(path, m, fileBounds, status_), c.result);
        EXPECT_EQ(m.table.count, c.count);
        if (WorkfileLoaded(c.result)) {
            EXPECT_EQ(m.currentFileName, path);
            // Offset 8 holds the first real, xmin, and offset 32 the fourth, ymax.
            EXPECT_EQ(fileBounds.xmin, RealAt(c.bytes, 8));
            EXPECT_EQ(fileBounds.ymax, RealAt(c.bytes, 32));
            // The decoder alone gives the same answer.
            FlowModel decoded;
            ViewBounds decodedBounds;
            EXPECT_EQ(DecodeWorkfile(c.bytes, decoded, decodedBounds), c.result);
        } else {
            EXPECT_EQ(m.currentFileName, "untitled");
            EXPECT_EQ(fileBounds.xmin, 1.0);
        }
    }
    FlowModel m;
    ViewBounds fileBounds;
    EXPECT_EQ(ReadWorkfileBinary(Path("missing.xyb"), m, fileBounds, status_), WorkfileRead::CannotOpen);
    EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(WorkfileTest, UnknownKindsAndNonFiniteValuesAreTakenAsTheyStand) {
    FlowModel m;
    m.bounds = {0, 0, 0, 0}; // equal bounds reach FitView from the file
    m.uniform.speed = std::numeric_limits<double>::quiet_NaN();
    // 305 is outside the named kinds. It goes to the file as 5 and comes back as 305, with no
    // check against the known kinds on the way.
    ASSERT_EQ(AppendSingularity(m.table, 305, std::numeric_limits<double>::infinity(), 0, 1),
              AppendResult::Appended);
    const std::string path = Path("odd.xyb");
    ASSERT_EQ(WriteWorkfileBinary(path, m, status_), 1);
    FlowModel loaded;
    ASSERT_EQ(Read(path, loaded), 1);
    EXPECT_EQ(loaded.table[0].kind, 305);
    EXPECT_TRUE(std::isinf(loaded.table[0].x));
    EXPECT_TRUE(std::isnan(loaded.uniform.speed));
    EXPECT_EQ(loaded.bounds.xmax, 1.0); // widened, so the scale is finite
    // The widened bounds are 1 apart, so 900 pixels give a scale of 900 where a width of zero
    // would have meant a division by zero.
    EXPECT_EQ(view_.sx, 900.0);
}

TEST_F(WorkfileTest, FailedSaveKeepsThePreviousFile) {
    const std::string path = Path("keep.xyb");
    const FlowModel old = ThreeRecordFlow();
    ASSERT_EQ(WriteWorkfileBinary(path, old, status_), 1);
    const auto before = ReadBytes(path);

    // A device that is full after 64 bytes: the file-size limit makes the write fail part-way, as a full
    // disk does. SIGXFSZ is ignored so the write reports EFBIG instead of ending the process.
    FlowModel bigger = ThreeRecordFlow();
    // 23 records make 110 + 23 * 26 = 708 bytes, well past the 64-byte limit set below.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(AppendSingularity(bigger.table, Source, i, i, i), AppendResult::Appended);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. An unprivileged process cannot raise a hard limit again, so
    // lowering that one would make the restore fail.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The result is only stored here and checked after the limit is restored. A failing ASSERT at
    // this point would return and leave later writes of the whole process capped at 64 bytes.
    const std::int16_t result = WriteWorkfileBinary(path, bigger, status_, &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The handler is put back after the limit, so no write in between can raise the signal under
    // the earlier handler.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(path), before);
    // No temporary file is left behind.
    int files = 0;
    // Counting the entries finds a leftover under whatever name it was written; the one file
    // expected is keep.xyb.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(WorkfileTest, SaveIntoAMissingFolderFails) {
    std::string error;
    EXPECT_EQ(WriteWorkfileBinary(Path("no/such/folder/x.xyb"), FlowModel{}, status_, &error), 0);
    EXPECT_FALSE(error.empty());
    // The save fails before it announces anything, so no status text is left standing for a file
    // that was not written.
    EXPECT_TRUE(status_.writes.empty());
}

TEST_F(WorkfileTest, SaveKeepsTheTargetsPermissions) {
    const std::string path = Path("mode.xyb");
    ASSERT_EQ(WriteWorkfileBinary(path, FlowModel{}, status_), 1);
    // Mode 0640 differs from the 0644 that a new file usually gets, so a save that replaces the
    // file without carrying its mode over would show.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(WriteWorkfileBinary(path, ThreeRecordFlow(), status_), 1);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
