// SPDX-License-Identifier: MIT
#include "app/help_window.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

namespace velkora {

namespace {

/// Pages of the guide are local files; every other scheme belongs to the desktop.
bool StaysInGuide(const QUrl& link) {
    // A link such as "https:" or "mailto:" fails all three tests. followLink resolves a link
    // against the current page first, so "#wing" clicked in a file page already arrives here as a
    // file URL and passes isLocalFile.
    return link.isRelative() || link.isLocalFile() || link.scheme() == QLatin1String("qrc");
}

} // namespace

HelpWindow::HelpWindow(std::function<bool(const QUrl&)> openExternal, QWidget* parent)
    : QMainWindow(parent), openExternal_(std::move(openExternal)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Velkora Help"));
    // The browser exists before the tool bar because the Back, Forward and Contents actions
    // connect straight to its slots. Each widget made here has a Qt parent that deletes it, so the
    // raw pointers need no cleanup.
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links are followed here, so that a web link leaves for the desktop's browser and a guide's link
    // stays in this window.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    setCentralWidget(browser_);

    auto* bar = addToolBar(QStringLiteral("Help"));
    bar->setObjectName(QStringLiteral("HelpBar"));
    bar->setMovable(false);
    QAction* back = bar->addAction(QStringLiteral("Back"), browser_, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    // Back and Forward start disabled, as there is no history yet; the backwardAvailable and
    // forwardAvailable connections below switch them from then on.
    back->setEnabled(false);
    QAction* forward = bar->addAction(QStringLiteral("Forward"), browser_, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    bar->addAction(QStringLiteral("Contents"), browser_, &QTextBrowser::home);
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral("Find: "), bar));
    findField_ = new QLineEdit(bar);
    findField_->setObjectName(QStringLiteral("HelpFind"));
    findField_->setClearButtonEnabled(true);
    findField_->setMaximumWidth(240);
    bar->addWidget(findField_);
    QAction* next = bar->addAction(QStringLiteral("Next"), this, [this] { find(findField_->text()); });
    next->setShortcut(QKeySequence::FindNext);
    QAction* previous =
        bar->addAction(QStringLiteral("Previous"), this, [this] { find(findField_->text(), true); });
    previous->setShortcut(QKeySequence::FindPrevious);
    findStatus_ = new QLabel(bar);
    findStatus_->setObjectName(QStringLiteral("HelpFindStatus"));
    findStatus_->setMinimumWidth(80);
    bar->addWidget(findStatus_);

    auto* findKey = new QAction(this);
    findKey->setShortcut(QKeySequence::Find);
    connect(findKey, &QAction::triggered, this, [this] {
        findField_->setFocus();
        findField_->selectAll();
    });
    // This action sits in no menu or tool bar, so adding it to the window is what makes its
    // shortcut work. The same holds for closeKey.
    addAction(findKey);
    auto* closeKey = new QAction(this);
    closeKey->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(closeKey, &QAction::triggered, this, &QWidget::close);
    addAction(closeKey);

    connect(findField_, &QLineEdit::returnPressed, this, [this] { find(findField_->text()); });
    // Editing the search text removes a "Not found" that belonged to the previous text.
    connect(findField_, &QLineEdit::textChanged, findStatus_, &QLabel::clear);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::showTitle);

    resize(900, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() * 9 / 10;
        // boundedTo takes the smaller value per side: with 1280 x 720 available, room is 1152 x
        // 648 and the window becomes 900 x 648.
        resize(size().boundedTo(room));
    }
}

bool HelpWindow::open(const QUrl& page) {
    const QFileInfo file(page.toLocalFile());
    // These tests come before setSource, so a missing or unreadable file leaves the page on
    // display alone. toLocalFile drops the anchor, so "page.html#wing" is checked as "page.html".
    if (!page.isLocalFile() || !file.isFile() || !file.isReadable()) return false;
    browser_->setSource(page, QTextDocument::HtmlResource);
    return !browser_->toPlainText().isEmpty();
}

bool HelpWindow::find(const QString& text, bool backwards) {
    findStatus_->clear();
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A hit becomes the browser's selection, and the next search starts from there, so repeated
    // calls step through the occurrences.
    if (browser_->find(text, flags)) return true;
    // Once more from the other end of the guide.
    QTextCursor cursor = browser_->textCursor();
    // Moving the cursor drops the selection and puts the second search at the start, or at the end
    // when going backwards. That search covers the whole page, so its failure means the text does
    // not occur.
    cursor.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(cursor);
    if (browser_->find(text, flags)) return true;
    findStatus_->setText(QStringLiteral("Not found"));
    return false;
}

void HelpWindow::followLink(const QUrl& link) {
    const QUrl target = browser_->source().resolved(link);
    if (!StaysInGuide(target)) {
        // Without a handler an outside link does nothing, and the current page stays.
        if (openExternal_) (void)openExternal_(target);
        return;
    }
    browser_->setSource(target);
}

void HelpWindow::showTitle() {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Velkora Help")
                                   : QStringLiteral("Velkora Help - ") + title);
}

bool ShowHelpPage(const QUrl& page, const std::function<bool(const QUrl&)>& openExternal, QWidget* owner) {
    // QPointer turns null when the window is destroyed, whether by closing (WA_DeleteOnClose) or
    // with its owner, and the next call then makes a new one. While the window lives, later calls
    // keep the openExternal and owner of the first.
    static QPointer<HelpWindow> window;
    if (!window) {
        auto* made = new HelpWindow(openExternal, owner);
        made->setWindowFlag(Qt::Window);
        made->setAttribute(Qt::WA_DeleteOnClose);
        if (!made->open(page)) {
            delete made;
            return false;
        }
        // The pointer is stored only after the page has opened, so a failed first call leaves no
        // window behind.
        window = made;
    } else if (!window->open(page)) {
        return false;
    }
    window->show();
    window->raise();
    // raise only changes the stacking order; activateWindow also asks for the keyboard focus,
    // which matters when the window was already open behind another.
    window->activateWindow();
    return true;
}

} // namespace velkora
