// SPDX-License-Identifier: MIT
#include "app/status_line.h"

#include <QThread>

namespace velkora {

StatusLine::StatusLine(QObject* parent) : QObject(parent) {}

void StatusLine::ShowStatus(int pane, std::string_view text) {
    // setText indexes the array without a check, so a pane outside 0 to 2 has to stop here.
    if (pane < 0 || pane > 2) return;
    // A pane holds one line of at most 255 characters.
    const QString line =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min<std::size_t>(text.size(), 255)));
    if (QThread::currentThread() == thread()) {
        setText(pane, line);
    } else {
        // The lambda owns a copy of the line, since the caller's `text` may be gone when the event
        // loop runs it. If this object is destroyed first, Qt drops the call.
        QMetaObject::invokeMethod(
            this, [this, pane, line] { setText(pane, line); }, Qt::QueuedConnection);
    }
}

QString StatusLine::text(int pane) const {
    return pane >= 0 && pane <= 2 ? texts_[static_cast<std::size_t>(pane)] : QString();
}

void StatusLine::setText(int pane, const QString& text) {
    texts_[static_cast<std::size_t>(pane)] = text;
    emit paneChanged(pane);
}

} // namespace velkora
