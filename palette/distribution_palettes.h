// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

#include "palette/color_palette.h"

namespace velkora {

/// \brief One palette shipped in the distribution's PAL folder: its file name and its colours.
struct DistributionPalette {
    std::string_view fileName;
    std::string_view look; ///< one line on what it shows, for the generator's listing
    ColorPalette (*make)();
};

/// \brief The palettes the distribution ships, "System.pal" (the default) among them. Every entry's
/// reserved byte is 0. The files in dist/PAL are generated from these by tools/make_palettes.
[[nodiscard]] std::span<const DistributionPalette> DistributionPalettes();

/// \brief The default palette: blue-violet through teal and green to pale yellow, with lightness rising
/// evenly, so equal steps of a field look like equal steps of colour and value 0 (entry 0, the darkest)
/// stands out where the colour maps wrap.
[[nodiscard]] ColorPalette MakeSystemPalette();

} // namespace velkora
