// SPDX-License-Identifier: MIT
// vkinstal: copies the Velkora distribution, writes the settings file and the desktop entry. With
// arguments it installs without a window (see RunScriptedInstall); without, it opens its window.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/message_box_messages.h"
#include "installer/gui/install_window.h"
#include "installer/scripted_install.h"

int main(int argc, char** argv) {
    const velkora::EnvironmentLookup env = [](const char* name) { return std::getenv(name); };
    if (argc > 1) {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return velkora::RunScriptedInstall(args, env, stdout, stderr, VELKORA_VERSION);
    }
    QApplication app(argc, argv);
    velkora::MessageBoxMessages messages;
    velkora::InstallWindow window(messages, env);
    messages.setMainWindow(&window);
    // Full screen even where no window manager maximizes windows.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    QTimer::singleShot(0, &window, [&window] { window.RunInstall(); });
    return app.exec();
}
