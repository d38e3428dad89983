// SPDX-License-Identifier: MIT
#include "app/menu_resource.h"

#include <array>

#include "analysis/tool_mode.h"
#include "app/command_ids.h"

namespace velkora {

namespace {

using namespace cmd;

// Holds the menu bar and the keyboard accelerators as constant tables, and answers lookups in
// them. Both lead to the same command numbers, which the window runs, but they are independent:
// the key after the tab in a menu text is display text, and `AcceleratorCommand` reads the
// accelerator table alone. A key changed in one place therefore has to be changed in the other if
// the two are to agree. The item arrays stand before the list of popups that refers to them. This
// empty item is the divider the arrays share.
constexpr MenuItemSpec Separator{};

// The keys named in this popup agree with the accelerator table: for example Ctrl+F12 stands
// beside Open and is also the key that yields it.
constexpr std::array FileItems{
    MenuItemSpec{New, "&New\tAlt+N"},
    MenuItemSpec{Open, "&Open...\tCtrl+F12"},
    MenuItemSpec{Save, "&Save\tShift+F12"},
    MenuItemSpec{SaveAs, "Save &as..."},
    MenuItemSpec{ExportPicture, "E&xport Picture..."},
    Separator,
    MenuItemSpec{Print, "&Print...\tCtrl+Shift+F12"},
    MenuItemSpec{PrinterSetup, "Print Set&up..."},
    Separator,
    MenuItemSpec{Exit, "E&xit\tAlt+Q"},
};

// Undo and Redo start grayed, as Cut does. The window later enables them and rewrites their texts
// to follow the undo stack; with nothing to undo it writes the same "&Undo" text as here, so a new
// wording or key has to go into both places.
constexpr std::array EditItems{
    MenuItemSpec{Cut, "&Cut\tShift+Del", false, true},      MenuItemSpec{Copy, "&Copy\tCtrl+Ins"},
    MenuItemSpec{Paste, "&Paste\tShift+Ins", false, true},  Separator,
    MenuItemSpec{RefreshScreen, "Refresh Screen\tAlt+Del"}, Separator,
    MenuItemSpec{Undo, "&Undo\tCtrl+Z", false, true},       MenuItemSpec{Redo, "&Redo\tCtrl+Y", false, true},
};

constexpr std::array SingularityItems{
    MenuItemSpec{KindSource, "&Source\tAlt+F5", true},  MenuItemSpec{KindVortex, "&Vortex\tAlt+F6"},
    MenuItemSpec{KindDipole, "&Dipole\tAlt+F7"},        Separator,
    MenuItemSpec{SingularityList, "&List...\tAlt+F10"},
};

// The numbers 701 to 706 appear again in the accelerator table, where Alt+1 to Alt+6 yield them in
// the same order. Renumbering or reordering a line here means changing its accelerator as well.
constexpr std::array FlowLineItems{
    MenuItemSpec{701, "&Trajectory\tAlt+1", true},
    MenuItemSpec{702, "&Equipotential Lines (PHI)\tAlt+2"},
    MenuItemSpec{703, "&Stream Lines (PSI)\tAlt+3"},
    MenuItemSpec{704, "Stream &Lines (PSI constant)\tAlt+4"},
    MenuItemSpec{705, "&Pressure Fields (PI)\tAlt+5"},
    MenuItemSpec{706, "Speed &Vectors\tAlt+6"},
};

// Particle Emission and Flow Squares are tool modes, although they sit here and not beside the
// other modes in Options. `ToolModeMenuCommand` covers both popups for that reason.
constexpr std::array RunItems{
    MenuItemSpec{Go, "&Go\tF9"},
    MenuItemSpec{ParticleEmission, "&Particle Emission\tAlt+P"},
    MenuItemSpec{FlowSquares, "Flow &Squares\tAlt+S"},
    Separator,
    MenuItemSpec{ResetData, "&Reset Data"},
};

// Several keys named here differ from those that act: Alt+F3 stands beside Angle, yet the
// accelerator table gives `FocusIntensity` for it. Zoom In shows one key but has three entries in
// that table.
constexpr std::array OptionItems{
    MenuItemSpec{Scale, "&Scale..."},
    MenuItemSpec{PlotParameters, "&Plot Parameters..."},
    MenuItemSpec{DrawOptions, "Draw Options ..."},
    Separator,
    MenuItemSpec{AxisOn, "&Axis On", true},
    MenuItemSpec{Colors, "&Color..."},
    MenuItemSpec{Palette, "Palette"},
    Separator,
    MenuItemSpec{FocusIntensity, "&Intensity\tAlt+F2"},
    MenuItemSpec{FocusAngle, "A&ngle\tAlt+F3"},
    MenuItemSpec{FocusSpeed, "Sp&eed\tAlt+F4"},
    Separator,
    MenuItemSpec{InsertMode, "Inse&rt Singularity\tAlt+I", true},
    MenuItemSpec{MoveMode, "&Move Singularity\tAlt+M"},
    MenuItemSpec{DeleteMode, "&Delete Singularity\tAlt+C"},
    MenuItemSpec{CirculationMode, "Circulation Mode\tAlt+F8"},
    MenuItemSpec{GraphMode, "Graph Mode\tAlt+F9"},
    Separator,
    MenuItemSpec{BrushSize, "Brush Size ..."},
    Separator,
    MenuItemSpec{StagnationPoints, "Stagnation Points"},
    Separator,
    MenuItemSpec{LiveRedraw, "Live Redraw"},
    Separator,
    MenuItemSpec{ZoomIn, "Zoom &In\tCtrl++"},
    MenuItemSpec{ZoomOut, "Zoom &Out\tCtrl+-"},
    MenuItemSpec{ResetView, "&Reset View\tCtrl+0"},
};

constexpr std::array CirculationItems{
    MenuItemSpec{Rectangular, "Rectangular", true},
    MenuItemSpec{Elliptical, "Elliptical"},
    Separator,
    MenuItemSpec{CirculationPoints, "n. Points..."},
};

constexpr std::array HelpItems{
    MenuItemSpec{HelpIndex, "&Index\tF1"},
    MenuItemSpec{HelpKeyboard, "&Keyboard", false, true},
    Separator,
    MenuItemSpec{About, "&About..."},
};

// The order here is the order of the popups in the returned span. The letters after the
// ampersands, F, E, S, L, R, O, C and H, all differ, so each popup has its own mnemonic; a new
// popup needs a letter outside that set to keep it so.
constexpr std::array Popups{
    MenuPopupSpec{"&File", FileItems},
    MenuPopupSpec{"&Edit", EditItems},
    MenuPopupSpec{"&Singularity", SingularityItems},
    MenuPopupSpec{"F&low-Lines", FlowLineItems},
    MenuPopupSpec{"&Run", RunItems},
    MenuPopupSpec{"&Options", OptionItems},
    MenuPopupSpec{"&Circulation", CirculationItems},
    MenuPopupSpec{"&Help", HelpItems},
};

// This and the three helpers below build a key with one modifier or none. They are constexpr so
// that the accelerator table can be a compile-time constant; a key with two modifiers, such as
// Ctrl+Shift+F12, is spelled out in the table.
constexpr QKeyCombination Alt(Qt::Key k) {
    return QKeyCombination(Qt::AltModifier, k);
}
constexpr QKeyCombination Ctrl(Qt::Key k) {
    return QKeyCombination(Qt::ControlModifier, k);
}
constexpr QKeyCombination Shift(Qt::Key k) {
    return QKeyCombination(Qt::ShiftModifier, k);
}
constexpr QKeyCombination Plain(Qt::Key k) {
    return QKeyCombination(Qt::NoModifier, k);
}

// Where the menu texts name another key, this table wins (Alt+F2 opens the palette editor, Alt+I focuses
// the speed box, Ctrl+Delete reaches the grayed Cut): people have learnt the keys as they are.
constexpr std::array Accelerators{
    AcceleratorSpec{Alt(Qt::Key_N), New},
    AcceleratorSpec{Ctrl(Qt::Key_F12), Open},
    AcceleratorSpec{Shift(Qt::Key_F12), Save},
    AcceleratorSpec{QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F12), Print},
    AcceleratorSpec{Alt(Qt::Key_Q), Exit},
    AcceleratorSpec{Ctrl(Qt::Key_Delete), Cut},
    AcceleratorSpec{Ctrl(Qt::Key_Insert), Copy},
    AcceleratorSpec{Shift(Qt::Key_Insert), Paste},
    AcceleratorSpec{Alt(Qt::Key_Delete), RefreshScreen},
    AcceleratorSpec{Ctrl(Qt::Key_Z), Undo},
    AcceleratorSpec{Ctrl(Qt::Key_Y), Redo},
    AcceleratorSpec{Alt(Qt::Key_F5), KindSource},
    AcceleratorSpec{Alt(Qt::Key_F6), KindVortex},
    AcceleratorSpec{Alt(Qt::Key_F7), KindDipole},
    AcceleratorSpec{Alt(Qt::Key_F10), SingularityList},
    AcceleratorSpec{Plain(Qt::Key_F9), Go},
    AcceleratorSpec{Alt(Qt::Key_F2), Palette},
    AcceleratorSpec{Alt(Qt::Key_F3), FocusIntensity},
    AcceleratorSpec{Alt(Qt::Key_F4), FocusAngle},
    AcceleratorSpec{Alt(Qt::Key_I), FocusSpeed},
    AcceleratorSpec{Alt(Qt::Key_M), InsertMode},
    AcceleratorSpec{Alt(Qt::Key_C), MoveMode},
    AcceleratorSpec{Alt(Qt::Key_P), ParticleEmission},
    AcceleratorSpec{Alt(Qt::Key_S), FlowSquares},
    AcceleratorSpec{Alt(Qt::Key_1), 701},
    AcceleratorSpec{Alt(Qt::Key_2), 702},
    AcceleratorSpec{Alt(Qt::Key_3), 703},
    AcceleratorSpec{Alt(Qt::Key_4), 704},
    AcceleratorSpec{Alt(Qt::Key_5), 705},
    AcceleratorSpec{Alt(Qt::Key_6), 706},
    AcceleratorSpec{Plain(Qt::Key_F1), HelpIndex},
    // The view keys work wherever the focus is, also in an edit box, where Home moves the caret. Plus is
    // typed with Shift on most layouts, and Ctrl+= is the same key without it.
    AcceleratorSpec{Ctrl(Qt::Key_Plus), ZoomIn},
    AcceleratorSpec{QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Plus), ZoomIn},
    AcceleratorSpec{Ctrl(Qt::Key_Equal), ZoomIn},
    AcceleratorSpec{Ctrl(Qt::Key_Minus), ZoomOut},
    AcceleratorSpec{Ctrl(Qt::Key_0), ResetView},
};

} // namespace

