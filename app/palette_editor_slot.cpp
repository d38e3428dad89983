// SPDX-License-Identifier: MIT
#include "app/palette_editor_slot.h"

#include <QDir>
#include <memory>

#include "app/color_scale_window.h"
#include "app/main_window.h"
#include "app/shell_paths.h"
#include "palette/gui/palette_editor.h"
#include "platform/settings_file.h"

namespace velkora {

// Each call of the returned function gathers the message, file and colour services and the file
// locations afresh, then passes them to RunPaletteEditor and returns its result.
std::function<int(QWidget*)> PaletteEditorSlot(const ShellServices& services, ColorChooser chooseColor) {
    // Held by a shared pointer, so copies of the returned function work on one set of marks.
    auto marks = std::make_shared<PaletteMarks>();
    // `services` is captured by reference and must outlive the returned function; its members are
    // read at each call.
    return [&services, marks, chooseColor = std::move(chooseColor)](QWidget* owner) {
        auto* window = qobject_cast<MainWindow*>(owner);
        if (!window) return 0;
        PaletteEditorServices editor;
        editor.messages = services.messages;
        editor.files = services.files;
        editor.chooseColor = chooseColor;
        editor.settingsFile = SettingsFilePath();
        const QString dist = DistributionDirectory();
        if (!dist.isEmpty())
            editor.defaultPaletteDir = QDir(dist).filePath(QStringLiteral("PAL")).toStdString();
        editor.repaintScale = [window] { window->colourScaleWindow()->update(); };
        return RunPaletteEditor(owner, window->palette(), *marks, editor);
    };
}

} // namespace velkora
