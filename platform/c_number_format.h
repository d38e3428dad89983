// SPDX-License-Identifier: MIT
#pragma once

#include <cstdarg>
#include <string>

namespace velkora {

/// \brief printf formatting in the C numeric convention (a point before the decimals, no digit grouping)
/// whatever locale the process runs in. The texts of the colour scale, the printed page and the plot read
/// the same everywhere, while the widget toolkit switches the C library to the user's locale at start-up.
[[nodiscard]] std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// \brief FormatC over an argument list.
[[nodiscard]] std::string FormatCv(const char* format, std::va_list args)
    __attribute__((format(printf, 1, 0)));

} // namespace velkora