// The span refers to an array that lasts as long as the program, so callers may keep it without
// copying the items.
std::span<const MenuPopupSpec> VelkoraMenu() {
    return Popups;
}

std::span<const AcceleratorSpec> VelkoraAccelerators() {
    return Accelerators;
}

// Finds the command of a pressed key, or 0 when no entry matches. Modifiers must match exactly:
// Ctrl+Z gives Undo, while Ctrl+Shift+Z gives 0. Ctrl with Delete on the keypad loses the keypad
// flag first and so gives Cut. For the same reason an entry that itself carried the keypad flag
// could not match.
int AcceleratorCommand(QKeyCombination key) {
    // The keypad flag does not make another key (Delete and Insert on the keypad are the same keys).
    const Qt::KeyboardModifiers mods = key.keyboardModifiers() & ~Qt::KeypadModifier;
    // The first match wins. Several keys may share a command, as those for Zoom In do, but a
    // second entry for the same key would not be reached.
    for (const AcceleratorSpec& a : Accelerators) {
        if (a.key.key() == key.key() && a.key.keyboardModifiers() == mods) return a.command;
    }
    return 0;
}

// Turns a tool mode into the command of the menu item that stands for it. A new tool mode needs a
// case here before its item can be found.
std::optional<int> ToolModeMenuCommand(int toolMode) {
    switch (toolMode) {
    case InsertTool:
        return cmd::InsertMode;
    case MoveTool:
        return cmd::MoveMode;
    case DeleteTool:
        return cmd::DeleteMode;
    case ParticleEmissionTool:
        return cmd::ParticleEmission;
    case FlowSquaresTool:
        return cmd::FlowSquares;
    case CirculationTool:
        return cmd::CirculationMode;
    case GraphTool:
        return cmd::GraphMode;
    default:
        // A mode without a menu item gives an empty result rather than a number, so the caller has
        // to test it before using the value as a command.
        return std::nullopt;
    }
}

} // namespace velkora
