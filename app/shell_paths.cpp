/*
 * Looks for the program's data directory beside the executable, then one level up, and builds the
 * paths of named folders inside it, searching afresh on each call.
 */
#include "app/shell_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace velkora {

QString DistributionDirectory() {
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {bin.filePath("share/velkora"), bin.filePath("../share/velkora")}) {
        if (QDir(candidate).exists()) return QDir(candidate).canonicalPath();
    }
    return {};
}

namespace {

QString DistributionFolder(const char* name) {
    const QString dist = DistributionDirectory();
    // Joined to an empty directory, the name would become a path relative to the working
    // directory, so the empty result is kept.
    return dist.isEmpty() ? QString() : QDir(dist).filePath(QLatin1String(name));
}

} // namespace

QString WorkfileDirectory() {
    return DistributionFolder("XYB");
}

QString HelpDirectory() {
    return DistributionFolder("HELP");
}

} // namespace velkora
