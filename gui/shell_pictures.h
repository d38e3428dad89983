// SPDX-License-Identifier: MIT
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QString>

namespace velkora {

/// \brief Which face of a command button: normal (1000 + id), pressed (3000 + id), focused (5000 + id).
enum class ButtonFaceState { Normal, Pressed, Focused };

/// \brief The picture of icon-strip cell 1..16: the normal one, or the pressed, coloured variant.
[[nodiscard]] QImage IconCellPicture(int cell, bool pressed);

/// \brief The 24 x 24 face of command button 601..607.
[[nodiscard]] QImage ButtonFace(int buttonId, ButtonFaceState state);

/// \brief The labels of the angle and speed boxes ("ALPHA_BMP", "SPEED_BMP").
[[nodiscard]] QImage AlphaPicture();
[[nodiscard]] QImage SpeedPicture();

/// \brief The emblem of the main window and the About box, at a size.
[[nodiscard]] QImage ProductEmblem(int size);
/// \brief The main window icon ("VELKORA_ICO").
[[nodiscard]] QIcon ProductIcon();

/// \brief A cursor of the plot window by resource name ("SOURCE_CRS", "MOVE_CRS", ...), drawn here with
/// its hot spot; "PAL_CRS" is the colour picking cursor of the palette grid and the colour scale. An
/// unknown name gives nullopt-like default: the arrow, with ok set to false.
[[nodiscard]] QCursor ShellCursor(const QString& name, bool* ok = nullptr);

/// \brief The hot spot of a cursor by name, as designed; (-1, -1) for an unknown name.
[[nodiscard]] QPoint CursorHotSpot(const QString& name);

/// \brief The cursors of the plot window, the palette grid and the colour scale.
enum class ShellCursorId {
    Source,           ///< "SOURCE_CRS": inserting a source
    Sink,             ///< "PUITS_CRS": inserting a source of negative intensity
    VortexCcw,        ///< "VORTEXN_CRS": inserting a vortex of positive intensity
    VortexCw,         ///< "VORTEXP_CRS": inserting a vortex of negative intensity
    Dipole,           ///< "DIPOLE_CRS"
    Move,             ///< "MOVE_CRS"
    Cut,              ///< "CUT_CRS"
    ParticleEmission, ///< "PEMI_CRS"
    FlowSquares,      ///< "PMSQR_CRS"
    Contour,          ///< "CIRC_CRS": circulation contours and graph lines
    PickColour,       ///< "PAL_CRS"
};

/// \brief Every cursor of the plot window, in the order they are made.
inline constexpr ShellCursorId PlotCursors[] = {ShellCursorId::Source,      ShellCursorId::Sink,
                                                ShellCursorId::VortexCcw,   ShellCursorId::VortexCw,
                                                ShellCursorId::Dipole,      ShellCursorId::Move,
                                                ShellCursorId::Cut,         ShellCursorId::ParticleEmission,
                                                ShellCursorId::FlowSquares, ShellCursorId::Contour};

/// \brief The resource name of a cursor ("SOURCE_CRS", ...).
[[nodiscard]] QString CursorResourceName(ShellCursorId id);
/// \brief ShellCursor by its id.
[[nodiscard]] QCursor ShellCursor(ShellCursorId id, bool* ok = nullptr);

} // namespace velkora
