// SPDX-License-Identifier: MIT
#include "gui/message_box_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace velkora {

namespace {

// Shows the program's messages as Qt message boxes and returns the user's answer. Show chooses the
// parent window from the owner, converts texts, icon and buttons with the helpers here, waits in
// exec until the box closes, and maps the button back to a MessageResult. Texts must be UTF-8.
QString FromView(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

} // namespace

MessageResult MessageBoxMessages::Show(MessageOwner owner, std::string_view text, std::string_view caption,
                                       MessageIcon icon, MessageButtons buttons) {
    // Stays null for an owner other than the two below, and also when the program has no active
    // window; the box then has no parent.
    QWidget* parent = nullptr;
    if (owner == MessageOwner::MainWindow)
        parent = mainWindow_;
    else if (owner == MessageOwner::FocusWindow)
        parent = QApplication::activeWindow();
    QMessageBox box(ToQt(icon), FromView(caption), FromView(text), ToQt(buttons), parent);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    // Ok arrives here, as does every code other than the three above.
    default:
        return MessageResult::Ok;
    }
}

} // namespace velkora
