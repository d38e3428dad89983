// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace velkora {

/// \brief How many characters of an edit box's text the shell reads.
inline constexpr int EditBoxReadLength = 9;

/// \brief The number an edit box holds: the longest leading decimal number of its first `readLength`
/// characters (white space, sign, digits, decimal point, exponent), 0 when no number starts the text. "-",
/// "abc" and "" give 0; "1e" gives 1; "12abc" gives 12. Always read in the C locale, whatever the
/// desktop's. The main window's boxes read nine characters; the dialogs' fields read more.
[[nodiscard]] double EditBoxNumber(std::string_view text, std::size_t readLength = EditBoxReadLength);

/// \brief The uniform-flow angle in radians for a box value in degrees: pi in extended precision times the
/// value, divided by 180 as a 32-bit real.
[[nodiscard]] double DegreesToRadians(double degrees);

} // namespace velkora
