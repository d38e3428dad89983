// SPDX-License-Identifier: MIT
#include "gui/file_chooser.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace velkora {

namespace {

// One description/pattern pair, as the program always passes.
bool Ask(bool save, QWidget* owner, const QString& title, const QString& description, const QString& pattern,
         const QString& dir, std::string& path) {
    // The filter reads like "Pictures (*.bmp)": QFileDialog takes the pattern from the brackets
    // and shows the whole text.
    QFileDialog dialog(owner, title, dir, QStringLiteral("%1 (%2)").arg(description, pattern));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening needs an existing one.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // With this option off, the dialog asks before an existing file is chosen for saving.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // Qt's own dialog opens small, with its size, type and date columns cut short ("136...tes"): open it
    // larger, let those columns take the width of their texts and the name column the rest.
    QSize size(900, 540);
    // Width and height are limited separately: 800 by 1000 available pixels give a dialog of 800
    // by 540. Without a screen the full size stays.
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    dialog.resize(size);
    // The column setup applies only if the dialog has a tree view among its children; findChild
    // gives null otherwise, as can happen with a native dialog.
    if (auto* details = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = details->header();
        // Otherwise the last column would also stretch and compete with the name column for the
        // spare width.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    // toStdString gives UTF-8, so the size that AskFileName checks is in bytes, and a letter
    // outside ASCII counts more than once.
    path = dialog.selectedFiles().first().toStdString();
    return true;
}

} // namespace

bool AskFileName(FileChooser* files, Messages* messages, MessageOwner messageOwner, FileDialogKind kind,
                 QWidget* owner, const QString& title, const QString& description, const QString& pattern,
                 const QString& dir, std::string& path) {
    // Without a chooser the call ends like a cancelled dialog.
    if (!files) return false;
    // The dialog writes to a copy, so `path` keeps its value after a cancel or a refusal, even if
    // a chooser changes its argument and then returns false.
    std::string chosen = path;
    const bool ok = kind == FileDialogKind::Open
                        ? files->AskOpenFileName(owner, title, description, pattern, dir, chosen)
                        : files->AskSaveFileName(owner, title, description, pattern, dir, chosen);
    if (!ok) return false;
    // A path of exactly 255 is kept; 256 is refused.
    if (chosen.size() > MaxFilePathLength) {
        // Refused aloud: a path cut short would name another file.
        if (messages) {
            const std::string text = "The path of the chosen file is longer than " +
                                     std::to_string(MaxFilePathLength) + " characters:\n" + chosen;
            messages->Show(messageOwner, text, ProductCaption, MessageIcon::Stop, MessageButtons::Ok);
        }
        // The refusal holds even when there is no `messages` to show it, and the caller sees the
        // same false as for a cancel.
        return false;
    }
    path = std::move(chosen);
    return true;
}

bool QtFileChooser::AskOpenFileName(QWidget* owner, const QString& title, const QString& description,
                                    const QString& pattern, const QString& dir, std::string& path) {
    return Ask(false, owner, title, description, pattern, dir, path);
}

bool QtFileChooser::AskSaveFileName(QWidget* owner, const QString& title, const QString& description,
                                    const QString& pattern, const QString& dir, std::string& path) {
    return Ask(true, owner, title, description, pattern, dir, path);
}

} // namespace velkora
