// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <memory>

namespace velkora {

class MainWindow;

/// \brief Names the program to Qt and gives it its style and window icon; a QApplication exists.
void DressApplication();

/// \brief The simulator's main window on the desktop's message boxes, file chooser and printer, with
/// every dialog installed: the program as it runs, short of the event loop.
class Simulator {
  public:
    Simulator();
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    /// \brief The About box first, then the main window maximized with the view fitted to the plot window;
    /// a workfile path among the arguments (after the program's name) is opened.
    void start(const QStringList& arguments);
    /// \brief The main window.
    [[nodiscard]] MainWindow& window();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

/// \brief Starts the simulator's window: the About box first, then the main window maximized with the
/// view fitted to the plot window; a workfile path among the arguments is opened. Returns the exit code.
int RunApplication(int argc, char** argv);

} // namespace velkora
