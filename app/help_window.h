// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <QUrl>
#include <functional>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;

namespace velkora {

/// \brief The user guide inside the simulator: an HTML browser with the guide's pictures, links between
/// its sections, back and forward, and find. Links that leave the guide's files (the web, mail) go to
/// `openExternal`, the desktop's browser in the program.
class HelpWindow final : public QMainWindow {
    Q_OBJECT
  public:
    explicit HelpWindow(std::function<bool(const QUrl&)> openExternal, QWidget* parent = nullptr);

    /// \brief Shows the local HTML file `page` (an anchor selects a section). False, showing nothing,
    /// when the file does not exist or cannot be read.
    [[nodiscard]] bool open(const QUrl& page);

    /// \brief Moves to the next (or, backwards, the previous) occurrence of `text` after the selection,
    /// wrapping around at the guide's end; false, with "Not found" beside the field, when there is none.
    bool find(const QString& text, bool backwards = false);

    /// \brief The browser, for the tests.
    [[nodiscard]] QTextBrowser* browser() const { return browser_; }

  private:
    void followLink(const QUrl& link);
    void showTitle();

    std::function<bool(const QUrl&)> openExternal_;
    QTextBrowser* browser_ = nullptr;
    QLineEdit* findField_ = nullptr;
    QLabel* findStatus_ = nullptr;
};

/// \brief The program's one help window, made on first use as a window of `owner` (closed with it): shows
/// `page` and raises the window. False when the page cannot be shown; the window is then left as it was.
[[nodiscard]] bool ShowHelpPage(const QUrl& page, const std::function<bool(const QUrl&)>& openExternal,
                                QWidget* owner);

} // namespace velkora
