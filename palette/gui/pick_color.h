// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>

#include "model/flow_model.h"

class QWidget;

namespace velkora {

/// \brief The sixteen custom colours a colour choice offers.
using CustomColors = std::array<ColorRef, 16>;

/// \brief A colour-choice dialog: owned by `owner`, starting from `initial`, offering the custom colours;
/// the chosen colour, or nothing when the user cancelled. The real one is ChooseColorWithDialog; tests
/// pass their own so that no dialog waits for a person.
using ColorChooser =
    std::function<std::optional<ColorRef>(QWidget* owner, ColorRef initial, const CustomColors& custom)>;

/// \brief The custom colours of a colour choice: 0 to 14 from the display's first fifteen system-palette
/// entries (red, green and blue; the flags byte dropped) when the display has them, otherwise the first
/// fifteen of the sixteen standard VGA colours; 15 is white.
[[nodiscard]] CustomColors PickColorCustomColors(std::span<const ColorRef> systemPalette);

/// \brief The platform's colour dialog (QColorDialog, Qt's own so that the custom colours are honoured on
/// every desktop), modal over `owner`. The custom colours are set anew for every call, so colours the user
/// defines in it are not kept to the next.
[[nodiscard]] std::optional<ColorRef> ChooseColorWithDialog(QWidget* owner, ColorRef initial,
                                                            const CustomColors& custom);

/// \brief Lets the user choose a colour starting from `chosenColor`: a confirmed choice overwrites it, a
/// cancelled one leaves it. `chooser` runs the choice (ChooseColorWithDialog when empty) with the custom
/// colours made from `systemPalette`.
void PickColor(QWidget* owner, ColorRef& chosenColor, const ColorChooser& chooser,
               std::span<const ColorRef> systemPalette);

/// \brief PickColor with the platform's colour dialog. Qt draws on true-colour displays only and gives no
/// access to a hardware colour map, so on this platform there is no system palette and the custom colours
/// are the VGA colours.
void PickColor(QWidget* owner, ColorRef& chosenColor);

} // namespace velkora
