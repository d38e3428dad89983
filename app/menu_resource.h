// SPDX-License-Identifier: MIT
#pragma once

#include <QKeyCombination>
#include <optional>
#include <span>
#include <string_view>

namespace velkora {

/// \brief One item of a popup: its command and text (a tab separates the key hint), or a separator
/// (command 0), with its initial check mark and grayed state.
struct MenuItemSpec {
    int command = 0;
    std::string_view text;
    bool checked = false;
    bool grayed = false;
};

/// \brief One popup of the menu bar.
struct MenuPopupSpec {
    std::string_view title;
    std::span<const MenuItemSpec> items;
};

/// \brief The menu "VELKORA_MENU" in bar order; the last popup, Help, sits at the right end of the bar.
[[nodiscard]] std::span<const MenuPopupSpec> VelkoraMenu();

/// \brief One entry of the accelerator table "VELKORA_ACCEL".
struct AcceleratorSpec {
    QKeyCombination key;
    int command;
};

/// \brief The accelerator table. It binds the keys; the menu texts' key hints are only hints.
[[nodiscard]] std::span<const AcceleratorSpec> VelkoraAccelerators();

/// \brief The command an accelerator binds to a key, or 0.
[[nodiscard]] int AcceleratorCommand(QKeyCombination key);

/// \brief The menu command that carries the check mark of a tool mode (none outside 1..7).
[[nodiscard]] std::optional<int> ToolModeMenuCommand(int toolMode);

} // namespace velkora
