// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace velkora {

/// \brief A colour in the 0x00BBGGRR form the files and the legend use.
using ColorRef = std::uint32_t;

[[nodiscard]] constexpr ColorRef MakeColorRef(int r, int g, int b) {
    return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
           (static_cast<ColorRef>(b & 0xFF) << 16);
}
[[nodiscard]] constexpr int RedOf(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
[[nodiscard]] constexpr int GreenOf(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
[[nodiscard]] constexpr int BlueOf(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

} // namespace velkora
