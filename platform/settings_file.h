// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace velkora {

/// \brief The settings file's name; it keeps its name wherever it lives.
inline constexpr std::string_view SettingsFileName = "VELKORA.INI";
/// \brief Values are read into a 256-character buffer, so at most 255 characters of one are used.
inline constexpr std::size_t SettingsValueLimit = 255;
/// \brief A settings file holds a few short lines; anything larger is not one and counts as missing.
inline constexpr std::size_t SettingsFileByteLimit = 1 << 20;

/// \brief Looks up an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

/// \brief Where the settings file lives: $VELKORA_CONFIG_DIR, else $XDG_CONFIG_HOME/velkora, else
/// ~/.config/velkora (empty variables count as unset), followed by "VELKORA.INI".
[[nodiscard]] std::filesystem::path SettingsFilePath(const EnvironmentLookup& env);
/// \brief SettingsFilePath over the process environment.
[[nodiscard]] std::filesystem::path SettingsFilePath();

/// \brief Reads one value of a private-profile file: section lines "[name]" followed by "key=value" lines,
/// names compared without regard to case, blanks around names and values ignored, lines starting with
/// ';' ignored. Gives the default when the file, the section or the key is missing; the result (value or
/// default) is cut to 255 characters. The first matching section and key win. Only a regular file of at
/// most SettingsFileByteLimit bytes is read: a FIFO, a device, a folder or a larger file counts as missing
/// and is never waited on.
[[nodiscard]] std::string ReadSettingsValue(const std::filesystem::path& file, std::string_view section,
                                            std::string_view key, std::string_view defaultValue);

/// \brief Writes one value: replaces the key's line in its section, or adds the key at the end of the
/// section, or adds the section at the end of the file, creating the file (and its folder) when missing.
/// Every other line stays byte for byte as it was, line ends included. A value with a line break is
/// refused (it would become a second line). Returns false when nothing could be written.
[[nodiscard]] bool WriteSettingsValue(const std::filesystem::path& file, std::string_view section,
                                      std::string_view key, std::string_view value);

} // namespace velkora
