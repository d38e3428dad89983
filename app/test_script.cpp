// SPDX-License-Identifier: MIT
#include "app/test_script.h"

#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>

#include "app/main_window.h"
#include "app/plot_window.h"

namespace velkora {

// The window is the parent, so the script is destroyed with it. Empty parts are skipped:
// "cmd:401;;wait;" gives two steps.
TestScript::TestScript(MainWindow& window, const QString& script)
    : QObject(&window), window_(window), steps_(script.split(';', Qt::SkipEmptyParts)) {}

void TestScript::start() {
    QTimer::singleShot(0, this, &TestScript::step);
}

// The exit call only asks the event loop to end, so a caller must return right after this, before
// the code that queues the next step.
void TestScript::fail(const QString& why) {
    std::fprintf(stderr, "velkora: test script: %s\n", qPrintable(why));
    QApplication::exit(3);
}

// Runs one step, then queues itself through a timer, so that paints and results from the worker
// are handled between steps.
void TestScript::step() {
    // Running out of steps leaves the program open; only a quit step or a failure ends it from
    // here.
    if (next_ >= steps_.size()) return;
    const QString s = steps_[next_].trimmed();
    const QString verb = s.section(':', 0, 0);
    // Takes everything after the first colon, so a file name may hold colons itself:
    // "plot:C:/a.png" gives "C:/a.png".
    const QString arg = s.section(':', 1);
    PlotWindow* plot = window_.plotWindow();
    int delay = 0;
    if (verb == "wait") {
        if (plot->pictureRunning()) {
            // `next_` is not advanced, so the same wait step is read again every 20 ms until the
            // picture ends.
            QTimer::singleShot(20, this, &TestScript::step);
            return;
        }
    } else if (verb == "cmd") {
        window_.command(arg.toInt());
    } else if (verb == "sleep") {
        delay = arg.toInt();
    } else if (verb == "quit") {
        QApplication::exit(0);
        return;
    } else if (verb == "menu") {
        // Opens a popup of the menu bar as a click on its title does.
        const QList<QAction*> titles = window_.menuBar()->actions();
        const int i = arg.toInt();
        if (i < 0 || i >= titles.size()) return fail("no menu " + arg);
        window_.menuBar()->setActiveAction(titles[i]);
    } else if (verb == "plot") {
        if (!plot->visibleImage().save(arg)) return fail("cannot save " + arg);
    } else if (verb == "grab") {
        if (!window_.grab().save(arg)) return fail("cannot save " + arg);
    } else if (verb == "press" || verb == "move" || verb == "release" || verb == "right") {
        // "@X,Y" names a world point, "X,Y" a pixel of the plot window.
        const bool world = arg.startsWith('@');
        const QStringList xy = arg.mid(world ? 1 : 0).split(',');
        if (xy.size() != 2) return fail("bad point in " + s);
        QPoint pixel(xy[0].toInt(), xy[1].toInt());
        if (world) {
            // Converted with the view as it is when the step runs, so a zoom made by an earlier
            // step is taken into account.
            pixel = QPoint(WorldToWindowX(window_.view(), xy[0].toDouble()),
                           WorldToWindowY(window_.view(), xy[1].toDouble()));
        }
        const QPointF local(pixel.x() + 0.5, pixel.y() + 0.5);
        const QPointF global = plot->mapToGlobal(local);
        const QEvent::Type type = verb == "move"      ? QEvent::MouseMove
                                  : verb == "release" ? QEvent::MouseButtonRelease
                                                      : QEvent::MouseButtonPress;
        const Qt::MouseButton button = verb == "move"    ? Qt::NoButton
                                       : verb == "right" ? Qt::RightButton
                                                         : Qt::LeftButton;
        // A move is sent as a drag with the left button down, whether or not a press came before
        // it.
        const Qt::MouseButtons held = verb == "move" || verb == "press" ? Qt::MouseButtons(Qt::LeftButton)
                                                                        : Qt::MouseButtons(Qt::NoButton);
        QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
        // The event is handled before this call returns, which is why it can live on the stack.
        QApplication::sendEvent(plot, &event);
        // A right click is complete in one step, because the release verb lets go of the left
        // button only.
        if (verb == "right") {
            QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::RightButton, Qt::NoButton,
                           Qt::NoModifier);
            QApplication::sendEvent(plot, &up);
        }
    } else {
        return fail("unknown step " + s);
    }
    // Reached only by steps that succeeded. One that blocks in a modal dialog gets here after the
    // dialog closes, and until then no further step is queued.
    ++next_;
    QTimer::singleShot(delay, this, &TestScript::step);
}

} // namespace velkora
