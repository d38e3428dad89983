#include "app/cli/render_palette.h"

#include "app/cli/loaded_flow.h"

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "palette/palette_file.h"
#include "platform/settings_file.h"

namespace velkora::cli {

namespace fs = std::filesystem;

namespace {

/// The distribution's data folder: share/velkora beside the running program, as the build lays it out.
fs::path DataDirectory() {
    fs::path program;
    if (QCoreApplication::instance() != nullptr) {
        program = fs::path(QCoreApplication::applicationDirPath().toStdString());
    } else {
        std::error_code ec;
        program = fs::read_symlink("/proc/self/exe", ec).parent_path();
    }
    return program / "share" / "velkora";
}

} // namespace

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
