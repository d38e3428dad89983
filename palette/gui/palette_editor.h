// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QLabel>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "palette/color_palette.h"
#include "palette/gui/pick_color.h"
#include "palette/palette_editing.h"

class QPushButton;

namespace velkora {

class FileChooser;
class Messages;

/// \brief What the palette editor needs from around it.
struct PaletteEditorServices {
    Messages* messages = nullptr;       ///< the file operations' error boxes
    FileChooser* files = nullptr;       ///< the Save and Load file dialogs; none: the buttons do nothing
    ColorChooser chooseColor;           ///< the colour choice; empty: the platform's colour dialog
    std::filesystem::path settingsFile; ///< read for `originalDir`, written by Default (`defaultPal`)
    std::string defaultPaletteDir;      ///< where the file dialogs start when the settings name no folder
    std::function<void()> repaintScale; ///< OK repaints the colour scale window through this
};

/// \brief The editor's 16 x 16 grid of palette cells ("VKPalClass", control 100): a click selects a cell,
/// a double-click chooses the selected cell's colour. It paints straight from the live palette, so it
/// always shows what the palette holds once it is repainted.
class PaletteGrid final : public QWidget {
    Q_OBJECT
  public:
    PaletteGrid(ColorPalette& palette, PaletteMarks& marks,
                std::function<void(QWidget*, ColorRef&)> pickColor, QWidget* parent = nullptr);

    /// \brief Repaints one cell (as the platform does for an invalidated rectangle, without erase).
    void repaintCell(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    ColorPalette& palette_;
    PaletteMarks& marks_;
    std::function<void(QWidget*, ColorRef&)> pickColor_;
};

/// \brief Static text 101: a palette file path, drawn whole when it fits and otherwise elided in the
/// middle, so that the file's name at its end stays readable. text() keeps the whole path.
class PathLabel final : public QLabel {
  public:
    using QLabel::QLabel;
    /// \brief The text as drawn: the path, elided in the middle to the label's width.
    [[nodiscard]] QString shownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

/// \brief The palette editor "Velkora Palette " ("PAL256_DLG"): every edit goes into the live palette at
/// once, so closing with "&cancel" keeps them too; "&Ok" also repaints the colour scale. The selection
/// and the markers live in `marks`, outside the dialog, and so survive closing and reopening.
class PaletteEditor final : public QDialog {
    Q_OBJECT
  public:
    /// \brief The dialog's commands: the button numbers.
    enum Command {
        Ok = 1,
        Cancel = 2,
        Save = 102,
        Load = 103,
        SetFirst = 104,
        SetLast = 105,
        Color = 106,
        Shade = 107,
        Default = 108,
        Invert = 109
    };

    PaletteEditor(PaletteState& state, PaletteMarks& marks, PaletteEditorServices services,
                  QWidget* parent = nullptr);

    /// \brief Runs one command by button number; other numbers do nothing.
    void command(int id);

    [[nodiscard]] PaletteGrid* grid() const { return grid_; }
    /// \brief Static text 101: the palette file path.
    [[nodiscard]] PathLabel* pathText() const { return pathText_; }
    /// \brief The button of a command, or null.
    [[nodiscard]] QPushButton* button(int id) const;

  public slots:
    /// \brief Escape and the window's close box close as "&cancel" does.
    void reject() override;

  private:
    void pickCellColor(QWidget* owner);
    void showPath(const std::string& path);
    void setMarker(std::int16_t& marker);
    void writeDefault();

    PaletteState& state_;
    PaletteMarks& marks_;
    PaletteEditorServices services_;
    PaletteGrid* grid_ = nullptr;
    PathLabel* pathText_ = nullptr;
    std::array<QPushButton*, 10> buttons_{};
};

/// \brief Save: the file dialog "Save Palette" (filter "Palette file", "*.pal") over `dialog`, starting in
/// `originalDir` of section `PALETTE`, then the whole-file save of the palette. 1 with the saved path in
/// `path`; 0 when cancelled or after the error box (the file on disk is then as it was).
[[nodiscard]] int SavePaletteFile(QWidget* dialog, const PaletteState& state,
                                  const PaletteEditorServices& services, std::string& path);

/// \brief Load: the file dialog "Load Palette" over `dialog`, then the file into the palette. 1 when a
/// whole palette was read (it becomes `CurrentPaletteName`); 0 when cancelled or after the error box, a
/// short file's bytes staying in the palette.
[[nodiscard]] int LoadPaletteFile(QWidget* dialog, PaletteState& state,
                                  const PaletteEditorServices& services);

/// \brief Runs the palette editor modally over `owner` on the program's palette and marks; returns 1, the
/// value it ends with after "&Ok" and "&cancel" alike.
int RunPaletteEditor(QWidget* owner, PaletteState& state, PaletteMarks& marks,
                     const PaletteEditorServices& services);

} // namespace velkora
