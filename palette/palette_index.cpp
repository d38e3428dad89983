#include "palette/palette_index.h"

#include <cmath>

namespace velkora {

int WrapPaletteIndex(std::int16_t i16) {
    int i = i16;
    // The same result as adding or subtracting 255 one step at a time, in one step.
    if (i < 0) return i + 255 * ((-i + 254) / 255);
    if (i > 255) return i - 255 * ((i - 256) / 255 + 1);
    return i;
}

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

int PaletteIndexScale::indexOf(double value) const {
    const double q = (value - base_) * factor_;
    // The double quotient lies within a few parts in 1e16 of the extended one: when the nearest whole
    // number is further away than a far larger margin, both truncate to the same integer.
    if (std::fabs(q) < 1.0e15) {
        const double margin = 1.0e-9 * (1.0 + std::fabs(q));
        if (std::fabs(q - std::nearbyint(q)) > margin) {
            const auto whole = static_cast<std::int64_t>(q); // truncates toward zero
            return WrapPaletteIndex(static_cast<std::int16_t>(static_cast<std::uint16_t>(whole & 0xFFFF)));
        }
    }
    return PaletteIndexFromQuotient((static_cast<long double>(value) - base_) * 255.0L / range_);
}

} // namespace velkora
