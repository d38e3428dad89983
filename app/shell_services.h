// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

#include "gui/file_chooser.h"
#include "platform/messages.h"

class QWidget;

namespace velkora {

/// \brief The dialogs the shell runs modally with the main window as owner. Each returns the value the
/// dialog ended with. An empty slot means that dialog is not part of this build: its command then does
/// nothing, and the command's follow-up (a refresh on a non-zero result) does not run.
struct DialogSlots {
    std::function<int(QWidget* owner)> scale;                           ///< "SCALE_DLG"
    std::function<int(QWidget* owner)> plotParameters;                  ///< "PSETUP_DLG"
    std::function<int(QWidget* owner)> drawOptions;                     ///< "DOPTIONS_DLG"
    std::function<int(QWidget* owner)> colors;                          ///< "COLORS_DLG"
    std::function<int(QWidget* owner)> palette;                         ///< "PAL256_DLG"
    std::function<int(QWidget* owner)> brushSize;                       ///< "COLORBSIZE_DLG"
    std::function<int(QWidget* owner)> circulationPoints;               ///< "CIRC_OPTIONS_DLG"
    std::function<int(QWidget* owner)> singularityList;                 ///< "SINGLIST_DLG"
    std::function<int(QWidget* owner, int editTarget)> singularityEdit; ///< "SINGEDIT_DLG"
    std::function<void(QWidget* owner)> printerSetup;                   ///< printer set-up
    std::function<int(QWidget* owner)> about;                           ///< "ABOUT_DLG"
};

/// \brief Everything the shell asks of the desktop: message boxes, file dialogs, the dialogs of the
/// model-wide values and the browser for the help guide. The application passes the real ones; the tests
/// pass recording ones, so that no modal box ever waits for a person.
struct ShellServices {
    Messages* messages = nullptr;
    FileChooser* files = nullptr;
    DialogSlots dialogs;
    std::function<bool(const QUrl&)> openUrl;
};

/// \brief AskFileName with the shell's file dialogs, its messages owned by the main window.
[[nodiscard]] bool AskFileName(ShellServices& services, FileDialogKind kind, QWidget* owner,
                               const QString& title, const QString& description, const QString& pattern,
                               const QString& dir, std::string& path);

} // namespace velkora
