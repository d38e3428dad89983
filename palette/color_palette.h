// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/color_ref.h"

namespace velkora {

/// \brief Number of entries of the colour-map palette.
inline constexpr int PaletteSize = 256;
/// \brief The longest palette path the program keeps (a 256-character buffer with its terminator).
inline constexpr std::size_t PaletteNameLimit = 255;

/// \brief The 256 colours the colour maps and stream bands paint with. Each entry is a 0x00BBGGRR value;
/// in memory and in palette files its bytes are red, green, blue and a reserved byte that is carried
/// through unchanged. All black until a palette is loaded.
struct ColorPalette {
    std::array<ColorRef, PaletteSize> entries{};

    [[nodiscard]] ColorRef operator[](int i) const { return entries[static_cast<std::size_t>(i)]; }
    [[nodiscard]] ColorRef& operator[](int i) { return entries[static_cast<std::size_t>(i)]; }
    friend bool operator==(const ColorPalette&, const ColorPalette&) = default;
};

/// \brief The colour a brush is made from: the entry without its reserved byte, which a file may set but
/// which is no part of the colour.
[[nodiscard]] constexpr ColorRef PaletteBrushColor(ColorRef entry) {
    return entry & 0x00FFFFFFu;
}

/// \brief The palette that is in use for the whole run, with the path of the file it was last loaded from
/// (`CurrentPaletteName`, at most 255 characters, empty until a file is loaded).
struct PaletteState {
    ColorPalette colors;
    std::string currentPaletteName;
};

} // namespace velkora
