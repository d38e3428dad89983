// SPDX-License-Identifier: MIT
#include "app/application.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSettings>
#include <string>

#include "app/command_ids.h"
#include "app/composition.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "dialogs/about_box.h"
#include "gui/message_box_messages.h"
#include "gui/shell_pictures.h"
#include "platform/settings_file.h"
#include "print/print_job.h"

namespace velkora {

void DressApplication() {
    QApplication::setApplicationName(QStringLiteral("Velkora"));
    QApplication::setApplicationVersion(QStringLiteral(VELKORA_VERSION));
    // Qt keeps what it stores for the program under the program's own names, and the desktop matches
    // the windows to the installed desktop entry.
    QApplication::setOrganizationName(QStringLiteral("Velkora"));
    QApplication::setOrganizationDomain(QStringLiteral("velkora.org"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velkora.velkora"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(ProductIcon());
}

namespace {

ShellServices DesktopServices(MessageBoxMessages& messages, QtFileChooser& files) {
    ShellServices services;
    services.messages = &messages;
    services.files = &files;
    services.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    services.dialogs.about = [](QWidget* owner) { return RunAboutBox(owner); };
    return services;
}

} // namespace

/// The parts in the order they are made, so they go in the reverse order: the window before the services
/// it holds.
struct Simulator::Parts {
    MessageBoxMessages messages;
    QtFileChooser files;
    ShellServices services = DesktopServices(messages, files);
    KeptPrinterSettings printer;
    MainWindow window{services};
};

Simulator::Simulator() : parts_(std::make_unique<Parts>()) {
    MainWindow& window = parts_->window;
    ShellServices& services = parts_->services;
    // The guide opens in the program's own help window; web links leave for the desktop's browser.
    services.openUrl = [&window](const QUrl& url) {
        const auto desktop = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
        if (url.isLocalFile() && url.path().endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
            return ShowHelpPage(url, desktop, &window);
        return desktop(url);
    };
    parts_->messages.setMainWindow(&window);
    // The dialogs work on the window's state, so they are filled in once it exists.
    InstallDialogs(services, window);
    InstallPrinting(services, window, parts_->printer);
    services.dialogs.palette = PaletteEditorSlot(services, window);
}

Simulator::~Simulator() = default;

MainWindow& Simulator::window() {
    return parts_->window;
}

void Simulator::start(const QStringList& arguments) {
    MainWindow& window = parts_->window;
    // The About box comes first, before the main window is visible.
    window.command(cmd::About);
    window.showMaximizedFromDefaultSize();
    // FitView sizes the mapping to the plot window as it is once maximized.
    QApplication::processEvents();
    window.fitStartView();
    if (arguments.size() > 1) window.openWorkfile(arguments[1].toStdString());
}

int RunApplication(int argc, char** argv) {
    // Qt's file dialog keeps its last folder and view in a settings file named after Qt itself, whatever
    // the organisation; it goes into the program's own settings folder instead of the user's
    // configuration folder.
    const QString qtSettings = QString::fromStdString(SettingsFilePath().parent_path().string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtSettings);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qtSettings);
    QApplication app(argc, argv);
    DressApplication();
    Simulator simulator;
    simulator.start(QApplication::arguments());
    return QApplication::exec();
}

} // namespace velkora
