// SPDX-License-Identifier: MIT
#include "app/composition.h"

#include <QDir>
#include <memory>

#include "app/color_scale_window.h"
#include "app/main_window.h"
#include "app/plot_window.h"
#include "dialogs/about_box.h"
#include "dialogs/circulation_dialog.h"
#include "dialogs/color_block_size_dialog.h"
#include "dialogs/draw_options_dialog.h"
#include "dialogs/plot_parameters_dialog.h"
#include "dialogs/scale_dialog.h"
#include "dialogs/singularity_edit_dialog.h"
#include "dialogs/singularity_list_dialog.h"
#include "document/flow_change.h"
#include "gui/shell_paths.h"
#include "palette/gui/palette_editor.h"
#include "platform/settings_file.h"

namespace velkora {

// The slots keep a pointer to the window and ask it for its model and view at each opening, so the
// dialogs work on the state of that moment. The window must outlive any call of a slot.
void InstallDialogs(ShellServices& services, MainWindow& window, SwatchColorPicker chooser) {
    MainWindow* w = &window;
    // The pointer is copied here, so services.messages has to be set before this call; these slots
    // do not see a later replacement.
    Messages* messages = services.messages;
    DialogSlots& d = services.dialogs;
    d.scale = [w, messages](QWidget* owner) {
        return RunScaleDialog(owner, w->model().bounds, w->view(), w->plotWindow()->size(), *messages);
    };
    d.plotParameters = [w, messages](QWidget* owner) {
        return RunPlotParametersDialog(owner, w->model(), *messages);
    };
    d.drawOptions = [w](QWidget* owner) { return RunDrawOptionsDialog(owner, w->model().drawOptions); };
    d.colors = [w, chooser](QWidget* owner) {
        return RunColorsDialog(owner, w->model().drawColors, chooser);
    };
    d.brushSize = [w](QWidget* owner) { return RunColorBlockSizeDialog(owner, w->model().colorBlockSize); };
    d.circulationPoints = [w, messages](QWidget* owner) {
        return RunCirculationDialog(owner, w->shell().circulationPointCount, *messages);
    };
    // Copied records outlive one opening of the list, so they can be pasted at the next.
    auto clipboard = std::make_shared<SingularityClipboard>();
    d.singularityList = [w, messages, clipboard](QWidget* owner) {
        // Each edit, addition, cut and paste is its own step in the history.
        return RunSingularityListDialog(
            owner, w->model(), *clipboard, *messages, [w](SingularityListChange c) {
                // Indexed by the value of the change, so the order must match the enumerators of
                // SingularityListChange: value 2 records ListCut. A new enumerator needs an entry
                // here, or the lookup reads past the end.
                static constexpr FlowChange Steps[] = {FlowChange::ListEdit, FlowChange::ListAdd,
                                                       FlowChange::ListCut, FlowChange::ListPaste};
                w->recordChange(Steps[static_cast<int>(c)]);
            });
    };
    d.singularityEdit = [w, messages](QWidget* owner, int editTarget) {
        return RunSingularityEditDialog(owner, w->model(), editTarget, *messages);
    };
    d.about = [](QWidget* owner) { return RunAboutBox(owner); };
}

// The returned slot refers to services and window without owning them; both must outlive it.
// Unlike the slots of InstallDialogs, it reads services.messages and services.files at each
// opening, so a replacement made in between takes effect.
std::function<int(QWidget*)> PaletteEditorSlot(const ShellServices& services, MainWindow& window,
                                               ColorChooser chooseColor) {
    // Shared ownership lets copies of the returned std::function work on the same marks.
    auto marks = std::make_shared<PaletteMarks>();
    return [&services, w = &window, marks, chooseColor = std::move(chooseColor)](QWidget* owner) {
        PaletteEditorServices editor;
        editor.messages = services.messages;
        editor.files = services.files;
        editor.chooseColor = chooseColor;
        editor.settingsFile = SettingsFilePath();
        const QString dist = DistributionDirectory();
        // Without a distribution directory the editor's default palette folder keeps its initial
        // value.
        if (!dist.isEmpty())
            editor.defaultPaletteDir = QDir(dist).filePath(QStringLiteral("PAL")).toStdString();
        // update() only schedules the repaint; the scale is drawn when control returns to the
        // event loop.
        editor.repaintScale = [w] { w->colourScaleWindow()->update(); };
        return RunPaletteEditor(owner, w->palette(), *marks, editor);
    };
}

// The request holds pointers into the window, such as its palette colours, the plot and the plot's
// picture jobs, so it should be used while the window lives and not be stored. The plot window
// must already exist, as its pointer is dereferenced unchecked.
PrintRequest PrintRequestFor(ShellServices& services, MainWindow& window, KeptPrinterSettings& printer) {
    PlotWindow& plot = *window.plotWindow();
    // The values are matched to the members of PrintRequest by position, so a member added or
    // moved there has to be added or moved here as well.
    return PrintRequest{window.model(),
                        window.shell().tools.flowLineKind,
                        &window.palette().colors,
                        plot.visibleImage(),
                        plot.showStagnationPoints,
                        window.escape(),
                        window.statusLine(),
                        services.messages,
                        services.files,
                        &plot,
                        printer,
                        &plot.pictureJobs(),
                        std::nullopt};
}

// The hooks run long after this call returns, so they capture pointers to the caller's objects
// instead of the reference parameters. Like the printer settings, services must stay alive as long
// as printing can be started.
void InstallPrinting(ShellServices& services, MainWindow& window, KeptPrinterSettings& printer) {
    MainWindow* w = &window;
    KeptPrinterSettings* kept = &printer;
    ShellServices* s = &services;
    // The request is built anew for each print, so it carries the flow, the picture and the
    // stagnation marks setting as they are when the command is given.
    window.plotWindow()->printJob = [w, kept, s](PlotWindow&) {
        PrintRequest request = PrintRequestFor(*s, *w, *kept);
        (void)PrintJob(request);
    };
    // Edits the same settings object that the print hook passes on, so a changed set-up applies to
    // the next print.
    services.dialogs.printerSetup = [kept](QWidget* owner) { (void)PrinterSetup(owner, *kept); };
}

} // namespace velkora
