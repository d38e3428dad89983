// SPDX-License-Identifier: MIT
#include "palette/gui/palette_editor.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

#include "gui/file_chooser.h"
#include "gui/save_folder.h"
#include "gui/shell_pictures.h"
#include "palette/palette_file.h"
#include "platform/messages.h"
#include "platform/qt/painter_surface.h"
#include "platform/settings_file.h"

namespace velkora {

namespace {

// The dialog is laid out in dialog units of its 8-point Arial at 96 dots per inch: a character cell of
// 6 x 14 pixels, a quarter of its width and an eighth of its height per unit.
constexpr int DluX(int units) {
    // Multiplying before dividing keeps the half pixels until the end: DluX(245) is 1470 / 4 =
    // 367, while 6 / 4 on its own would already have been cut to 1.
    return units * 6 / 4;
}
constexpr int DluY(int units) {
    // Truncates like DluX: DluY(180) is exactly 315, and DluY(5) is 70 / 8 = 8.
    return units * 14 / 8;
}

// This is in pixels, not dialog units. The path text takes its left edge from it and the button
// column both its left edge and its top, so moving the grid moves them too.
constexpr QPoint GridOrigin(16, 33);

struct ButtonSpec {
    int id;
    const char* text;
};

// The order here is the order on screen: a button's index gives its row and its slot in
// `buttons_`, and index 0 becomes the default button. The length must match the `buttons_` array
// in the header. Each ampersand marks the Alt shortcut letter, so the marked letters have to stay
// distinct.
constexpr std::array<ButtonSpec, 10> ButtonSpecs{{{PaletteEditor::Ok, "&Ok"},
                                                  {PaletteEditor::Cancel, "&cancel"},
                                                  {PaletteEditor::Save, "&Save"},
                                                  {PaletteEditor::Load, "&Load"},
                                                  {PaletteEditor::SetFirst, "Set &1st"},
                                                  {PaletteEditor::SetLast, "Set L&ast"},
                                                  {PaletteEditor::Color, "Colo&r"},
                                                  {PaletteEditor::Shade, "S&hade"},
                                                  {PaletteEditor::Default, "&Default"},
                                                  {PaletteEditor::Invert, "&Invert"}}};

// PixelRect's right and bottom lie just outside the area, so the plain differences are the width
// and height, with no extra 1.
QRect ToQRect(const PixelRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QString FromStd(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// ------------------------------------------------------------------------------------------ grid

PaletteGrid::PaletteGrid(ColorPalette& palette, PaletteMarks& marks,
                         std::function<void(QWidget*, ColorRef&)> pickColor, QWidget* parent)
    : QWidget(parent), palette_(palette), marks_(marks), pickColor_(std::move(pickColor)) {
    setObjectName(QStringLiteral("VKPalClass"));
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover every
    // exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(PaletteGridPixels, PaletteGridPixels);
    setCursor(ShellCursor(ShellCursorId::PickColour));
}

// Only queues the repaint, so callers may change the palette or the marks just before or just
// after the call. Indices outside the palette are ignored, which lets callers pass a mark that is
// not set.
void PaletteGrid::repaintCell(int index) {
    if (index >= 0 && index < PaletteSize) update(ToQRect(PaletteCellRect(index)));
}

void PaletteGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The white class background shows as the line each null-pen cell fill leaves free.
    painter.fillRect(event->rect(), Qt::white);
    PainterSurface surface(painter, PixelRect{0, 0, width(), height()}, width(), height());
    // The test uses the exposed region, not its bounding rectangle: when a click moves the
    // selection from cell 0 to cell 255, only those two cells are painted, not everything between
    // them.
    for (int i = 0; i < PaletteSize; ++i) {
        if (event->region().intersects(ToQRect(PaletteCellRect(i))))
            PaintPaletteCell(surface, palette_, marks_, i);
    }
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    const int cell = PaletteCellAt(p.x(), p.y());
    if (cell < 0) return;
    // The old selection is remembered before it is overwritten, because both cells need a repaint:
    // one to lose its outline, the other to gain it. Clicking the selected cell again makes both
    // indices equal.
    marks_.previousIndex = marks_.currentIndex;
    marks_.currentIndex = static_cast<std::int16_t>(cell);
    repaintCell(marks_.previousIndex);
    repaintCell(marks_.currentIndex);
}

void PaletteGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The click before it has already selected the cell.
    if (event->button() != Qt::LeftButton || !pickColor_) return;
    // The callback works on a copy, so the live entry changes only after it returns. If it leaves
    // the copy alone, as PickColor does on cancel, the same colour is written back.
    ColorRef chosen = palette_[marks_.currentIndex];
    pickColor_(this, chosen);
    palette_[marks_.currentIndex] = chosen;
    repaintCell(marks_.currentIndex);
}

// ------------------------------------------------------------------------------------------ path text

QString PathLabel::shownText() const {
    // Worked out afresh from the current font and width on each call, so nothing has to be updated
    // when the text changes.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

// Replaces QLabel's own drawing, which would use the whole text(). Colour and alignment still come
// from the label's properties.
void PathLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), shownText());
}

