// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velkora {

/// \brief The program's own options file. It holds the options beyond the paths of the settings file
/// (marks, redrawing while dragging), so that an installation, which writes the settings file anew, never
/// drops them, and the settings file keeps only what the installer and the Default button write.
inline constexpr std::string_view OptionsFileName = "velkora.conf";

/// \brief The options file beside `settingsFile`, in the same folder.
[[nodiscard]] std::filesystem::path OptionsFilePath(const std::filesystem::path& settingsFile);

/// \brief Reads an option from the options file beside `settingsFile`, in the settings file's format and
/// lookup rules. When the options file lacks it but the settings file holds it (where earlier versions
/// kept their options), that value is used and copied into the options file once, so a user's choice
/// survives the move; the settings file is left as it is. The default when neither holds it.
[[nodiscard]] std::string ReadOption(const std::filesystem::path& settingsFile, std::string_view section,
                                     std::string_view key, std::string_view defaultValue);

/// \brief Writes an option into the options file beside `settingsFile` (never into the settings file).
/// False when nothing could be written.
[[nodiscard]] bool WriteOption(const std::filesystem::path& settingsFile, std::string_view section,
                               std::string_view key, std::string_view value);

} // namespace velkora
