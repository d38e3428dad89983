// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velkora {

/// \brief The palette entry of a colour quotient q (formed in extended precision by the caller): q is
/// truncated toward zero and kept as a signed 16-bit integer (its low 16 bits), then wrapped into the
/// palette by steps of 255: while below 0 add 255, while above 255 subtract 255. Values 0..255 stay,
/// larger ones end in 1..255, negative ones in 0..254. A quotient that is not a number (a field that
/// overflowed) gives entry 0 rather than an undefined conversion.
[[nodiscard]] int PaletteIndexFromQuotient(long double q);

/// \brief The wrapping step alone, for an index already truncated to 16 bits.
[[nodiscard]] inline int WrapPaletteIndex(std::int16_t i16) {
    const int i = i16;
    // The same result as adding or subtracting 255 one step at a time, in one step.
    if (i < 0) return i + 255 * ((-i + 254) / 255);
    if (i > 255) return i - 255 * ((i - 256) / 255 + 1);
    return i;
}

/// \brief The palette entries of the values of one picture: the entry of value - base over range, that is
/// PaletteIndexFromQuotient((value - base) x 255 / range) with the difference and the quotient formed in
/// extended precision, the same entry for every value. A colour map asks for one per cell, so the quotient
/// is first formed in double precision, whose error (a few parts in 1e16) can change the truncation only
/// for a quotient within a hair of a whole number; only those, and quotients too large or not finite for
/// the shortcut, are formed in extended precision.
class PaletteIndexScale {
  public:
    /// \brief range must not be 0 (a flat field has no quotient; its pictures paint entry 0).
    PaletteIndexScale(double base, double range) : base_(base), range_(range), factor_(255.0 / range) {}

    [[nodiscard]] int indexOf(double value) const {
        const double q = (value - base_) * factor_;
        // The double quotient lies within a few parts in 1e16 of the extended one: when the nearest whole
        // number is further away than a far larger margin, both truncate to the same integer.
        if (std::fabs(q) < 1.0e15 && std::fabs(q - std::nearbyint(q)) > 1.0e-9 * (1.0 + std::fabs(q))) {
            const auto whole = static_cast<std::int64_t>(q); // truncates toward zero
            return WrapPaletteIndex(static_cast<std::int16_t>(static_cast<std::uint16_t>(whole & 0xFFFF)));
        }
        return exactIndexOf(value);
    }

    /// \brief The entry that indexOf gives every value within bound of estimate, or -1 when they do not all
    /// get the same one (or the estimate has no value): the double quotients at both ends, widened by the
    /// margin indexOf trusts, truncate to the same integer.
    [[nodiscard]] int certainIndexOf(double estimate, double bound) const {
        const double a = (estimate - bound - base_) * factor_;
        const double b = (estimate + bound - base_) * factor_;
        // The differences round relative to their operands, which may be far larger than the quotients.
        const double operands =
            (std::fabs(estimate) + std::fabs(bound) + std::fabs(base_)) * std::fabs(factor_);
        const double margin = 1.0e-9 * (1.0 + std::fabs(a) + std::fabs(b)) + 1.0e-12 * operands;
        const double low = std::min(a, b) - margin;
        const double high = std::max(a, b) + margin;
        if (!(std::fabs(low) < 1.0e15 && std::fabs(high) < 1.0e15)) return -1;
        const auto whole = static_cast<std::int64_t>(low); // truncates toward zero
        if (whole != static_cast<std::int64_t>(high)) return -1;
        return WrapPaletteIndex(static_cast<std::int16_t>(static_cast<std::uint16_t>(whole & 0xFFFF)));
    }

  private:
    [[nodiscard]] int exactIndexOf(double value) const;

    double base_;
    double range_;
    double factor_;
};

} // namespace velkora
