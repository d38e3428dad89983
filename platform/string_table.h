// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace velkora {

/// Numbers of the texts the program shows, as the rest of the code names them.
namespace StringId {
inline constexpr int IntensityLabel = 11;
inline constexpr int ColorButton = 20;
inline constexpr int RefreshButton = 21;
inline constexpr int GoButton = 22;
inline constexpr int Untitled = 50;
inline constexpr int SaveFileAs = 51;
inline constexpr int UnknownFileType = 53;
inline constexpr int NothingToDo = 71;
inline constexpr int TooManySingularities = 72;
inline constexpr int ProductNotice = 80;
inline constexpr int Done = 100;
inline constexpr int Working = 101;
inline constexpr int HitEscToStop = 102;
inline constexpr int Blank = 103;
inline constexpr int Printing = 104;
inline constexpr int HitEscToStopPrinting = 105;
inline constexpr int FileChanged = 300;
} // namespace StringId

/// \brief The numbered text, at most 255 characters; an unknown number gives an empty text.
[[nodiscard]] std::string_view LoadString(int id);

} // namespace velkora