// ------------------------------------------------------------------------------------------ dialog

PaletteEditor::PaletteEditor(PaletteState& state, PaletteMarks& marks, PaletteEditorServices services,
                             QWidget* parent)
    : QDialog(parent), state_(state), marks_(marks), services_(std::move(services)) {
    setObjectName(QStringLiteral("PAL256_DLG"));
    setWindowTitle(QStringLiteral("Velkora Palette "));
    // Set before the children are created; they inherit it, and the dialog unit conversions assume
    // this font.
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(DluX(245), DluY(180));

    pathText_ = new PathLabel(FromStd(state_.currentPaletteName), this);
    pathText_->setObjectName(QStringLiteral("101"));
    pathText_->setGeometry(GridOrigin.x(), DluY(5), DluX(128), DluY(8));
    pathText_->setToolTip(pathText_->text());

    // The grid keeps references to the caller's colours and marks, so both must outlive the
    // dialog. The empty system palette passed to PickColor selects the VGA custom colours.
    grid_ = new PaletteGrid(
        state_.colors, marks_,
        [this](QWidget* owner, ColorRef& c) { PickColor(owner, c, services_.chooseColor, {}); }, this);
    grid_->move(GridOrigin);

    // The buttons stand in one column right of the grid, from its top to its bottom.
    const int left = GridOrigin.x() + PaletteGridPixels + 10;
    // The buttons take the width that is left, less a 10 pixel margin. This relies on setFixedSize
    // having run above, so that width() is already final.
    const int w = width() - left - 10;
    // Ten rows of 26 pixels, each a 22 pixel button and a 4 pixel gap: the last starts at 33 + 9 *
    // 26 = 267 and ends at 289, within the dialog's 315.
    const int pitch = 26;
    for (std::size_t i = 0; i < ButtonSpecs.size(); ++i) {
        const ButtonSpec& button = ButtonSpecs[i];
        auto* b = new QPushButton(QString::fromLatin1(button.text), this);
        b->setObjectName(QString::number(button.id));
        b->setGeometry(left, GridOrigin.y() + static_cast<int>(i) * pitch, w, pitch - 4);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // whichever has the focus. With this off, Enter goes to the OK button made default below.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, id = button.id] { command(id); });
        buttons_[i] = b;
    }
    buttons_[0]->setDefault(true);
}

// Relies on `buttons_` being filled in the order of ButtonSpecs; an id that is not in the table
// gives null.
QPushButton* PaletteEditor::button(int id) const {
    for (std::size_t i = 0; i < ButtonSpecs.size(); ++i)
        if (ButtonSpecs[i].id == id) return buttons_[i];
    return nullptr;
}

// The base version would end the dialog with 0. Going through the Cancel command ends it with 1,
// like the buttons.
void PaletteEditor::reject() {
    command(Cancel);
}

void PaletteEditor::command(int id) {
    switch (id) {
    case Ok:
        // done() hides the dialog and sets the result, but exec() returns only after this handler
        // has finished, so the members can still be used for the scale repaint.
        done(1);
        if (services_.repaintScale) services_.repaintScale();
        break;
    case Cancel:
        // The palette keeps every change: there is no copy to go back to.
        done(1);
        break;
    case Save: {
        // Saving shows the saved path but does not rename the palette: Default names the loaded file.
        std::string path;
        // `path` is filled only when the result is 1, so a cancelled or failed save leaves the
        // shown path as it was.
        if (SavePaletteFile(this, state_, services_, path) == 1) showPath(path);
        break;
    }
    case Load:
        if (LoadPaletteFile(this, state_, services_) == 1) showPath(state_.currentPaletteName);
        // Whatever happened: a short file has already changed part of the palette.
        grid_->update();
        break;
    case SetFirst:
        setMarker(marks_.firstIndex);
        break;
    case SetLast:
        setMarker(marks_.lastIndex);
        break;
    case Color:
        pickCellColor(this);
        break;
    case Shade: {
        // The range includes both marker cells although their colours stay: ShadeRange may have
        // swapped the markers, and then their diagonals must be redrawn.
        const ShadedCells cells = ShadeRange(state_.colors, marks_);
        for (int i = cells.lower; i <= cells.upper; ++i)
            grid_->repaintCell(i);
        break;
    }
    case Default:
        writeDefault();
        break;
    case Invert:
        InvertPalette(state_.colors);
        // Any entry may have changed, so the whole grid is repainted.
        grid_->update();
        break;
    default:
        break;
    }
}

