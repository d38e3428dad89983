// SPDX-License-Identifier: MIT
#include "platform/qt/png_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <string_view>

namespace velkora {

namespace {

/// The level of libdeflate's default: files within a few percent of zlib's default, at a fraction of
/// its time.
constexpr int CompressionLevel = 6;
/// The PNG filter byte that subtracts the row above.
constexpr std::uint8_t UpFilter = 2;

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

/// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::uint8_t* data,
              std::size_t size) {
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    if (size != 0) out.insert(out.end(), data, data + size);
    PutBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, 4 + size));
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

/// The picture's colours as palette indices, one byte a pixel, when it has at most 256 of them (every
/// map and line picture: a palette's entries, the lines' and symbols' colours, white); false otherwise.
bool IndexColours(const QImage& rgb, std::vector<std::uint8_t>& indices,
                  std::vector<std::uint32_t>& colours) {
    const std::size_t width = static_cast<std::size_t>(rgb.width());
    const std::size_t height = static_cast<std::size_t>(rgb.height());
    indices.resize(width * height);
    colours.clear();
    // Open addressing over a table four times the palette's size; colour runs make most look-ups the
    // last colour's.
    constexpr std::size_t Slots = 1024;
    std::array<std::uint32_t, Slots> keys{};
    std::array<std::int16_t, Slots> slotIndex;
    slotIndex.fill(-1);
    std::uint32_t last = 0;
    int lastIndex = -1;
    for (std::size_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(static_cast<int>(y)));
        std::uint8_t* o = indices.data() + y * width;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t c = line[x] & 0xFFFFFFu;
            if (c != last || lastIndex < 0) {
                std::size_t slot = ((c * 2654435761u) >> 22) & (Slots - 1);
                while (slotIndex[slot] >= 0 && keys[slot] != c)
                    slot = (slot + 1) & (Slots - 1);
                if (slotIndex[slot] < 0) {
                    if (colours.size() == 256) return false;
                    keys[slot] = c;
                    slotIndex[slot] = static_cast<std::int16_t>(colours.size());
                    colours.push_back(c);
                }
                last = c;
                lastIndex = slotIndex[slot];
            }
            o[x] = static_cast<std::uint8_t>(lastIndex);
        }
    }
    return true;
}

/// The rows with their filter bytes, as the IDAT stream holds them before compression: palette indices
/// or RGB triples, each row less the one above it (the Up filter).
std::vector<std::uint8_t> FilteredRows(const QImage& rgb, const std::vector<std::uint8_t>* indices) {
    const std::size_t width = static_cast<std::size_t>(rgb.width());
    const std::size_t height = static_cast<std::size_t>(rgb.height());
    const std::size_t row = 1 + (indices ? width : 3 * width);
    std::vector<std::uint8_t> raw(row * height);
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* o = raw.data() + y * row;
        *o++ = UpFilter;
        if (indices) {
            const std::uint8_t* line = indices->data() + y * width;
            const std::uint8_t* above = y > 0 ? line - width : nullptr;
            for (std::size_t x = 0; x < width; ++x)
                o[x] = static_cast<std::uint8_t>(line[x] - (above ? above[x] : 0u));
            continue;
        }
        const auto* line = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(static_cast<int>(y)));
        const auto* above =
            y > 0 ? reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(static_cast<int>(y) - 1))
                  : nullptr;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t c = line[x];
            const std::uint32_t a = above ? above[x] : 0u;
            o[0] = static_cast<std::uint8_t>((c >> 16) - (a >> 16));
            o[1] = static_cast<std::uint8_t>((c >> 8) - (a >> 8));
            o[2] = static_cast<std::uint8_t>(c - a);
            o += 3;
        }
    }
    return raw;
}

} // namespace

bool EncodePng(const QImage& image, std::vector<std::uint8_t>& out) {
    if (image.isNull()) return false;
    const QImage rgb =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const std::size_t width = static_cast<std::size_t>(rgb.width());
    const std::size_t height = static_cast<std::size_t>(rgb.height());

    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> colours;
    const bool indexed = IndexColours(rgb, indices, colours);
    std::vector<std::uint8_t> raw = FilteredRows(rgb, indexed ? &indices : nullptr);
    indices = {};

    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(CompressionLevel));
    if (!compressor) return false;
    std::vector<std::uint8_t> idat(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
    const std::size_t packed =
        libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), idat.data(), idat.size());
    if (packed == 0) return false;
    raw = {};

    static constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.clear();
    out.reserve(packed + 3 * colours.size() + 64);
    out.insert(out.end(), Signature.begin(), Signature.end());
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits, palette or RGB, deflate, adaptive filters, no interlace.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(indexed ? 3 : 2), 0, 0, 0});
    PutChunk(out, "IHDR", header.data(), header.size());
    if (indexed) {
        std::vector<std::uint8_t> palette;
        for (const std::uint32_t c : colours)
            palette.insert(palette.end(), {static_cast<std::uint8_t>(c >> 16),
                                           static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
        PutChunk(out, "PLTE", palette.data(), palette.size());
    }
    // A chunk holds less than 2^31 bytes; larger streams go on in further IDAT chunks.
    constexpr std::size_t MaxChunk = std::size_t{1} << 30;
    for (std::size_t at = 0; at < packed; at += MaxChunk)
        PutChunk(out, "IDAT", idat.data() + at, std::min(MaxChunk, packed - at));
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

} // namespace velkora
