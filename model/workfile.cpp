// SPDX-License-Identifier: MIT
#include "model/workfile.h"

#include <cstdio>
#include <cstring>

#include "platform/safe_save.h"
#include "platform/string_table.h"

namespace velkora {

namespace {

// Turns a flow model into the bytes of a workfile and back. Eight magic bytes, ten reals, five
// 16-bit flags and three 32-bit colours make up the 110-byte header, and records of 26 bytes
// follow. Nothing in the file names its fields or counts its records, so EncodeWorkfile and
// DecodeWorkfile must keep to the same order and widths. Saving encodes the whole model in memory
// before handing it to WriteFileSafely; loading reads the bytes, lets IsWorkfile check them and
// only then decodes into the model.
constexpr char Magic[8] = {'V', 'E', 'L', 'K', 'O', 'R', 'A', '\n'};

// Appends values low byte first by shifting, so the file does not depend on the byte order of the
// machine; a 16-bit 300 becomes 2C 01.
class ByteWriter {
  public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void u16(std::uint16_t v) {
        for (int i = 0; i < 2; ++i)
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void real(double d) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        for (int i = 0; i < 8; ++i)
            out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

  private:
    std::vector<std::uint8_t>& out_;
};

// Mirrors ByteWriter and moves on by the bytes it takes. It knows no end, so the caller must make
// sure beforehand that enough bytes are left.
class ByteReader {
  public:
    explicit ByteReader(const std::uint8_t* p) : p_(p) {}
    std::uint64_t uint(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
        p_ += bytes;
        return v;
    }
    std::int16_t i16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(uint(2))); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(uint(4)); }
    double real() {
        const std::uint64_t bits = uint(8);
        double d = 0.0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

  private:
    const std::uint8_t* p_;
};

} // namespace

std::vector<std::uint8_t> EncodeWorkfile(const FlowModel& m) {
    std::vector<std::uint8_t> out;
    out.reserve(WorkfileHeaderBytes + WorkfileRecordBytes * static_cast<std::size_t>(m.table.count));
    for (const char c : Magic)
        out.push_back(static_cast<std::uint8_t>(c));
    ByteWriter w(out);
    w.real(m.bounds.xmin);
    w.real(m.bounds.ymin);
    w.real(m.bounds.xmax);
    w.real(m.bounds.ymax);
    w.real(m.uniform.angle);
    w.real(m.uniform.speed);
    w.real(m.plot.dt);
    w.real(m.plot.dx);
    w.real(m.plot.dy);
    w.real(m.coreRadius);
    const DrawOptions& o = m.drawOptions;
    for (std::int16_t flag :
         {o.leftToRight, o.rightToLeft, o.topToBottom, o.bottomToTop, o.aroundSingularity})
        w.u16(static_cast<std::uint16_t>(flag));
    w.u32(m.drawColors.flowLines);
    w.u32(m.drawColors.aroundSingularity);
    w.u32(m.drawColors.particleEmission);
    for (const Singularity& s : m.table) {
        w.real(s.x);
        w.real(s.y);
        w.real(s.intensity);
        // Stored less 300, so Source, 301, goes out as 1. The casts wrap at 16 bits, so a kind
        // that wrapped while loading returns to its file value: 32700 loads as -32536 and is saved
        // as 32700 again.
        w.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s.kind - 300)));
    }
    return out;
}

std::int16_t WriteWorkfileBinary(const std::string& path, const FlowModel& model, StatusSink& status,
                                 std::string* error) {
    if (path.empty()) {
        if (error) *error = "No file name given";
        return 0;
    }
    // Set by the callback, so the status line is put back only if the callback has changed it; a
    // save that ends before that leaves it alone.
    bool started = false;
    const bool saved = WriteFileSafely(path, EncodeWorkfile(model), error, [&] {
        started = true;
        status.ShowStatus(0, StringId::Working);
        status.ShowStatus(1, "Saving " + path + " ...");
    });
    if (started) {
        status.ShowStatus(0, StringId::Done);
        status.ShowStatus(1, StringId::Blank);
    }
    return saved ? 1 : 0;
}

