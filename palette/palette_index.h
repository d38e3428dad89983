#pragma once

#include <cstdint>

namespace velkora {

/// \brief The palette entry of a colour quotient q (formed in extended precision by the caller): q is
/// truncated toward zero and kept as a signed 16-bit integer (its low 16 bits), then wrapped into the
/// palette by steps of 255: while below 0 add 255, while above 255 subtract 255. Values 0..255 stay,
/// larger ones end in 1..255, negative ones in 0..254. A quotient that is not a number (a field that
/// overflowed) gives entry 0 rather than an undefined conversion.
[[nodiscard]] int PaletteIndexFromQuotient(long double q);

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

    [[nodiscard]] int indexOf(double value) const;

  private:
    double base_;
    double range_;
    double factor_;
};

/// \brief The wrapping step alone, for an index already truncated to 16 bits.
[[nodiscard]] int WrapPaletteIndex(std::int16_t i);

} // namespace velkora
