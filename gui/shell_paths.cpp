// SPDX-License-Identifier: MIT
#include "gui/shell_paths.h"

#include <QDir>

#include "platform/data_dir.h"
#include "platform/settings_file.h"

namespace velkora {

QString DistributionDirectory() {
    return QString::fromStdString(DataDirectory().string());
}

namespace {

/// A folder named in the settings file, or the distribution's own folder of that name when the settings
/// name none (a first start without a settings file).
QString SettingsFolder(std::string_view section, std::string_view key, const char* distributionFolder) {
    const QString dist = DistributionDirectory();
    const QString fallback =
        dist.isEmpty() ? QString() : QDir(dist).filePath(QLatin1String(distributionFolder));
    const std::string value = ReadSettingsValue(SettingsFilePath(), section, key, fallback.toStdString());
    return QString::fromStdString(value);
}

} // namespace

QString WorkfileDirectory() {
    return SettingsFolder("WORKFILES", "originalDir", "XYB");
}

QString HelpDirectory() {
    return SettingsFolder("HELPFILES", "helpDir", "HELP");
}

} // namespace velkora
