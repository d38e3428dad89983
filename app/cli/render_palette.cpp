// SPDX-License-Identifier: MIT
#include "app/cli/render_palette.h"

#include "app/cli/loaded_flow.h"

#include <cstdio>
#include <filesystem>

#include "palette/palette_file.h"
#include "platform/data_dir.h"
#include "platform/settings_file.h"

namespace velkora::cli {

bool LoadRenderPalette(const char* command, const std::string& path, PaletteState& palette,
                       std::string& error) {
    if (path.empty()) {
        // The message names the file looked for: `defaultPal` of the settings, or the distribution's own.
        const std::filesystem::path looked = DefaultPaletteFileName(SettingsFilePath(), DataDirectory());
        StderrMessages messages(command, looked.string(), true);
        StderrMessages quiet(command, looked.string(), false);
        LoadDefaultPalette(palette, SettingsFilePath(), DataDirectory(), quiet);
        if (palette.currentPaletteName.empty()) {
            error = std::string(quiet.first.empty() ? PaletteOpenError : quiet.first) + " " +
                    looked.string() + " (the default palette)";
            return false;
        }
        // A short default palette is used as read, after the simulator's message.
        if (!quiet.first.empty())
            (void)messages.Show(MessageOwner::None, quiet.first, ProductCaption, MessageIcon::Stop,
                                MessageButtons::Ok);
        return true;
    }
    StderrMessages messages(command, path, true);
    switch (ReadPaletteFile(path, palette.colors)) {
    case PaletteFileStatus::Ok:
        break;
    case PaletteFileStatus::Short: // the simulator paints with what it read, after its message
        (void)messages.Show(MessageOwner::None, PaletteLoadReadError, ProductCaption, MessageIcon::Stop,
                            MessageButtons::Ok);
        break;
    default:
        error = std::string(PaletteOpenError) + " " + path;
        return false;
    }
    palette.currentPaletteName = path;
    return true;
}

} // namespace velkora::cli
