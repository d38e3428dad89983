// SPDX-License-Identifier: MIT
#pragma once

// Builds the real main window with services that never wait for a person: message boxes are recorded and
// answered, file dialogs return a scripted path, dialogs are recorded.

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>

#include "app/command_ids.h"
#include "app/main_client.h"
#include "app/main_window.h"
#include "app/plot_window.h"
#include "support/recording_services.h"

namespace velkora::test {

/// Answers the file dialogs with a scripted path, or cancels when it is empty.
class ScriptedFiles final : public FileChooser {
  public:
    bool AskOpenFileName(QWidget*, const QString& title, const QString&, const QString&, const QString& dir,
                         std::string& path) override {
        return answer(title, dir, path);
    }
    bool AskSaveFileName(QWidget*, const QString& title, const QString&, const QString&, const QString& dir,
                         std::string& path) override {
        return answer(title, dir, path);
    }
    std::string next;
    QStringList titles;
    QStringList dirs; ///< the folder each dialog opened in

  private:
    bool answer(const QString& title, const QString& dir, std::string& path) {
        titles << title;
        dirs << dir;
        if (next.empty()) return false;
        path = std::exchange(next, std::string());
        return true;
    }
};

/// The main window on its services, shown at a fixed size with the start view fitted.
struct Shell {
    QTemporaryDir config;
    RecordingMessages messages;
    ScriptedFiles files;
    ShellServices services;
    std::map<std::string, int> dialogRuns;
    std::vector<QUrl> opened;
    std::unique_ptr<MainWindow> window;

    explicit Shell(QSize size = QSize(1000, 700)) {
        qputenv("VELKORA_CONFIG_DIR", config.path().toUtf8());
        services.messages = &messages;
        services.files = &files;
        services.openUrl = [this](const QUrl& u) {
            opened.push_back(u);
            return true;
        };
        auto record = [this](const char* name) {
            return [this, name](QWidget*) {
                ++dialogRuns[name];
                return 0;
            };
        };
        services.dialogs.scale = record("scale");
        services.dialogs.palette = record("palette");
        services.dialogs.about = record("about");
        services.dialogs.singularityList = record("list");
        window = std::make_unique<MainWindow>(services);
        window->resize(size);
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        window->fitStartView();
        plot()->flushRepaint();
    }
    [[nodiscard]] PlotWindow* plot() const { return window->plotWindow(); }
    [[nodiscard]] FlowModel& model() const { return window->model(); }
    [[nodiscard]] ViewTransform& view() const { return window->view(); }
    [[nodiscard]] QPoint pixelOf(double x, double y) const {
        return {WorldToWindowX(view(), x), WorldToWindowY(view(), y)};
    }
    /// Waits for a running picture to end, repaints, and tells whether it ended.
    bool finishPicture(int timeoutMs = 30000) const {
        QElapsedTimer t;
        t.start();
        while (plot()->pictureRunning() && t.elapsed() < timeoutMs)
            QTest::qWait(10);
        plot()->flushRepaint();
        return !plot()->pictureRunning();
    }
    [[nodiscard]] std::string lastBoxText() const {
        return messages.boxes.empty() ? std::string() : messages.boxes.back().text;
    }
};

/// Counts the pixels of a colour in an image.
inline int CountColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return n;
}

/// Counts the pixels that are not white.
inline int CountInk(const QImage& image) {
    return image.width() * image.height() - CountColour(image, 0xFFFFFF);
}

} // namespace velkora::test
