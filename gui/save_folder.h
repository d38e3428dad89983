// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string>

namespace velkora {

/// \brief True when a file can be created in `folder` now: a probe file is made there and removed again.
/// Asking the file system beats reading permission bits, which a read-only mount or a root account
/// makes meaningless.
[[nodiscard]] bool CanCreateFilesIn(const QString& folder);

/// \brief True when saving over `path` can work: its folder takes new files and the file, if it exists,
/// may be written.
[[nodiscard]] bool CanSaveTo(const std::string& path);

/// \brief The user's own folder for saved files: the documents folder when it exists, else home.
[[nodiscard]] QString UserDocumentsFolder();

/// \brief `preferred` when files can be created in it, else the user's documents folder: a save dialog
/// never opens where saving must fail (the shipped samples and palettes of an installed copy).
[[nodiscard]] QString WritableFolderOr(const QString& preferred);

/// \brief Where the Save As, Print to File and Export dialogs open: the folder of the current workfile
/// (`currentFile` empty or `untitled` when there is none), else the configured workfile folder; either
/// only when files can be created there, else the user's documents folder.
[[nodiscard]] QString SaveDialogFolder(const std::string& currentFile, const QString& workfileFolder);

} // namespace velkora
