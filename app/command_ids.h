// SPDX-License-Identifier: MIT
#pragma once

namespace velkora::cmd {

/// Command numbers: menu items and accelerators (by popup: 1xx File, 2xx Edit, 3xx Singularity, 4xx Run,
/// 5xx Options, 7xx Flow-Lines, 8xx Circulation, 9xx Help), the command buttons 601-607, the edit boxes
/// 1003-1005 and the plot window's own 30000.
inline constexpr int New = 101;
inline constexpr int Open = 102;
inline constexpr int Save = 103;
inline constexpr int SaveAs = 104;
inline constexpr int Print = 105;
inline constexpr int PrinterSetup = 107;
inline constexpr int ExportPicture = 109; ///< beyond the original menu: the picture as PNG or SVG
inline constexpr int Exit = 108;
inline constexpr int Cut = 201;
inline constexpr int Copy = 202;
inline constexpr int Paste = 203;
inline constexpr int RefreshScreen = 204;
inline constexpr int Undo = 205;
inline constexpr int Redo = 206;
inline constexpr int KindSource = 301;
inline constexpr int KindVortex = 302;
inline constexpr int KindDipole = 303;
inline constexpr int SingularityList = 304;
inline constexpr int Go = 401;
inline constexpr int ParticleEmission = 402;
inline constexpr int FlowSquares = 404;
inline constexpr int ResetData = 405;
inline constexpr int Scale = 501;
inline constexpr int PlotParameters = 502;
inline constexpr int DrawOptions = 503;
inline constexpr int AxisOn = 504;
inline constexpr int Colors = 508;
inline constexpr int Palette = 509;
inline constexpr int FocusIntensity = 510;
inline constexpr int FocusAngle = 511;
inline constexpr int FocusSpeed = 512;
inline constexpr int InsertMode = 513;
inline constexpr int MoveMode = 514;
inline constexpr int DeleteMode = 515;
inline constexpr int CirculationMode = 516;
inline constexpr int GraphMode = 517;
inline constexpr int BrushSize = 518;
inline constexpr int StagnationPoints = 530; ///< beyond the original menu: marks where the flow stands still
inline constexpr int LiveRedraw =
    531;                              ///< beyond the original menu: the picture follows a dragged singularity
inline constexpr int ZoomIn = 532;    ///< beyond the original menu: the wheel's zoom about the plot's centre
inline constexpr int ZoomOut = 533;   ///< beyond the original menu: its way back
inline constexpr int ResetView = 534; ///< beyond the original menu: Home from any focus
inline constexpr int OpenButton = 601;
inline constexpr int SaveButton = 602;
inline constexpr int PrintButton = 603;
inline constexpr int PaletteButton = 604;
inline constexpr int GoButton = 605;
inline constexpr int RefreshButton = 606;
inline constexpr int ColorsButton = 607;
inline constexpr int FlowLinesFirst = 701; ///< 701..706: FlowLineKind = command - 700
inline constexpr int FlowLinesLast = 706;
inline constexpr int Rectangular = 801;
inline constexpr int Elliptical = 802;
inline constexpr int CirculationPoints = 820;
inline constexpr int HelpIndex = 901;
inline constexpr int HelpKeyboard = 902;
inline constexpr int About = 999;
inline constexpr int IntensityBox = 1003;
inline constexpr int AngleBox = 1004;
inline constexpr int SpeedBox = 1005;
inline constexpr int CreateRetainedPicture = 30000;

} // namespace velkora::cmd
