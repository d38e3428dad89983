#include "app/shell_services.h"

#include <QFileDialog>

namespace velkora {

namespace {

// One description/pattern pair, as the program always passes; the chosen path is cut to 255 characters
// as the shell's file-name buffer holds no more.
bool Ask(bool save, QWidget* owner, const QString& title, const QString& description, const QString& pattern,
         const QString& dir, std::string& path) {
    QFileDialog dialog(owner, title, dir, QStringLiteral("%1 (%2)").arg(description, pattern));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const std::string chosen = dialog.selectedFiles().first().toStdString();
    if (chosen.size() > 255) return false;
    path = chosen;
    return true;
}

} // namespace

bool QtFileChooser::AskOpenFileName(QWidget* owner, const QString& title, const QString& description,
                                    const QString& pattern, const QString& dir, std::string& path) {
    return Ask(false, owner, title, description, pattern, dir, path);
}

bool QtFileChooser::AskSaveFileName(QWidget* owner, const QString& title, const QString& description,
                                    const QString& pattern, const QString& dir, std::string& path) {
    return Ask(true, owner, title, description, pattern, dir, path);
}

} // namespace velkora
