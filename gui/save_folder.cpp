// SPDX-License-Identifier: MIT
#include "gui/save_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/string_table.h"

namespace velkora {

// Turns a file or folder name into an answer on saving: the probe made in CanCreateFilesIn decides
// both for an exact path and for the folder a dialog opens in. SaveDialogFolder chooses a
// candidate, and WritableFolderOr keeps it only if the probe opens. The answer holds for the
// moment of asking, so a later save can still fail.
bool CanCreateFilesIn(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".velkora-probe-XXXXXX")));
    return probe.open(); // removed again when the probe goes
}

bool CanSaveTo(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    if (!CanCreateFilesIn(file.absolutePath())) return false;
    // A directory of that name exists without being a file, so it is refused.
    return !file.exists() || (file.isFile() && file.isWritable());
}

QString UserDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

QString WritableFolderOr(const QString& preferred) {
    return CanCreateFilesIn(preferred) ? preferred : UserDocumentsFolder();
}

QString SaveDialogFolder(const std::string& currentFile, const QString& workfileFolder) {
    const bool named = !currentFile.empty() && currentFile != LoadString(StringId::Untitled);
    return WritableFolderOr(named ? QFileInfo(QString::fromStdString(currentFile)).absolutePath()
                                  : workfileFolder);
}

} // namespace velkora
