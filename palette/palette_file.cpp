// SPDX-License-Identifier: MIT
#include "palette/palette_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/safe_save.h"
#include "platform/settings_file.h"

namespace velkora {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

/// Only a regular file holds a palette. A folder opens for reading on this system, a FIFO would block the
/// open until a writer comes and a device may never end: each is treated as a file that does not open.
/// The type is checked before the open (which never blocks) and again on the open descriptor.
File OpenForReading(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return File{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return File{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return File{};
    }
    File f(::fdopen(fd, "rb"));
    if (!f) ::close(fd);
    return f;
}

std::string LimitName(const fs::path& p) {
    return p.string().substr(0, PaletteNameLimit);
}

void ShowError(Messages& messages, MessageOwner owner, std::string_view text) {
    (void)messages.Show(owner, text, ProductCaption, MessageIcon::Stop, MessageButtons::Ok);
}

/// Reads up to 1024 bytes from an open file into the palette; the bytes read land in their places,
/// record by record, and whatever lies behind them is left alone.
PaletteFileStatus ReadInto(std::FILE* f, ColorPalette& palette) {
    std::array<std::uint8_t, PaletteFileBytes> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::size_t n = std::fread(bytes.data() + got, 1, bytes.size() - got, f);
        if (n == 0) break;
        got += n;
    }
    for (std::size_t i = 0; i < got; ++i) {
        ColorRef& entry = palette.entries[i / 4];
        const unsigned shift = static_cast<unsigned>(i % 4) * 8;
        entry = (entry & ~(ColorRef{0xFF} << shift)) | (ColorRef{bytes[i]} << shift);
    }
    return got == bytes.size() ? PaletteFileStatus::Ok : PaletteFileStatus::Short;
}

} // namespace

PaletteFileStatus ReadPaletteFile(const fs::path& path, ColorPalette& palette) {
    const File f = OpenForReading(path);
    if (!f) return PaletteFileStatus::OpenFailed;
    return ReadInto(f.get(), palette);
}

PaletteFileStatus WritePaletteFile(const fs::path& path, const ColorPalette& palette, std::string* error) {
    std::array<std::uint8_t, PaletteFileBytes> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(palette.entries[i / 4] >> (static_cast<unsigned>(i % 4) * 8));
    // A palette is replaced whole or not at all: a save that fails half-way must not cost the user the
    // palette that was on disk before.
    bool started = false;
    if (WriteFileSafely(path.string(), bytes, error, [&] { started = true; })) return PaletteFileStatus::Ok;
    return started ? PaletteFileStatus::WriteFailed : PaletteFileStatus::OpenFailed;
}

fs::path ResolvePaletteFileName(const fs::path& path) {
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec)) return path;
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string wanted = path.filename().string();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (SameNameIgnoringCase(it->path().filename().string(), wanted))
            return path.has_parent_path() ? path.parent_path() / it->path().filename()
                                          : it->path().filename();
    }
    return path;
}

fs::path DefaultPalettePath(const fs::path& dataDir) {
    return dataDir / "PAL" / "SYSTEM.PAL";
}

fs::path DefaultPaletteFileName(const fs::path& settingsFile, const fs::path& dataDir) {
    return ResolvePaletteFileName(
        ReadSettingsValue(settingsFile, "PALETTE", "defaultPal", DefaultPalettePath(dataDir).string()));
}

void LoadDefaultPalette(PaletteState& state, const fs::path& settingsFile, const fs::path& dataDir,
                        Messages& messages) {
    const fs::path path = DefaultPaletteFileName(settingsFile, dataDir);
    const File f = OpenForReading(path);
    if (!f) {
        ShowError(messages, MessageOwner::None, PaletteOpenError);
        return;
    }
    state.currentPaletteName = LimitName(path);
    if (ReadInto(f.get(), state.colors) != PaletteFileStatus::Ok)
        ShowError(messages, MessageOwner::None, PaletteStartupReadError);
}

int LoadPaletteFromPath(PaletteState& state, const fs::path& path, Messages& messages, MessageOwner owner) {
    switch (ReadPaletteFile(path, state.colors)) {
    case PaletteFileStatus::Ok:
        state.currentPaletteName = LimitName(path);
        return 1;
    case PaletteFileStatus::Short:
        ShowError(messages, owner, PaletteLoadReadError);
        return 0;
    default:
        ShowError(messages, owner, PaletteOpenError);
        return 0;
    }
}

int SavePaletteToPath(const PaletteState& state, const fs::path& path, Messages& messages,
                      MessageOwner owner) {
    switch (WritePaletteFile(path, state.colors)) {
    case PaletteFileStatus::Ok:
        return 1;
    case PaletteFileStatus::OpenFailed:
        ShowError(messages, owner, PaletteOpenError);
        return 0;
    default:
        ShowError(messages, owner, PaletteWriteError);
        return 0;
    }
}

} // namespace velkora
