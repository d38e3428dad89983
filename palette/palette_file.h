// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "palette/color_palette.h"
#include "platform/messages.h"

namespace velkora {

/// \brief Size of a palette file: 256 records of red, green, blue and a reserved byte; no header.
inline constexpr std::size_t PaletteFileBytes = 1024;

inline constexpr std::string_view PaletteOpenError = "Error opening File...";
/// Start-up and Load report a short file with differently capitalised texts; both are kept as they are.
inline constexpr std::string_view PaletteStartupReadError = "Error Reading 256 Entries in the Palette...";
inline constexpr std::string_view PaletteLoadReadError = "Error reading 256 Entries in the Palette...";
inline constexpr std::string_view PaletteWriteError = "Error writing 256 Entries in the Palette...";

enum class PaletteFileStatus {
    Ok,         ///< 1024 bytes read (a longer file's rest is ignored) or written
    OpenFailed, ///< the file could not be opened or created; nothing changed
    Short,      ///< fewer than 1024 bytes: the bytes read are in the palette, the entries behind them kept
    WriteFailed ///< the bytes did not all reach the disk; the file that was there before is unchanged
};

/// \brief Reads the first 1024 bytes of a palette file straight into the palette, byte for byte. Only a
/// regular file is read: a folder, a FIFO or a device is OpenFailed, without waiting on it.
[[nodiscard]] PaletteFileStatus ReadPaletteFile(const std::filesystem::path& path, ColorPalette& palette);

/// \brief Writes the 256 records, exactly 1024 bytes, as a new file that replaces the old one only once
/// every byte is on disk (WriteFileSafely): a failed save leaves an existing file as it was. OpenFailed
/// when the file could not even be started, WriteFailed when writing or replacing failed; the reason is
/// put into *error when given.
[[nodiscard]] PaletteFileStatus WritePaletteFile(const std::filesystem::path& path,
                                                 const ColorPalette& palette, std::string* error = nullptr);

/// \brief The palette file to open for a path read from the settings: the path itself when it exists,
/// otherwise a file in the same folder whose name differs only in letter case ("SYSTEM.PAL" finds
/// "System.pal"), so that names written on a case-blind file system keep working. Returns the path
/// unchanged when neither exists.
[[nodiscard]] std::filesystem::path ResolvePaletteFileName(const std::filesystem::path& path);

/// \brief The default palette path when the settings name none: PAL/SYSTEM.PAL in the distribution's
/// data folder.
[[nodiscard]] std::filesystem::path DefaultPalettePath(const std::filesystem::path& dataDir);

/// \brief The palette file start-up opens: `defaultPal` of section `PALETTE` in the settings file, or
/// DefaultPalettePath(dataDir) when the settings name none, resolved by ResolvePaletteFileName.
[[nodiscard]] std::filesystem::path DefaultPaletteFileName(const std::filesystem::path& settingsFile,
                                                           const std::filesystem::path& dataDir);

/// \brief Start-up: loads the palette named by `defaultPal` in section `PALETTE` of the settings file
/// (default: the distribution's PAL/SYSTEM.PAL under dataDir). An unopenable file shows "Error opening
/// File..." and changes nothing; otherwise the path becomes `CurrentPaletteName` and a short file shows
/// "Error Reading 256 Entries in the Palette...". Message boxes have no owner.
void LoadDefaultPalette(PaletteState& state, const std::filesystem::path& settingsFile,
                        const std::filesystem::path& dataDir, Messages& messages);

/// \brief The file part of Load, after the file dialog: 1 on success (the path becomes
/// `CurrentPaletteName`), 0 after "Error opening File..." or "Error reading 256 Entries in the Palette..."
/// (the bytes read stay in the palette, the name is kept).
[[nodiscard]] int LoadPaletteFromPath(PaletteState& state, const std::filesystem::path& path,
                                      Messages& messages, MessageOwner owner);

/// \brief The file part of Save, after the file dialog: 1 on success, 0 after "Error opening File..." or
/// "Error writing 256 Entries in the Palette..."; a failed save leaves the file on disk as it was.
/// Saving never changes `CurrentPaletteName`.
[[nodiscard]] int SavePaletteToPath(const PaletteState& state, const std::filesystem::path& path,
                                    Messages& messages, MessageOwner owner);

} // namespace velkora
