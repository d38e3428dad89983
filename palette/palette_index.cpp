// SPDX-License-Identifier: MIT
#include "palette/palette_index.h"

#include <cmath>

namespace velkora {

int PaletteIndexFromQuotient(long double q) {
    if (!std::isfinite(q)) return 0;
    // The common case converts directly; the exact remainder below is for quotients beyond 64 bits.
    if (q > -9.0e18L && q < 9.0e18L) {
        const auto whole = static_cast<std::int64_t>(q); // truncates toward zero
        return WrapPaletteIndex(static_cast<std::int16_t>(static_cast<std::uint16_t>(whole & 0xFFFF)));
    }
    // The low 16 bits of the truncated quotient, taken exactly in extended precision: fmodl is exact, so
    // even quotients far beyond any integer type keep the bits a 16-bit store would keep.
    const long double low = std::fmod(std::trunc(q), 65536.0L); // in (-65536, 65536), same sign as q
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int32_t>(low) & 0xFFFF);
    return WrapPaletteIndex(static_cast<std::int16_t>(bits));
}

int PaletteIndexScale::exactIndexOf(double value) const {
    return PaletteIndexFromQuotient((static_cast<long double>(value) - base_) * 255.0L / range_);
}

} // namespace velkora