// The button's counterpart to the grid's double-click: it edits the selected entry through a copy,
// and a cancelled choice writes the old colour back.
void PaletteEditor::pickCellColor(QWidget* owner) {
    ColorRef chosen = state_.colors[marks_.currentIndex];
    PickColor(owner, chosen, services_.chooseColor, {});
    state_.colors[marks_.currentIndex] = chosen;
    grid_->repaintCell(marks_.currentIndex);
}

// `marker` refers to the first or last index inside `marks_`, and -1 means not set. Moving it from
// cell 10 to cell 40 repaints both, since cell 10 must lose its diagonal.
void PaletteEditor::setMarker(std::int16_t& marker) {
    if (marker != -1) grid_->repaintCell(marker);
    marker = marks_.currentIndex;
    grid_->repaintCell(marker);
}

void PaletteEditor::showPath(const std::string& path) {
    pathText_->setText(FromStd(path));
    pathText_->setToolTip(pathText_->text());
}

void PaletteEditor::writeDefault() {
    // Only the palette's name is stored, not its colours, so edits that were not saved to that
    // file are not part of the default.
    if (WriteSettingsValue(services_.settingsFile, "PALETTE", "defaultPal", state_.currentPaletteName))
        return;
    // The start-up palette would silently stay what it was: say so rather than pretend.
    if (services_.messages) {
        const std::string text =
            "The default palette could not be written to " + services_.settingsFile.string() + ".";
        (void)services_.messages->Show(MessageOwner::FocusWindow, text, ProductCaption, MessageIcon::Stop,
                                       MessageButtons::Ok);
    }
}

namespace {

/// The folder the palette file dialogs start in.
QString PaletteFolder(const PaletteEditorServices& services) {
    return FromStd(
        ReadSettingsValue(services.settingsFile, "PALETTE", "originalDir", services.defaultPaletteDir));
}

} // namespace

int SavePaletteFile(QWidget* dialog, const PaletteState& state, const PaletteEditorServices& services,
                    std::string& path) {
    std::string chosen = "*.pal";
    // `messages` is tested first because it is dereferenced after the dialog; without it no dialog
    // opens and the result is 0.
    if (!services.messages ||
        !AskFileName(services.files, services.messages, MessageOwner::FocusWindow, FileDialogKind::Save,
                     dialog, QStringLiteral("Save Palette"), QStringLiteral("Palette file"),
                     QStringLiteral("*.pal"), WritableFolderOr(PaletteFolder(services)), chosen)) {
        return 0;
    }
    if (SavePaletteToPath(state, chosen, *services.messages, MessageOwner::FocusWindow) != 1) return 0;
    // Handed out only after the write succeeded, so callers may look at `path` only when the
    // result is 1.
    path = chosen;
    return 1;
}

int LoadPaletteFile(QWidget* dialog, PaletteState& state, const PaletteEditorServices& services) {
    std::string chosen = "*.pal";
    if (!services.messages ||
        !AskFileName(services.files, services.messages, MessageOwner::FocusWindow, FileDialogKind::Open,
                     dialog, QStringLiteral("Load Palette"), QStringLiteral("Palette file"),
                     QStringLiteral("*.pal"), PaletteFolder(services), chosen)) {
        return 0;
    }
    // A result of 0 from here can still mean a changed palette, which is why the editor repaints
    // its grid whatever is returned.
    return LoadPaletteFromPath(state, chosen, *services.messages, MessageOwner::FocusWindow);
}

int RunPaletteEditor(QWidget* owner, PaletteState& state, PaletteMarks& marks,
                     const PaletteEditorServices& services) {
    // The editor works on the caller's `state` and `marks` by reference, so there is nothing to
    // copy back once exec() returns.
    PaletteEditor editor(state, marks, services, owner);
    return editor.exec();
}

} // namespace velkora
