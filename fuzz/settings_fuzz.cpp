// SPDX-License-Identifier: MIT
// Any bytes as a settings file: reading must give a value of at most 255 characters, and writing one key
// must leave a file from which that key reads back as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkora;
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("velkora-settings-fuzz-" + std::to_string(::getpid()) + ".ini");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const char* section : {"PALETTE", "WORKFILES", "HELPFILES", "palette"}) {
        for (const char* key : {"defaultPal", "originalDir", "helpDir"}) {
            if (ReadSettingsValue(file, section, key, "default").size() > SettingsValueLimit) std::abort();
        }
    }
    if (WriteSettingsValue(file, "PALETTE", "defaultPal", "/written/value.pal") &&
        ReadSettingsValue(file, "PALETTE", "defaultPal", "") != "/written/value.pal")
        std::abort();
    return 0;
}
