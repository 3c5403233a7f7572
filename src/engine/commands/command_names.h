// The names under which the engine's commands are started (`cadRunCommand`) and reported in
// the command-start, command-point and command-end events. Names are matched ignoring case.
#pragma once

namespace dvp::cmd {

// Drawing
inline constexpr const char* Line = "LINE";
inline constexpr const char* Polyline = "PLINE";
inline constexpr const char* Multiline = "MLINE";
inline constexpr const char* Rectangle = "RECTANG";
inline constexpr const char* Polygon = "POLYGON";
inline constexpr const char* Circle = "CIRCLE";     // centre, radius
inline constexpr const char* Circle2P = "CIRCLE2P"; // two ends of a diameter
inline constexpr const char* Circle3P = "CIRCLE3P"; // three points on it
inline constexpr const char* Arc3P = "ARC";         // start, second point, end
inline constexpr const char* ArcSCE = "ARC-SCE";    // start, centre, end
inline constexpr const char* ArcSCA = "ARC-SCA";    // start, centre, included angle
inline constexpr const char* ArcSCL = "ARC-SCL";    // start, centre, arc length
inline constexpr const char* ArcSEA = "ARC-SEA";    // start, end, included angle
inline constexpr const char* ArcCSE = "ARC-CSE";    // centre, start, end
inline constexpr const char* ArcCSA = "ARC-CSA";    // centre, start, included angle
inline constexpr const char* ArcCSL = "ARC-CSL";    // centre, start, arc length
inline constexpr const char* Ellipse = "ELLIPSE";
inline constexpr const char* Spline = "SPLINE";
inline constexpr const char* DrawPoint = "POINT";
inline constexpr const char* Text = "TEXT";
inline constexpr const char* MText = "MTEXT";
inline constexpr const char* Hatch = "HATCH";
inline constexpr const char* DimLinear = "DIMLINEAR";
inline constexpr const char* DimAligned = "DIMALIGNED";
inline constexpr const char* DimRadius = "DIMRADIUS";
inline constexpr const char* DimDiameter = "DIMDIAMETER";

// Editing
inline constexpr const char* Move = "MOVE";
inline constexpr const char* Copy = "COPY";
inline constexpr const char* Rotate = "ROTATE";
inline constexpr const char* Scale = "SCALE";
inline constexpr const char* Mirror = "MIRROR";
inline constexpr const char* Erase = "ERASE";
inline constexpr const char* Trim = "TRIM";
inline constexpr const char* Extend = "EXTEND";
inline constexpr const char* Explode = "EXPLODE";
inline constexpr const char* Join = "JOIN";
inline constexpr const char* Undo = "UNDO";
inline constexpr const char* Redo = "REDO";
inline constexpr const char* GripEdit = "GRIPEDIT";
inline constexpr const char* SelectAll = "SELECTALL";
inline constexpr const char* Unselect = "UNSELECT";
// Selects every entity of the current layer.
inline constexpr const char* SelectLayer = "SELECTLAYER";
// Asks for a text and selects the texts and block references whose text contains it.
inline constexpr const char* FindText = "FIND";
inline constexpr const char* CutClip = "CUTCLIP";
inline constexpr const char* CopyClip = "COPYCLIP";
inline constexpr const char* PasteClip = "PASTECLIP";

// Blocks
inline constexpr const char* MakeBlock = "BLOCK";
inline constexpr const char* Insert = "INSERT";
inline constexpr const char* AttDef = "ATTDEF";
inline constexpr const char* AttEdit = "ATTEDIT";
inline constexpr const char* Purge = "PURGE";

// Inquiry
inline constexpr const char* Distance = "DIST";
inline constexpr const char* Length = "LENGTH";
inline constexpr const char* Area = "AREA";

// View and settings
inline constexpr const char* ZoomWindow = "ZOOMWINDOW";
inline constexpr const char* ZoomExtents = "ZOOMEXTENTS";
inline constexpr const char* ZoomPrevious = "ZOOMPREVIOUS";
inline constexpr const char* ZoomRealtime = "ZOOMREALTIME";
inline constexpr const char* Pan = "PAN";
inline constexpr const char* ObjectSnapToggle = "OSNAP";
inline constexpr const char* GridToggle = "GRID";
inline constexpr const char* SnapToggle = "SNAP";
inline constexpr const char* PolarToggle = "POLAR";
inline constexpr const char* CrosshairToggle = "CROSSHAIR";
inline constexpr const char* Grips = "GRIPS";

// The tools the program's own commands build on.
inline constexpr const char* PickEntity = "PICKENTITY";
inline constexpr const char* PickPoint = "PICKPOINT";

} // namespace dvp::cmd