bool IsWorkfile(std::span<const std::uint8_t> bytes) {
    // Wrong magic and a file too short for its header are refused alike: the header's fields must never
    // come from beyond the file.
    return bytes.size() >= WorkfileHeaderBytes && std::memcmp(bytes.data(), Magic, 7) == 0;
}

WorkfileRead DecodeWorkfile(std::span<const std::uint8_t> bytes, FlowModel& model, ViewBounds& fileBounds) {
    ClearSingularities(model.table);
    ByteReader r(bytes.data() + 8);
    fileBounds.xmin = r.real();
    fileBounds.ymin = r.real();
    fileBounds.xmax = r.real();
    fileBounds.ymax = r.real();
    model.uniform.angle = r.real();
    model.uniform.speed = r.real();
    model.plot.dt = r.real();
    model.plot.dx = r.real();
    model.plot.dy = r.real();
    model.coreRadius = r.real();
    model.drawOptions.leftToRight = r.i16();
    model.drawOptions.rightToLeft = r.i16();
    model.drawOptions.topToBottom = r.i16();
    model.drawOptions.bottomToTop = r.i16();
    model.drawOptions.aroundSingularity = r.i16();
    model.drawColors.flowLines = r.u32();
    model.drawColors.aroundSingularity = r.u32();
    model.drawColors.particleEmission = r.u32();

    // The subtraction is unsigned and relies on the size IsWorkfile has checked: a shorter input
    // would wrap to a huge count. With 200 bytes, (200 - 110) / 26 gives 3 records and 12 bytes
    // are ignored.
    const std::size_t records = (bytes.size() - WorkfileHeaderBytes) / WorkfileRecordBytes; // tail dropped
    for (std::size_t i = 0; i < records; ++i) {
        ByteReader rec(bytes.data() + WorkfileHeaderBytes + i * WorkfileRecordBytes);
        const double x = rec.real();
        const double y = rec.real();
        const double intensity = rec.real();
        const auto kind = static_cast<std::int16_t>(rec.i16() + 300);
        // A file with exactly 160 records ends the loop normally; the 161st is the one that finds
        // the table full.
        if (AppendSingularity(model.table, kind, x, y, intensity) == AppendResult::TableFull)
            return WorkfileRead::LoadedTooMany;
    }
    return WorkfileRead::Loaded;
}

WorkfileRead ReadWorkfileBinary(const std::string& path, FlowModel& model, ViewBounds& fileBounds,
                                StatusSink& status) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return WorkfileRead::CannotOpen;

    // Read the header and one record more than the table holds: enough to know whether the file overflows
    // it, without reading an arbitrarily large file.
    constexpr std::size_t Wanted = WorkfileHeaderBytes + WorkfileRecordBytes * (SingularityCapacity + 1);
    std::vector<std::uint8_t> bytes(Wanted);
    const std::size_t got = std::fread(bytes.data(), 1, Wanted, file);
    // A short count alone is no failure, since a file smaller than Wanted simply ends early;
    // ferror tells a real read error apart and must be asked before the file is closed.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) return WorkfileRead::CannotOpen;

    // Covers just the bytes read, since the zeros left behind them in the buffer would otherwise
    // decode as records.
    const std::span<const std::uint8_t> content(bytes.data(), got);
    if (!IsWorkfile(content)) return WorkfileRead::NotWorkfile;

    status.ShowStatus(0, StringId::Working);
    status.ShowStatus(1, "Loading " + path + " ...");
    const WorkfileRead result = DecodeWorkfile(content, model, fileBounds);
    model.currentFileName = path;
    status.ShowStatus(0, StringId::Done);
    status.ShowStatus(1, StringId::Blank);
    return result;
}

} // namespace velkora
