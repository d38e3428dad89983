// SPDX-License-Identifier: MIT
#include "app/file_commands.h"

#include <QWidget>

#include "app/plot_window.h"
#include "gui/save_folder.h"
#include "gui/shell_paths.h"
#include "model/workfile.h"
#include "platform/string_table.h"
#include "view/open_flow.h"

namespace velkora {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString FromView(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

const QString WorkfileDescription = QStringLiteral("Velkora File");
const QString WorkfilePattern = QStringLiteral("*.xyb");

} // namespace

// Apart from the callback, everything is held by reference and must outlive this object.
// showUniformFlow may be empty; openWorkfile checks before calling it.
FileCommands::FileCommands(QWidget& window, Document& doc, StatusSink& status, ShellServices& services,
                           PlotWindow& plot, std::function<void()> showUniformFlow)
    : window_(window), doc_(doc), status_(status), services_(services), plot_(plot),
      showUniformFlow_(std::move(showUniformFlow)) {}

void FileCommands::updateTitle() {
    // %s in QString::asprintf expects UTF-8, so the file name has to be kept in that encoding.
    window_.setWindowTitle(QString::asprintf("%s - [%s]", "Velkora", doc_.model.currentFileName.c_str()));
}

// Nothing is touched until offerSave agrees. The name goes back to the "untitled" string, which
// makes the next save() ask for a file name.
bool FileCommands::newFlow() {
    if (!offerSave()) return false;
    ClearSingularities(doc_.model.table);
    plot_.refreshPlot();
    doc_.model.flowModified = 0;
    doc_.model.currentFileName = std::string(LoadString(StringId::Untitled));
    updateTitle();
    return true;
}

bool FileCommands::open() {
    // The question comes first, so that a loaded file never replaces unsaved work unasked.
    if (!offerSave()) return false;
    doc_.shell.fileDialogDir = WorkfileDirectory().toStdString();
    // fileDialogPath goes in as the pattern and holds the chosen path once AskFileName returns
    // true.
    doc_.shell.fileDialogPath = "*.xyb";
    if (!AskFileName(services_, FileDialogKind::Open, &window_, QStringLiteral("Open File..."),
                     WorkfileDescription, WorkfilePattern, QString::fromStdString(doc_.shell.fileDialogDir),
                     doc_.shell.fileDialogPath)) {
        return false;
    }
    return openWorkfile(doc_.shell.fileDialogPath);
}

// Asks no save question itself; open() does that first, and any other caller has to do the same to
// keep unsaved work.
bool FileCommands::openWorkfile(const std::string& path) {
    const bool loaded = WorkfileLoaded(
        OpenFlow(path, doc_.model, doc_.view, plot_.width(), plot_.height(), status_, *services_.messages));
    if (loaded) {
        // The flow now matches its file, so offerSave stays silent until the next edit. A failed
        // load skips this and leaves the flag and the title alone.
        doc_.model.flowModified = 0;
        updateTitle();
        if (showUniformFlow_) showUniformFlow_();
    }
    plot_.refreshPlot();
    return loaded;
}

// Shared by save() and saveAs(). It reports a failure to the user itself but leaves the modified
// flag and the current name to its callers, which change them only on true.
bool FileCommands::write(const std::string& path) {
    std::string error;
    if (WriteWorkfileBinary(path, doc_.model, status_, &error) == 1) return true;
    // A save that did not reach the disk must not pass for one that did.
    services_.messages->Show(MessageOwner::MainWindow, error.empty() ? "The file could not be saved." : error,
                             ProductCaption, MessageIcon::Stop, MessageButtons::Ok);
    return false;
}

bool FileCommands::save() {
    // A flow never loaded or saved has no file yet, and one opened where it cannot be written (a shipped
    // sample of an installed copy) cannot be saved in place: ask for a name as Save As does.
    if (doc_.model.currentFileName == LoadString(StringId::Untitled) ||
        !CanSaveTo(doc_.model.currentFileName))
        return saveAs();
    if (!write(doc_.model.currentFileName)) return false;
    doc_.model.flowModified = 0;
    return true;
}

// The current name changes only after a successful write, so a cancelled dialog or a failed write
// leaves the flow modified and tied to its old file.
bool FileCommands::saveAs() {
    doc_.shell.fileDialogDir =
        SaveDialogFolder(doc_.model.currentFileName, WorkfileDirectory()).toStdString();
    doc_.shell.fileDialogPath = "*.xyb";
    if (!AskFileName(services_, FileDialogKind::Save, &window_, FromView(LoadString(StringId::SaveFileAs)),
                     WorkfileDescription, WorkfilePattern, QString::fromStdString(doc_.shell.fileDialogDir),
                     doc_.shell.fileDialogPath)) {
        return false;
    }
    if (!write(doc_.shell.fileDialogPath)) return false;
    doc_.model.currentFileName = doc_.shell.fileDialogPath;
    doc_.model.flowModified = 0;
    updateTitle();
    return true;
}

// Called before the flow is emptied or replaced; an unmodified flow passes without a question.
bool FileCommands::offerSave() {
    if (!doc_.model.flowModified) return true;
    // The loaded string serves as the format, so it must keep exactly one %s, for the file name.
    const std::string text =
        QString::asprintf(LoadString(StringId::FileChanged).data(), doc_.model.currentFileName.c_str())
            .toStdString();
    switch (services_.messages->Show(MessageOwner::MainWindow, text, ProductCaption, MessageIcon::Question,
                                     MessageButtons::YesNoCancel)) {
    case MessageResult::Yes:
        // Yes is not enough by itself: save() may go on to ask for a name, and cancelling there
        // returns false, which stops the caller as Cancel does.
        return save();
    case MessageResult::No:
        return true;
    // Any answer other than Yes or No counts as Cancel.
    default:
        return false;
    }
}

} // namespace velkora
