// SPDX-License-Identifier: MIT
#include "app/main_window.h"
#include "model/angles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <cmath>

#include "app/color_scale_window.h"
#include "app/command_ids.h"
#include "app/file_commands.h"
#include "app/main_client.h"
#include "app/menu_resource.h"
#include "app/picture_export.h"
#include "app/picture_input_guard.h"
#include "app/plot_window.h"
#include "gui/edit_box_number.h"
#include "gui/face_button.h"
#include "gui/save_folder.h"
#include "gui/shell_paths.h"
#include "palette/palette_file.h"
#include "platform/options_file.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "undo/flow_history.h"

namespace velkora {

namespace {

// Ties the menus, keys, buttons and edit boxes to one table of handlers that act on the shared
// document doc_. Most input arrives at command(), which refuses it while a picture is running and
// otherwise looks up the handler; icon clicks take their own path with the same refusal. Handlers
// change doc_ first, then bring menu marks, captions and plot into line with it, and report
// undoable changes through recordChange. When New, Open or a fit of the start view replaces the
// state as a whole, startHistory is called instead. Until the user's first press or command, or
// until the window has reached its maximized size, each resize fits the start view again.
QString FromView(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A box's position here is also its index in boxes_ and boxTexts_; buildClient fills both in this
// order.
constexpr int BoxIds[3] = {cmd::IntensityBox, cmd::AngleBox, cmd::SpeedBox};

} // namespace

MainWindow::MainWindow(ShellServices& services, QWidget* parent) : QMainWindow(parent), services_(services) {
    setWindowTitle(QStringLiteral("Velkora"));
    // The order of these steps matters: checkKindMenu and the option setters below need the menu's
    // actions, and FileCommands takes a reference to the plot window that buildClient makes.
    buildMenu();
    buildClient();
    buildCommandTable();
    checkKindMenu(cmd::KindSource);
    files_ = std::make_unique<FileCommands>(*this, doc_, status_, services_, *plot_,
                                            [this] { showUniformFlowInBoxes(); });
    setUpHistory();
    // The start values are the model's defaults, set with the model above.
    LoadDefaultPalette(doc_.palette, SettingsFilePath(), DistributionDirectory().toStdString(),
                       *services_.messages);
    status_.ShowStatus(2, StringId::ProductNotice);
    // Options beyond the settings file's paths live in the program's own file beside it.
    setStagnationPoints(ReadOption(SettingsFilePath(), "OPTIONS", "stagnationPoints", "0") == "1", false);
    // Only the exact text "1" turns an option on; a missing entry reads as "0". The false keeps
    // the value just read from being written back.
    setLiveRedraw(ReadOption(SettingsFilePath(), "OPTIONS", "liveRedraw", "0") == "1", false);
    files_->updateTitle();
    boxes_[0]->setFocus();
    boxes_[0]->selectAll();
    // This filter sees events for objects of the whole application, other windows included, so
    // eventFilter has to check which object each one belongs to.
    qApp->installEventFilter(this);
    // Installed last, so it sees every event first: while a picture runs only Escape gets through.
    inputGuard_ = new PictureInputGuard([this] { return plot_->pictureRunning(); }, escape_, this);
    qApp->installEventFilter(inputGuard_);
}

MainWindow::~MainWindow() {
    // The filters go first: the guard's callback asks plot_, which is deleted below, and deleting
    // widgets can still send events.
    qApp->removeEventFilter(inputGuard_);
    qApp->removeEventFilter(this);
    // The plot window (inside the client) refers to the model, the status line and the Escape state that
    // are members here: it goes first, stopping a running picture on its way out.
    delete takeCentralWidget();
}

QLineEdit* MainWindow::editBox(int id) const {
    for (int i = 0; i < 3; ++i) {
        if (BoxIds[i] == id) return boxes_[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

FaceButton* MainWindow::button(int id) const {
    // Ids 601 to 607 map to indices 0 to 6, so 604 gives index 3; other ids give null.
    return id >= 601 && id <= 607 ? buttons_[static_cast<std::size_t>(id - 601)] : nullptr;
}

void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    // The Help popup sits at the right end of the bar.
    auto* helpBar = new QMenuBar(bar);
    const auto popups = VelkoraMenu();
    for (std::size_t i = 0; i < popups.size(); ++i) {
        const MenuPopupSpec& popup = popups[i];
        const bool help = i + 1 == popups.size();
        QMenu* menu = (help ? helpBar : bar)->addMenu(FromView(popup.title));
        for (const MenuItemSpec& item : popup.items) {
            // Command number 0 stands for a separator, which gets no entry in actions_.
            if (item.command == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(FromView(item.text));
            a->setData(item.command);
            a->setEnabled(!item.grayed);
            // An item is made checkable only while it is checked, the same rule that setChecked
            // keeps later.
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
            // The id is copied because the connected lambda runs long after this loop's item
            // reference is gone.
            const int id = item.command;
            connect(a, &QAction::triggered, this, [this, id] { command(id); });
            actions_.insert(id, a);
        }
    }
    bar->setCornerWidget(helpBar, Qt::TopRightCorner);
}

void MainWindow::buildClient() {
    client_ = new MainClient(doc_.shell.tools, status_, this);
    setCentralWidget(client_);
    connect(client_, &MainClient::stripClicked, this, &MainWindow::clickIconStrip);

    plot_ = new PlotWindow(doc_, status_, escape_, services_, client_);
    plot_->setObjectName(QStringLiteral("plot"));
    scale_ = new ColorScaleWindow(doc_.palette.colors, client_);
    // The plot window gets a pointer to the document's palette, not a copy, so colours loaded or
    // edited later are seen there without passing them on.
    plot_->palette = &doc_.palette.colors;
    connect(plot_, &PlotWindow::scaleRangeChanged, scale_, &ColorScaleWindow::setScaleRange);

    const QFont font = StripWidgetFont();
    const char* startTexts[3] = {"-1.00", "0.00", "0.00"};
    const int boxX[3] = {50, 102, 158};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(QString::fromLatin1(startTexts[i]), client_);
        box->setObjectName(QStringLiteral("box%1").arg(BoxIds[i]));
        box->setFont(font);
        box->setGeometry(boxX[i], 2, 35, 18);
        box->setTextMargins(0, 0, 0, 0);
        box->setStyleSheet(
            QStringLiteral("QLineEdit { border: 1px solid #5a5a5a; background: white; padding: 0 1px; "
                           "selection-background-color: #1d3f73; }"));
        const int id = BoxIds[i];
        // textChanged also fires for setText, so settingBoxText_ tells the program's own text from
        // typing. The start text was set before this connection and therefore runs no command.
        connect(box, &QLineEdit::textChanged, this, [this, id] {
            if (!settingBoxText_) command(id);
        });
        // With Live Redraw a new speed or angle shows on Enter; the box has read it already, key by key.
        if (id != cmd::IntensityBox)
            connect(box, &QLineEdit::returnPressed, this, [this] { plot_->redrawLive(); });
        box->installEventFilter(this);
        boxes_[static_cast<std::size_t>(i)] = box;
        // boxTexts_ holds the last accepted text of each box, which readBox puts back when an
        // entry is refused.
        boxTexts_[static_cast<std::size_t>(i)] = box->text();
    }
    const char* buttonTexts[7] = {"", "", "", "Palette...", "Go", "Refresh", "Color"};
    const char* buttonTips[7] = {"Open", "Save", "Print", "Palette", "Go", "Refresh", "Colors"};
    for (int k = 0; k < 7; ++k) {
        auto* b = new FaceButton(cmd::OpenButton + k, QString::fromLatin1(buttonTexts[k]), client_);
        // The buttons are 24 pixels wide with gaps of 4: button 4 starts at x = 114, and the last
        // one ends at 194, left of the frame at 200.
        b->setGeometry(2 + 28 * k, 24, 24, 24);
        b->setToolTip(QString::fromLatin1(buttonTips[k]));
        const int id = cmd::OpenButton + k;
        connect(b, &QAbstractButton::clicked, this, [this, id] { command(id); });
        buttons_[static_cast<std::size_t>(k)] = b;
    }
    auto caption = [&](const QString& text, QRect geometry) {
        auto* label = new QLabel(text, client_);
        label->setFont(font);
        label->setGeometry(geometry);
        label->setContentsMargins(2, 0, 0, 0);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    // The captions sit where the layout puts them; the longest texts ("Stream Lines Psi constant...") need
    // the rest of their group frame, so each box reaches to its frame's inner edge.
    kindCaption_ = caption(FromView(doc_.shell.tools.kindCaption), QRect(204, 6, 78, 14));
    flowCaption_ = caption(FromView(doc_.shell.tools.flowCaption), QRect(290, 6, 156, 14));
    modeCaption_ = caption(FromView(doc_.shell.tools.modeCaption), QRect(454, 6, 182, 14));
    positionReadout_ = caption(QString(), QRect(5, 0, 112, 14));
    positionReadout_->setStyleSheet(QStringLiteral("background: rgb(200,200,200);"));
    connect(plot_, &PlotWindow::positionChanged, positionReadout_, &QLabel::setText);
    // eventFilter watches the client's resize events and answers them with layoutClient.
    client_->installEventFilter(this);
}

void MainWindow::layoutClient() {
    const int W = client_->width(), H = client_->height();
    // The view is not refitted: the plot keeps the scales of the last FitView.
    plot_->setGeometry(0, 54, std::max(W - 40, 1), std::max(H - 74, 1));
    // The 74 is the 54 pixels above the plot plus the 20 of the status line: with H = 600 plot and
    // scale are 526 high and end at 580. The lower limit of 1 keeps the sizes positive in a tiny
    // window.
    scale_->setGeometry(W - 40, 54, 40, std::max(H - 74, 1));
    positionReadout_->setGeometry(5, H - 17, 112, 14);
    // This must follow the plot's setGeometry, because the fit uses the plot's new width and
    // height.
    followStartFit();
}

QRect MainWindow::DefaultGeometry(const QRect& available) {
    // Two thirds of the available area per side: 1920 x 1080 gives a window of 1280 x 720, centred
    // in that area.
    const QSize size(available.width() * 2 / 3, available.height() * 2 / 3);
    QRect r(QPoint(0, 0), size);
    r.moveCenter(available.center());
    return r;
}

void MainWindow::showMaximizedFromDefaultSize() {
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(DefaultGeometry(s->availableGeometry()));
    // The flag is set before showMaximized so that the resizes it causes already fit the view
    // again.
    startFitPending_ = true;
    showMaximized();
}

void MainWindow::fitStartView() {
    // The start view spans -15 to 15 by -10 to 10 and is fitted to the plot's present size, so the
    // plot must have been laid out before. The history starts only after the fit.
    FitView(doc_.view, doc_.model.bounds, plot_->width(), plot_->height(), -15.0, -10.0, 15.0, 10.0);
    plot_->invalidate(true);
    startHistory();
}

void MainWindow::followStartFit() {
    if (!startFitPending_) return;
    // The bounds of the start view, or of the workfile named on the command line, fitted anew.
    const ViewBounds b = doc_.model.bounds;
    FitView(doc_.view, doc_.model.bounds, plot_->width(), plot_->height(), b.xmin, b.ymin, b.xmax, b.ymax);
    plot_->invalidate(true);
    startHistory();
    // Maximized at last: from now on a resize keeps the scales, as always.
    const QScreen* s = screen();
    // A window can report itself maximized before it has its final size. The flag is therefore
    // cleared only once the frame matches the screen's available area; until then the next resize
    // fits again.
    if (isMaximized() && s && frameGeometry().size() == s->availableGeometry().size())
        startFitPending_ = false;
}

// ------------------------------------------------------------------------------------------ dispatch

void MainWindow::buildCommandTable() {
    // Each command of the menus, accelerators and buttons, and what it does; a number without an entry
    // (Cut, Paste, Keyboard) has no action.
    const auto add = [this](std::initializer_list<int> ids, std::function<void(int)> handler) {
        // Several ids can share one handler, which receives the id that was used; the kind and
        // edit box handlers depend on that argument.
        for (const int id : ids)
            commands_[id] = handler;
    };
    add({cmd::New}, [this](int) {
        // The history restarts only when newFlow reports success; after a false the old steps
        // remain.
        if (files_->newFlow()) startHistory();
    });
    add({cmd::ResetData}, [this](int) {
        // Unlike New, emptying the table is a step that can be taken back; the empty flow is "untitled"
        // and unmodified, as after New.
        if (files_->newFlow()) {
            recordChange(FlowChange::ResetData);
            history_->markSaved();
        }
    });
    add({cmd::Open, cmd::OpenButton}, [this](int) {
        if (files_->open()) startHistory();
    });
    add({cmd::Save, cmd::SaveButton}, [this](int) {
        // The saved mark moves only after a successful save.
        if (files_->save()) history_->markSaved();
    });
    add({cmd::SaveAs}, [this](int) {
        if (files_->saveAs()) history_->markSaved();
    });
    add({cmd::Undo}, [this](int) { history_->undo(); });
    add({cmd::Redo}, [this](int) { history_->redo(); });
    add({cmd::ExportPicture}, [this](int) { exportPicture(); });
    // The menu item and the button have different ids, but the plot window is always handed
    // cmd::Print.
    add({cmd::Print, cmd::PrintButton}, [this](int) { plot_->command(cmd::Print); });
    add({cmd::PrinterSetup}, [this](int) { runPrinterSetup(); });
    add({cmd::Exit}, [this](int) { close(); });
    add({cmd::Copy}, [this](int) { plot_->command(cmd::Copy); });
    add({cmd::RefreshScreen, cmd::RefreshButton}, [this](int) { refresh(); });
    add({cmd::KindSource, cmd::KindVortex, cmd::KindDipole}, [this](int id) {
        // checkKindMenu stores the new kind in the model, and showToolState reads it from there,
        // so the order matters.
        checkKindMenu(id);
        showToolState();
    });
    add({cmd::SingularityList}, [this](int) { runSingularityList(); });
    add({cmd::Go, cmd::GoButton}, [this](int) { goCommand(); });
    add({cmd::ParticleEmission}, [this](int) { setToolMode(ParticleEmissionTool); });
    add({cmd::FlowSquares}, [this](int) { setToolMode(FlowSquaresTool); });
    add({cmd::Scale}, [this](int) { runScaleDialog(); });
    add({cmd::PlotParameters}, [this](int) { runPlotParametersDialog(); });
    add({cmd::DrawOptions}, [this](int) { runDrawOptionsDialog(); });
    add({cmd::AxisOn}, [this](int) { toggleAxis(); });
    add({cmd::StagnationPoints}, [this](int) { setStagnationPoints(!plot_->showStagnationPoints, true); });
    add({cmd::LiveRedraw}, [this](int) { setLiveRedraw(!plot_->liveRedraw, true); });
    add({cmd::ZoomIn}, [this](int) { zoomAboutCentre(1); });
    add({cmd::ZoomOut}, [this](int) { zoomAboutCentre(-1); });
    add({cmd::ResetView}, [this](int) { goHome(); });
    add({cmd::Colors, cmd::ColorsButton}, [this](int) { runColorsDialog(); });
    add({cmd::Palette, cmd::PaletteButton}, [this](int) { runPaletteEditor(); });
    add({cmd::FocusIntensity}, [this](int) { focusBox(cmd::IntensityBox); });
    add({cmd::FocusAngle}, [this](int) { focusBox(cmd::AngleBox); });
    add({cmd::FocusSpeed}, [this](int) { focusBox(cmd::SpeedBox); });
    add({cmd::InsertMode}, [this](int) { setToolMode(InsertTool); });
    add({cmd::MoveMode}, [this](int) { setToolMode(MoveTool); });
    add({cmd::DeleteMode}, [this](int) { setToolMode(DeleteTool); });
    add({cmd::CirculationMode}, [this](int) { setToolMode(CirculationTool); });
    add({cmd::GraphMode}, [this](int) { setToolMode(GraphTool); });
    add({cmd::BrushSize}, [this](int) { runBrushSizeDialog(); });
    add({cmd::Rectangular}, [this](int) { setContourShape(RectangularContour); });
    add({cmd::Elliptical}, [this](int) { setContourShape(EllipticalContour); });
    add({cmd::CirculationPoints}, [this](int) { runCirculationPointsDialog(); });
    add({cmd::HelpIndex}, [this](int) { showHelp(); });
    add({cmd::About}, [this](int) { showAbout(); });
    add({cmd::IntensityBox, cmd::AngleBox, cmd::SpeedBox}, [this](int id) { readBox(id); });
    for (int id = cmd::FlowLinesFirst; id <= cmd::FlowLinesLast; ++id)
        add({id}, [this](int kind) { setFlowLineKind(kind); });
}

void MainWindow::command(int id) {
    // A picture keeps the user interface processing events while it runs, so commands can arrive
    // in the middle of one; they are dropped here, not queued.
    if (plot_->pictureRunning()) return;
    startFitPending_ = false; // the view the command finds is the user's now
    // An id without a handler is ignored.
    if (const auto handler = commands_.find(id); handler != commands_.end()) handler->second(id);
}

// ------------------------------------------------------------------------------------------ file

void MainWindow::openWorkfile(const std::string& path) {
    if (files_->openWorkfile(path)) startHistory();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The order is deliberate: a running picture blocks closing without any question, then the
    // offer to save may cancel, and only then comes the quit question. The Exit command takes the
    // same path through close().
    if (plot_->pictureRunning()) {
        event->ignore();
        return;
    }
    if (!files_->offerSave()) {
        event->ignore();
        return;
    }
    if (services_.messages->Show(MessageOwner::MainWindow, "Are you sure you want to Quit ?", ProductCaption,
                                 MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes) {
        event->accept();
    } else {
        event->ignore();
    }
}

// ------------------------------------------------------------------------------------------ run, options

void MainWindow::refresh() {
    plot_->refreshPlot();
}

void MainWindow::goCommand() {
    if (IsFlowEmpty(doc_.model)) {
        services_.messages->Show(MessageOwner::MainWindow, LoadString(StringId::NothingToDo), ProductCaption,
                                 MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    plot_->clearRetainedValid();
    plot_->command(cmd::Go);
}

void MainWindow::toggleAxis() {
    // Only 0 and 1 are swapped; another value of axisOn stays as it is and shows no check mark.
    if (doc_.model.axisOn == 0)
        doc_.model.axisOn = 1;
    else if (doc_.model.axisOn == 1)
        doc_.model.axisOn = 0;
    setChecked(cmd::AxisOn, doc_.model.axisOn == 1);
    plot_->invalidate(false);
}

void MainWindow::exportPicture() {
    std::string path;
    if (!AskFileName(services_, FileDialogKind::Save, this, QStringLiteral("Export Picture..."),
                     QStringLiteral("Pictures"), QStringLiteral("*.png *.svg"),
                     SaveDialogFolder(doc_.model.currentFileName, WorkfileDirectory()), path))
        return;
    // A name with none of these four endings gets ".png" added: "flow" becomes "flow.png", and
    // "flow.jpg" becomes "flow.jpg.png".
    if (!path.ends_with(".png") && !path.ends_with(".svg") && !path.ends_with(".PNG") &&
        !path.ends_with(".SVG"))
        path += ".png";
    plot_->flushRepaint();
    // This holds a pointer to the plot's own image, not a copy, so it is valid only for the
    // immediate export below.
    const ShownPicture shown{&plot_->visibleImage(), plot_->deviceSize(), doc_.shell.tools.flowLineKind,
                             plot_->retainedValid(), plot_->showStagnationPoints};
    if (!ExportPicture(path, shown, doc_.model, doc_.view, doc_.palette.colors))
        services_.messages->Show(MessageOwner::MainWindow, "Cannot write " + path, ProductCaption,
                                 MessageIcon::Stop, MessageButtons::Ok);
}

void MainWindow::setStagnationPoints(bool on, bool remember) {
    plot_->showStagnationPoints = on;
    setChecked(cmd::StagnationPoints, on);
    // The result of the write is ignored: if the option cannot be stored, the switch still holds
    // for this session.
    if (remember) (void)WriteOption(SettingsFilePath(), "OPTIONS", "stagnationPoints", on ? "1" : "0");
    plot_->invalidate(false);
}

void MainWindow::setLiveRedraw(bool on, bool remember) {
    plot_->liveRedraw = on;
    setChecked(cmd::LiveRedraw, on);
    if (remember) (void)WriteOption(SettingsFilePath(), "OPTIONS", "liveRedraw", on ? "1" : "0");
}

void MainWindow::focusBox(int id) {
    // The id must be one of the three edit boxes; for others editBox returns null, which is not
    // checked for here.
    QLineEdit* box = editBox(id);
    box->setFocus(Qt::ShortcutFocusReason);
    box->selectAll();
}

void MainWindow::setToolMode(int mode) {
    // The mode is stored before the two calls, since both work from the tool state and not from an
    // argument.
    doc_.shell.tools.toolMode = static_cast<std::int16_t>(mode);
    showToolState();
    checkToolMenu();
}

void MainWindow::setFlowLineKind(int command) {
    for (int c = cmd::FlowLinesFirst; c <= cmd::FlowLinesLast; ++c)
        setChecked(c, false);
    // Qt flips a checked item's mark when it is clicked, so choosing the current kind again would
    // clear it; setting the mark explicitly puts it back.
    setChecked(command, true);
    // The kinds count from 1: the command FlowLinesFirst gives kind 1, the next one kind 2.
    // checkToolMenu reverses this sum.
    doc_.shell.tools.flowLineKind = static_cast<FlowLineKind>(command - cmd::FlowLinesFirst + 1);
    showToolState();
}

void MainWindow::setContourShape(int shape) {
    setChecked(cmd::Rectangular, shape == RectangularContour);
    setChecked(cmd::Elliptical, shape == EllipticalContour);
    doc_.shell.contourShape = static_cast<std::int16_t>(shape);
}

void MainWindow::readBox(int id) {
    QLineEdit* box = editBox(id);
    const int i = boxIndex(box);
    if (i < 0) return;
    double value = EditBoxNumber(box->text().toStdString());
    // The box shows degrees and the model keeps radians: "90" is stored as about 1.5708.
    if (id == cmd::AngleBox) value = DegreesToRadians(value);
    if (!std::isfinite(value)) {
        // An infinite speed or intensity makes every picture meaningless: the model keeps its value and
        // the box shows the text that gave it.
        setBoxText(box, boxTexts_[static_cast<std::size_t>(i)]);
        return;
    }
    switch (id) {
    case cmd::IntensityBox:
        doc_.model.currentIntensity = value;
        break;
    case cmd::AngleBox:
        doc_.model.uniform.angle = value;
        break;
    case cmd::SpeedBox:
        doc_.model.uniform.speed = value;
        break;
    default:
        return;
    }
    // The text is remembered only once the model has taken its value, so a refused entry falls
    // back to the last good one.
    boxTexts_[static_cast<std::size_t>(i)] = box->text();
    // A new intensity goes into the model without being recorded as a change; angle and speed are
    // recorded.
    if (id != cmd::IntensityBox)
        recordChange(id == cmd::AngleBox ? FlowChange::UniformAngle : FlowChange::UniformSpeed);
}

// Takes a plain QObject so that eventFilter can ask about whatever it is watching; -1 means the
// object is not one of the three boxes.
int MainWindow::boxIndex(const QObject* object) const {
    for (int i = 0; i < 3; ++i) {
        if (object == boxes_[static_cast<std::size_t>(i)]) return i;
    }
    return -1;
}

void MainWindow::setBoxText(QLineEdit* box, const QString& text) {
    // The program's own text is not a user's entry: reading it back would round the loaded value.
    settingBoxText_ = true;
    // setText emits textChanged before it returns, so the flag is needed only around this call. It
    // also clears the box's modified state, which keeps eventFilter from reading the text on a
    // focus change.
    box->setText(text);
    settingBoxText_ = false;
    if (const int i = boxIndex(box); i >= 0) boxTexts_[static_cast<std::size_t>(i)] = text;
}

void MainWindow::showUniformFlowInBoxes() {
    const double degrees =
        static_cast<double>(static_cast<long double>(doc_.model.uniform.angle) * 180.0L / PiExtended);
    // The inverse of the conversion in readBox: an angle of pi/2 shows as "90.00". The text is
    // rounded to two decimals while the model keeps its full value.
    setBoxText(editBox(cmd::AngleBox), QString::asprintf("%.2lf", degrees));
    setBoxText(editBox(cmd::SpeedBox), QString::asprintf("%.2lf", doc_.model.uniform.speed));
}

// ------------------------------------------------------------------------------------------ help, dialogs

void MainWindow::showHelp() {
    const QString file = QDir(HelpDirectory()).filePath(QStringLiteral("velkora.html"));
    // The tests run from left to right, so openUrl is called only when the file exists and the
    // function is set. All three failures lead to the same message.
    if (!QFileInfo::exists(file) || !services_.openUrl || !services_.openUrl(QUrl::fromLocalFile(file))) {
        const std::string text = "The user guide " + file.toStdString() + " cannot be opened.";
        services_.messages->Show(MessageOwner::MainWindow, text, ProductCaption, MessageIcon::Stop,
                                 MessageButtons::Ok);
    }
}

void MainWindow::showAbout() {
    // Only one About box is ever open.
    if (aboutOpen_) return;
    // The flag is set before the dialog runs because the dialog processes events itself, so a
    // second About command could arrive before runDialog returns.
    aboutOpen_ = true;
    (void)runDialog(services_.dialogs.about);
    aboutOpen_ = false;
}

int MainWindow::runDialog(const std::function<int(QWidget*)>& dialog) {
    // A dialog that is not provided counts as result 0, which callers that test the result treat
    // as no reason to redraw.
    return dialog ? dialog(this) : 0;
}

void MainWindow::runSingularityList() {
    (void)runDialog(services_.dialogs.singularityList);
    // The change is reported whatever the dialog returned, since its result is not looked at here.
    recordChange(FlowChange::SingularityList);
    command(cmd::RefreshButton);
}

void MainWindow::runScaleDialog() {
    // The dialog fits the view on every OK, also on one it refuses to close on.
    const int result = runDialog(services_.dialogs.scale);
    // Reported before the result is tested, because the view may have been fitted even when the
    // dialog ends with 0. The result decides only whether to redraw.
    recordChange(FlowChange::Scale);
    if (result != 0) command(cmd::RefreshButton);
}

void MainWindow::runPlotParametersDialog() {
    const int result = runDialog(services_.dialogs.plotParameters);
    recordChange(FlowChange::PlotParameters);
    if (result != 0) plot_->refreshPlot();
}

void MainWindow::runDrawOptionsDialog() {
    (void)runDialog(services_.dialogs.drawOptions);
    recordChange(FlowChange::DrawOptions);
}

void MainWindow::runColorsDialog() {
    (void)runDialog(services_.dialogs.colors);
    recordChange(FlowChange::Colors);
}

void MainWindow::runPaletteEditor() {
    (void)runDialog(services_.dialogs.palette);
}

void MainWindow::runBrushSizeDialog() {
    (void)runDialog(services_.dialogs.brushSize);
    recordChange(FlowChange::ColorBlockSize);
}

void MainWindow::runCirculationPointsDialog() {
    (void)runDialog(services_.dialogs.circulationPoints);
    recordChange(FlowChange::CirculationPoints);
}

void MainWindow::runPrinterSetup() {
    if (services_.dialogs.printerSetup) services_.dialogs.printerSetup(this);
}

// ------------------------------------------------------------------------------------------ tool modes

void MainWindow::setChecked(int command, bool on) {
    // A command without a menu item yields null here and is skipped, so callers may pass ids that
    // the menu does not contain.
    if (QAction* a = actions_.value(command)) {
        // Only a checked item shows its check column, as a plain menu item has none.
        a->setCheckable(on);
        a->setChecked(on);
    }
}

void MainWindow::showToolState() {
    // UpdateToolState has to run first, as the captions below are read from the state it is given
    // to update.
    UpdateToolState(doc_.shell.tools, doc_.model.currentKind);
    modeCaption_->setText(FromView(doc_.shell.tools.modeCaption));
    flowCaption_->setText(FromView(doc_.shell.tools.flowCaption));
    kindCaption_->setText(FromView(doc_.shell.tools.kindCaption));
    // The client reads the pressed state of the icons when it paints, so the area with the icon
    // cells must be marked for repainting.
    client_->update(QRect(200, 20, 440, 28));
}

void MainWindow::checkToolMenu() {
    for (int c = cmd::FlowLinesFirst; c <= cmd::FlowLinesLast; ++c)
        setChecked(c, false);
    // The marks are derived from the document and not from the command that ran, so they also come
    // out right after a click on the icon strip. Kind 1 ticks FlowLinesFirst.
    setChecked(cmd::FlowLinesFirst - 1 + static_cast<int>(doc_.shell.tools.flowLineKind), true);
    // The loops clear whole ranges of ids, so the commands of a group must keep consecutive
    // numbers.
    for (int c = cmd::InsertMode; c <= cmd::GraphMode; ++c)
        setChecked(c, false);
    for (int c = cmd::ParticleEmission; c <= cmd::FlowSquares; ++c)
        setChecked(c, false);
    // A tool mode without a menu item of its own leaves both groups above unticked.
    if (const auto item = ToolModeMenuCommand(doc_.shell.tools.toolMode)) setChecked(*item, true);
    for (int c = cmd::KindSource; c <= cmd::KindDipole; ++c)
        setChecked(c, false);
    // currentKind holds the menu command number itself, as checkKindMenu stores it, so it needs no
    // conversion.
    setChecked(doc_.model.currentKind, true);
}

void MainWindow::checkKindMenu(int command) {
    for (int c = cmd::KindSource; c <= cmd::KindDipole; ++c)
        setChecked(c, false);
    setChecked(command, true);
    doc_.model.currentKind = static_cast<std::int16_t>(command);
}

void MainWindow::clickIconStrip(QPoint point) {
    // Icon clicks do not pass through command(), so the test for a running picture is repeated
    // here.
    if (plot_->pictureRunning()) return;
    const auto cell = IconCellAt(point.x(), point.y());
    if (!cell) return;
    ApplyIconCell(*cell, doc_.shell.tools, doc_.model.currentKind);
    showToolState();
    checkToolMenu();
}

// ------------------------------------------------------------------------------------------ events

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The event is not consumed: after the layout it goes on to the client as usual.
    if (watched == client_ && event->type() == QEvent::Resize) layoutClient();

    // The edit boxes are read when they gain or lose the focus, too, but only when the user changed the
    // text: the program's own "%.2lf" text of a loaded value would round it.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // isModified is true only after typing, as setText resets it. The read goes through
        // command(), so it is skipped while a picture runs.
        if (const int i = boxIndex(watched); i >= 0 && boxes_[static_cast<std::size_t>(i)]->isModified())
            command(BoxIds[i]);
    }

    // The user's first press ends the start view's following of the window's size.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress ||
        event->type() == QEvent::Wheel) {
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == this) startFitPending_ = false;
    }
    // This comes before the accelerator table, so an undo key that is routed to an edit box never
    // reaches the command bound to it.
    if (routeUndoKeyToBox(watched, event)) return true;

    if (isHomeKey(watched, event)) {
        // Only the key press moves the view; another event that isHomeKey accepts is consumed
        // without acting, so one press acts once.
        if (event->type() == QEvent::KeyPress) goHome();
        event->accept();
        return true;
    }

    // The accelerator table is translated for the main window only, before menus and controls see the key.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Keys meant for a modal dialog, an open menu or another window are left alone here.
        if (widget && widget->window() == this && !QApplication::activeModalWidget() &&
            !QApplication::activePopupWidget()) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int id = AcceleratorCommand(key->keyCombination());
            if (id != 0) {
                event->accept();
                // Qt sends ShortcutOverride ahead of the KeyPress for the same key. Both are
                // consumed, but the command runs only on the second, so it is not carried out
                // twice.
                if (event->type() == QEvent::KeyPress) command(id);
                return true;
            }
        }
        // An Alt combination is a command key, never text: one the table does not bind types nothing.
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && boxIndex(watched) >= 0 &&
            (key->modifiers() & Qt::AltModifier)) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace velkora
