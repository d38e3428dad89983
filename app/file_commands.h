// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "app/shell_services.h"
#include "document/document.h"
#include "platform/status_sink.h"

class QWidget;

namespace velkora {

class PlotWindow;

/// \brief The main window's file commands: New and Reset Data, Open, Save and Save As, and the save
/// question asked before a modified flow would be lost.
class FileCommands {
  public:
    /// \brief `window` owns the dialogs and carries the title; `showUniformFlow` puts a loaded uniform flow
    /// into the angle and speed boxes.
    FileCommands(QWidget& window, Document& doc, StatusSink& status, ShellServices& services,
                 PlotWindow& plot, std::function<void()> showUniformFlow);

    /// \brief New and Reset Data: the save question, then an empty table, "untitled" and a refreshed plot;
    /// the uniform flow, the view and every other value stay. A cancelled question changes nothing. True
    /// when the flow was emptied.
    bool newFlow();
    /// \brief Open: the save question, the file-open dialog, then openWorkfile. Cancelling either changes
    /// nothing and does not refresh the plot. True when a workfile was loaded.
    bool open();
    /// \brief Reads a workfile into the flow (OpenFlow) and refreshes the plot, whether or not it loaded.
    /// True when it loaded.
    bool openWorkfile(const std::string& path);
    /// \brief Save: writes the current file; a flow never loaded or saved, or one whose file cannot be
    /// written where it is, asks for a name as Save As does. True when the flow reached the disk.
    bool save();
    /// \brief Save As: the file-save dialog, opened in the current file's folder (else the workfile folder,
    /// else the user's documents when neither takes files), then the write; the chosen path becomes the
    /// current file.
    bool saveAs();
    /// \brief When the flow is modified, asks "\"%s\" has been changed. Save file before closing ?" with
    /// Yes, No and Cancel and saves on Yes. True when the caller may go on: No, or Yes and the flow was
    /// saved; false on Cancel or when the save did not happen, so that unsaved work is never dropped.
    [[nodiscard]] bool offerSave();
    /// \brief The title "Velkora - [<current file name>]".
    void updateTitle();

  private:
    bool write(const std::string& path);

    QWidget& window_;
    Document& doc_;
    StatusSink& status_;
    ShellServices& services_;
    PlotWindow& plot_;
    std::function<void()> showUniformFlow_;
};

} // namespace velkora
