// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>

#include "app/shell_services.h"
#include "app/status_line.h"
#include "document/document.h"
#include "document/flow_change.h"
#include "platform/escape_poll.h"

class QAction;
class QMenuBar;

namespace velkora {

class ColorScaleWindow;
class FaceButton;
class FileCommands;
class FlowHistory;
class MainClient;
class PictureInputGuard;
class PlotWindow;

/// \brief The simulator's main window: owns the program state and every other window, and turns each
/// menu item, accelerator, button and edit-box change into its command.
class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(ShellServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// \brief Runs one command by number (menu, accelerator, button or edit box); others do nothing.
    void command(int id);

    /// \brief Start-up's showing: the window takes the platform's default size for a new window (two thirds
    /// of the screen's free area, centred) and is then shown maximized, so that restoring it gives that
    /// window rather than one as large as the screen.
    void showMaximizedFromDefaultSize();
    /// \brief The size of a new top-level window on a screen whose free area is `available`.
    [[nodiscard]] static QRect DefaultGeometry(const QRect& available);

    /// \brief FitView(-15, -10, 15, 10) to the plot window's size now (start-up, once shown maximized). After
    /// showMaximizedFromDefaultSize the bounds shown (these, or those of a workfile opened at start-up) are
    /// fitted again at each size the plot takes until the window is maximized, or until the user or a
    /// command first acts: a window manager may maximize late.
    void fitStartView();
    /// \brief Opens a workfile as "Open..." does after its dialog (used for a path given at start-up).
    void openWorkfile(const std::string& path);

    /// \brief The flow, the view, the shell's choices, the palette and the history's last state.
    [[nodiscard]] Document& document() { return doc_; }
    [[nodiscard]] FlowModel& model() { return doc_.model; }
    [[nodiscard]] ViewTransform& view() { return doc_.view; }
    [[nodiscard]] ShellState& shell() { return doc_.shell; }
    [[nodiscard]] StatusLine& statusLine() { return status_; }
    [[nodiscard]] PaletteState& palette() { return doc_.palette; }
    [[nodiscard]] KeyStateEscapePoll& escape() { return escape_; }
    [[nodiscard]] PlotWindow* plotWindow() const { return plot_; }
    [[nodiscard]] ColorScaleWindow* colourScaleWindow() const { return scale_; }
    [[nodiscard]] MainClient* client() const { return client_; }
    /// \brief The menu item of a command, or null.
    [[nodiscard]] QAction* action(int command) const { return actions_.value(command); }
    /// \brief Edit box 1003, 1004 or 1005.
    [[nodiscard]] QLineEdit* editBox(int id) const;
    [[nodiscard]] FaceButton* button(int id) const;
    [[nodiscard]] QLabel* modeCaption() const { return modeCaption_; }
    [[nodiscard]] QLabel* flowCaption() const { return flowCaption_; }
    [[nodiscard]] QLabel* kindCaption() const { return kindCaption_; }
    [[nodiscard]] QLabel* positionReadout() const { return positionReadout_; }
    /// \brief The undo history of the flow and the view.
    [[nodiscard]] FlowHistory& history() const { return *history_; }
    /// \brief Records the change to the flow since the last recorded state as one step of the history;
    /// `kind` is the singularity kind that names it.
    void recordChange(FlowChange change, int kind = 0);
    /// \brief The bounds Home returns to: those the flow was loaded or last scaled with.
    [[nodiscard]] const ViewBounds& homeBounds() const { return doc_.homeBounds; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenu();
    void buildClient();
    void buildCommandTable();
    void layoutClient();
    void followStartFit();

    // Edit, Run
    void refresh();
    void goCommand();
    // Options
    void toggleAxis();
    void exportPicture();
    void setStagnationPoints(bool on, bool remember);
    void setLiveRedraw(bool on, bool remember);
    void focusBox(int id);
    void setToolMode(int mode);
    void setFlowLineKind(int command);
    void setContourShape(int shape);
    void readBox(int id);
    // Help
    void showHelp();
    void showAbout();
    // Dialogs run modally; a dialog not in this build leaves its command without effect.
    int runDialog(const std::function<int(QWidget*)>& dialog);
    void runSingularityList();
    void runScaleDialog();
    void runPlotParametersDialog();
    void runDrawOptionsDialog();
    void runColorsDialog();
    void runPaletteEditor();
    void runBrushSizeDialog();
    void runCirculationPointsDialog();
    void runPrinterSetup();

    // Tool modes and toolbar
    void showToolState();
    void checkToolMenu();
    void checkKindMenu(int command);
    void clickIconStrip(QPoint point);
    void setChecked(int command, bool on);
    void showUniformFlowInBoxes();
    void setBoxText(QLineEdit* box, const QString& text);
    [[nodiscard]] int boxIndex(const QObject* object) const;

    // Undo, redo and the home view (main_window_history.cpp)
    void setUpHistory();
    void startHistory();
    void showHistoryInMenu();
    void goHome();
    /// Zooms by the wheel's factor per notch about the plot's centre (Options Zoom In and Zoom Out).
    void zoomAboutCentre(int notches);
    [[nodiscard]] bool isHomeKey(QObject* watched, QEvent* event) const;
    /// Ctrl+Z and Ctrl+Y in a box with text typed since it took the focus act on the box's text, not on the
    /// flow's history; true when the event was taken so.
    bool routeUndoKeyToBox(QObject* watched, QEvent* event);

    ShellServices& services_;
    Document doc_;
    StatusLine status_;
    KeyStateEscapePoll escape_;

    MainClient* client_ = nullptr;
    PlotWindow* plot_ = nullptr;
    ColorScaleWindow* scale_ = nullptr;
    std::array<QLineEdit*, 3> boxes_{};
    /// The text each box held when the model last took its number (or the program last wrote it).
    std::array<QString, 3> boxTexts_{};
    /// Whether the user has typed into each box since it last took the focus.
    std::array<bool, 3> typedSinceFocus_{};
    std::array<FaceButton*, 7> buttons_{};
    QLabel* kindCaption_ = nullptr;
    QLabel* flowCaption_ = nullptr;
    QLabel* modeCaption_ = nullptr;
    QLabel* positionReadout_ = nullptr;
    QHash<int, QAction*> actions_;
    std::unique_ptr<FileCommands> files_;
    PictureInputGuard* inputGuard_ = nullptr;
    bool settingBoxText_ = false;
    bool aboutOpen_ = false;
    bool startFitPending_ = false; ///< the start view follows the plot's size until the maximize arrives
    FlowHistory* history_ = nullptr;
    std::unordered_map<int, std::function<void(int)>> commands_; ///< command id -> what it does
};

} // namespace velkora
