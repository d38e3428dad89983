// SPDX-License-Identifier: MIT
#include "app/picture_input_guard.h"

#include <QEvent>
#include <QKeyEvent>

namespace velkora {

namespace {

bool IsUserInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

PictureInputGuard::PictureInputGuard(std::function<bool()> running, KeyStateEscapePoll& escape,
                                     QObject* parent)
    : QObject(parent), running_(std::move(running)), escape_(escape) {}

bool PictureInputGuard::eventFilter(QObject* watched, QEvent* event) {
    // The Escape state follows the key at all times, so that a key already held when a picture starts
    // stops it at its first poll, as the key's state would.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                escape_.keyDown();
            else
                escape_.keyUp();
        }
    }
    if (!running_ || !running_() || !IsUserInput(event->type())) return QObject::eventFilter(watched, event);
    event->accept();
    return true;
}

} // namespace velkora
