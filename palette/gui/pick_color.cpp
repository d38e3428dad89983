// SPDX-License-Identifier: MIT
#include "palette/gui/pick_color.h"

#include <QColorDialog>

namespace velkora {

namespace {

/// The sixteen colours of the VGA text palette, black to white; a display without a system palette
/// offers the first fifteen.
constexpr CustomColors VgaColors{
    MakeColorRef(0x00, 0x00, 0x00), MakeColorRef(0x00, 0x00, 0xAA), MakeColorRef(0x00, 0xAA, 0x00),
    MakeColorRef(0x00, 0xAA, 0xAA), MakeColorRef(0xAA, 0x00, 0x00), MakeColorRef(0xAA, 0x00, 0xAA),
    MakeColorRef(0xAA, 0x55, 0x00), MakeColorRef(0xAA, 0xAA, 0xAA), MakeColorRef(0x55, 0x55, 0x55),
    MakeColorRef(0x55, 0x55, 0xFF), MakeColorRef(0x55, 0xFF, 0x55), MakeColorRef(0x55, 0xFF, 0xFF),
    MakeColorRef(0xFF, 0x55, 0x55), MakeColorRef(0xFF, 0x55, 0xFF), MakeColorRef(0xFF, 0xFF, 0x55),
    MakeColorRef(0xFF, 0xFF, 0xFF)};

QColor ToColor(ColorRef c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

CustomColors PickColorCustomColors(std::span<const ColorRef> systemPalette) {
    CustomColors custom = VgaColors;
    // All or nothing: with 14 entries the VGA colours stay throughout, with 15 or more the first
    // 15 are all replaced.
    if (systemPalette.size() >= 15) {
        for (std::size_t i = 0; i < 15; ++i)
            custom[i] = systemPalette[i] & 0x00FFFFFFu;
    }
    // The loop stops at slot 14, so slot 15 is white whichever source filled the others.
    custom[15] = 0xFFFFFF;
    return custom;
}

std::optional<ColorRef> ChooseColorWithDialog(QWidget* owner, ColorRef initial, const CustomColors& custom) {
    // Qt keeps the custom colours in one static table shared by all its colour dialogs, so all
    // sixteen are written before this dialog is built.
    for (int i = 0; i < static_cast<int>(custom.size()); ++i)
        QColorDialog::setCustomColor(i, ToColor(custom[static_cast<std::size_t>(i)]));
    QColorDialog dialog(ToColor(initial), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Returning nothing, not `initial`, lets the caller tell a cancel from a confirmed choice of
    // the same colour.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QColor c = dialog.selectedColor();
    return MakeColorRef(c.red(), c.green(), c.blue());
}

void PickColor(QWidget* owner, ColorRef& chosenColor, const ColorChooser& chooser,
               std::span<const ColorRef> systemPalette) {
    const CustomColors custom = PickColorCustomColors(systemPalette);
    const std::optional<ColorRef> chosen =
        chooser ? chooser(owner, chosenColor, custom) : ChooseColorWithDialog(owner, chosenColor, custom);
    // The only write to `chosenColor`; callers count on a cancel leaving it untouched.
    if (chosen) chosenColor = *chosen;
}

void PickColor(QWidget* owner, ColorRef& chosenColor) {
    // The empty chooser selects ChooseColorWithDialog, and the empty span leaves the VGA colours
    // as the custom ones.
    PickColor(owner, chosenColor, {}, {});
}

} // namespace velkora
