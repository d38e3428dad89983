#pragma once

#include <cstdint>

namespace velkora {

/// \brief The palette entry of a colour quotient q (formed in extended precision by the caller): q is
/// truncated toward zero and kept as a signed 16-bit integer (its low 16 bits), then wrapped into the
/// palette by steps of 255: while below 0 add 255, while above 255 subtract 255. Values 0..255 stay,
/// larger ones end in 1..255, negative ones in 0..254. A quotient that is not a number (a field that
/// overflowed) gives entry 0 rather than an undefined conversion.
[[nodiscard]] int PaletteIndexFromQuotient(long double q);

/// \brief The wrapping step alone, for an index already truncated to 16 bits.
[[nodiscard]] int WrapPaletteIndex(std::int16_t i);

} // namespace velkora
