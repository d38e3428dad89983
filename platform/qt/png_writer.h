// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace velkora {

/// \brief The picture as a PNG file's bytes, opaque: 8-bit palette indices when it has at most 256
/// colours (every map and line picture does), 8-bit RGB otherwise; every row with the Up filter and the
/// whole image compressed at once. The pictures are cells and lines on a white ground, so a row mostly
/// repeats the one above it; against the adaptive filter choice and zlib of the general writer this is
/// several times faster for files of about the same size. Any alpha is dropped. False for an empty image.
[[nodiscard]] bool EncodePng(const QImage& image, std::vector<std::uint8_t>& out);

} // namespace velkora
