// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>

namespace velkora {

class MainWindow;

/// \brief Drives a started simulator from a script, for end-to-end tests and screenshots only: the
/// environment variable VELKORA_TEST_SCRIPT holds steps separated by ';':
///   cmd:N            run command N           wait        until no picture runs
///   sleep:MS         pause                   quit        leave at once, without the closing questions
///   plot:FILE.png    save the plot image     grab:FILE.png  save the whole main window
///   menu:N           open popup N of the menu bar
///   press:X,Y  move:X,Y  release:X,Y  right:X,Y   mouse actions in plot-window pixels, or at the
///                                                  world point @X,Y
/// A failing step prints its reason on stderr and ends the program with exit code 3.
class TestScript final : public QObject {
    Q_OBJECT
  public:
    TestScript(MainWindow& window, const QString& script);
    /// \brief Starts running the steps from the event loop.
    void start();

  private:
    void step();
    void fail(const QString& why);

    MainWindow& window_;
    QStringList steps_;
    int next_ = 0;
};

} // namespace velkora
