// The names of the program's layers, written once: the installation layers the walks read,
// the symbol and text layers, and the base layers of a new drawing. Code names layers by
// these constants, never by string literals of its own.
#pragma once

namespace dvp::layer {

// Installation lines.
inline constexpr const char* kSocket = "elkprizhat";
inline constexpr const char* kLighting = "elkisikhat";
inline constexpr const char* kLightingOutlet = "elkisiksorti";
// Riser lines: every layer beginning with the prefix, single- and three-phase.
inline constexpr const char* kRiserPrefix = "elkkolonhat";
inline constexpr const char* kRiser1F = "elkkolonhat1F";
inline constexpr const char* kRiser3F = "elkkolonhat3F";
inline constexpr const char* kMotor = "elkmotorhat";
inline constexpr const char* kUps = "elkupshat";
// Weak-current lines.
inline constexpr const char* kTelevision = "elktelevizhat";
inline constexpr const char* kTelephone = "elktelefonhat";
inline constexpr const char* kBell = "elkzilhat";
inline constexpr const char* kFireAlarm = "elkyangin";
inline constexpr const char* kData = "elkdata";
inline constexpr const char* kEarthing = "elktoprak";
inline constexpr const char* kLoudspeaker = "elkhoperlor";
// Symbols and the electrical texts.
inline constexpr const char* kSymbols = "elksembol";
inline constexpr const char* kTexts = "elkmetin";
// Base layers: walls and generated tables, columns, chimneys, furniture, rooms, floors.
inline constexpr const char* kWalls = "elkDuvar";
inline constexpr const char* kColumns = "elkKolon";
inline constexpr const char* kChimney = "elkBaca";
inline constexpr const char* kFurniture = "elkTefris";
inline constexpr const char* kRooms = "elkmahal";
inline constexpr const char* kFloors = "elkkatlar";

// The installation layers by name (risers by their prefix): what `selectInstallation`, the
// count's filtered view and the selection helpers take, besides the symbol layer.
inline constexpr const char* kInstallationLines[] = {
    kSocket, kLighting, kTelevision, kTelephone, kBell, kFireAlarm, kData, kEarthing, kLoudspeaker};

} // namespace dvp::layer
