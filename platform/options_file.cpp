// SPDX-License-Identifier: MIT
#include "platform/options_file.h"

#include "platform/settings_file.h"

namespace velkora {

namespace fs = std::filesystem;

namespace {

/// No value read from a file holds a line break, so this default tells "absent" from every value.
constexpr std::string_view Absent = "\n";

} // namespace

fs::path OptionsFilePath(const fs::path& settingsFile) {
    return settingsFile.parent_path() / OptionsFileName;
}

std::string ReadOption(const fs::path& settingsFile, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
    const fs::path options = OptionsFilePath(settingsFile);
    std::string value = ReadSettingsValue(options, section, key, Absent);
    if (value != Absent) return value;
    value = ReadSettingsValue(settingsFile, section, key, Absent);
    if (value == Absent) return std::string(defaultValue.substr(0, SettingsValueLimit));
    // Kept where it now belongs; a failed copy still gives the user's value for this run.
    (void)WriteSettingsValue(options, section, key, value);
    return value;
}

bool WriteOption(const fs::path& settingsFile, std::string_view section, std::string_view key,
                 std::string_view value) {
    return WriteSettingsValue(OptionsFilePath(settingsFile), section, key, value);
}

} // namespace velkora
