// SPDX-License-Identifier: MIT
#include "app/application.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSettings>
#include <QTimer>
#include <string>

#include "app/command_ids.h"
#include "app/composition.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/test_script.h"
#include "dialogs/about_box.h"
#include "gui/message_box_messages.h"
#include "gui/shell_pictures.h"
#include "platform/settings_file.h"
#include "print/print_job.h"

namespace velkora {

int RunApplication(int argc, char** argv) {
    // Qt's file dialog keeps its last folder and view in a settings file named after Qt itself, whatever
    // the organisation; it goes into the program's own settings folder instead of the user's
    // configuration folder.
    const QString qtSettings = QString::fromStdString(SettingsFilePath().parent_path().string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtSettings);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qtSettings);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkora"));
    QApplication::setApplicationVersion(QStringLiteral(VELKORA_VERSION));
    // Qt keeps what it stores for the program under the program's own names, and the desktop matches
    // the windows to the installed desktop entry.
    QApplication::setOrganizationName(QStringLiteral("Velkora"));
    QApplication::setOrganizationDomain(QStringLiteral("velkora.org"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velkora.velkora"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(ProductIcon());

    MessageBoxMessages messages;
    QtFileChooser files;
    ShellServices services;
    services.messages = &messages;
    services.files = &files;
    services.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    const QString script = qEnvironmentVariable("VELKORA_TEST_SCRIPT");
    services.dialogs.about = [&script](QWidget* owner) {
        if (script.isEmpty()) return RunAboutBox(owner);
        // A scripted run sees the About box come and go by itself.
        QTimer::singleShot(300, [] {
            if (auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget())) box->done(1);
        });
        return RunAboutBox(owner);
    };

    KeptPrinterSettings printer;
    MainWindow window(services);
    // The guide opens in the program's own help window; web links leave for the desktop's browser.
    services.openUrl = [&window](const QUrl& url) {
        const auto desktop = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
        if (url.isLocalFile() && url.path().endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
            return ShowHelpPage(url, desktop, &window);
        return desktop(url);
    };
    messages.setMainWindow(&window);
    // The dialogs work on the window's state, so they are filled in once it exists; About keeps its
    // scripted variant.
    const auto about = services.dialogs.about;
    InstallDialogs(services, window);
    services.dialogs.about = about;
    InstallPrinting(services, window, printer);
    services.dialogs.palette = PaletteEditorSlot(services, window);

    // The About box comes first, before the main window is visible.
    window.command(cmd::About);
    window.showMaximizedFromDefaultSize();
    // FitView sizes the mapping to the plot window as it is once maximized.
    QApplication::processEvents();
    window.fitStartView();

    const QStringList args = QApplication::arguments();
    if (args.size() > 1) window.openWorkfile(args[1].toStdString());

    if (!script.isEmpty()) {
        auto* runner = new TestScript(window, script);
        runner->start();
    }
    return QApplication::exec();
}

} // namespace velkora
