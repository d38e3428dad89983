// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstddef>
#include <string>

#include "platform/messages.h"

class QWidget;

namespace velkora {

/// \brief The platform's file-open and file-save dialogs, with one description/pattern pair.
class FileChooser {
  public:
    virtual ~FileChooser() = default;
    /// \brief True with the chosen path in `path`; false when cancelled. `path` comes in preset with a
    /// pattern and `dir` is the initial directory. The path may be of any length: AskFileName refuses one
    /// the program cannot keep.
    virtual bool AskOpenFileName(QWidget* owner, const QString& title, const QString& description,
                                 const QString& pattern, const QString& dir, std::string& path) = 0;
    virtual bool AskSaveFileName(QWidget* owner, const QString& title, const QString& description,
                                 const QString& pattern, const QString& dir, std::string& path) = 0;
};

/// \brief The longest path the program keeps for a file (its file-name buffers hold 255 characters).
inline constexpr std::size_t MaxFilePathLength = 255;

enum class FileDialogKind { Open, Save };

/// \brief Runs the file-open or file-save dialog of `services` and refuses a chosen path longer than
/// MaxFilePathLength with an error box that names the limit, as if the dialog had been cancelled. True with
/// the chosen path in `path`; otherwise `path` is as it came in.
[[nodiscard]] bool AskFileName(FileChooser* files, Messages* messages, MessageOwner messageOwner,
                               FileDialogKind kind, QWidget* owner, const QString& title,
                               const QString& description, const QString& pattern, const QString& dir,
                               std::string& path);
/// \brief File dialogs shown with QFileDialog, opened large enough to show the size and date columns.
class QtFileChooser final : public FileChooser {
  public:
    bool AskOpenFileName(QWidget* owner, const QString& title, const QString& description,
                         const QString& pattern, const QString& dir, std::string& path) override;
    bool AskSaveFileName(QWidget* owner, const QString& title, const QString& description,
                         const QString& pattern, const QString& dir, std::string& path) override;
};

} // namespace velkora
