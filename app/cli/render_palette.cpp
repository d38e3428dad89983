#include "app/cli/render_palette.h"

#include "app/cli/loaded_flow.h"

#include <cstdio>
#include <filesystem>

#include "palette/palette_file.h"
#include "platform/data_dir.h"
#include "platform/settings_file.h"

namespace velkora::cli {

bool LoadRenderPalette(const std::string& path, PaletteState& palette, std::string& error) {
    StderrMessages messages;
    if (path.empty()) {
        LoadDefaultPalette(palette, SettingsFilePath(), DataDirectory(), messages);
        if (palette.currentPaletteName.empty()) {
            error = messages.first.empty() ? "no default palette" : messages.first;
            return false;
        }
        return true;
    }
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
