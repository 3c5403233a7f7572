// The electrical layers: their built-in colours, linetypes, line weights and "kept" flags,
// the fourteen rows of the layer-defaults sheet, and the installation-layer name rules.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/drawing.h"
#include "model/element_kind.h"
#include "model/layer_names.h"

namespace dvp {

struct ElectricalLayerSpec {
    std::string_view name;
    int colour;                // colour index of the engine's palette
    std::string_view linetype; // "Continuous" or a linetype of the linetype file
    int lineWeight;            // hundredths of a millimetre
    bool kept;                 // its handle is part of the shared layer handles
};

// The built-in layer table, in the order the layers are listed to the user.
std::span<const ElectricalLayerSpec> electricalLayerTable();
const ElectricalLayerSpec* electricalLayerSpec(std::string_view name);

// One row of the layer-defaults sheet. Rows are identified by position; `name` is only
// written for the reader of the sheet, and `linetypeId` (the layer's linetype name) is
// written on save and never read.
struct LayerDefaultRow {
    std::string name;
    int colour = 7;
    int lineWeight = 20;
    std::string linetypeId;
    bool operator==(const LayerDefaultRow&) const = default;
};

inline constexpr size_t kLayerDefaultRowCount = 14;
using LayerDefaults = std::array<LayerDefaultRow, kLayerDefaultRowCount>;

// The layer each row stands for, in the fixed row order of the sheet.
inline constexpr std::array<std::string_view, kLayerDefaultRowCount> kLayerDefaultOrder = {
    layer::kEarthing,  layer::kLoudspeaker, layer::kData,    layer::kFireAlarm, layer::kBell,
    layer::kTelephone, layer::kTelevision,  layer::kUps,     layer::kRiser1F,   layer::kRiser3F,
    layer::kSocket,    layer::kLighting,    layer::kSymbols, layer::kTexts};
// The first seven rows have a linetype of their own, loaded from the linetype file.
inline constexpr size_t kRowsWithNamedLinetype = 7;

// The rows with the values of the built-in table.
LayerDefaults builtInLayerDefaults();
// The rows with the properties of the drawing's layers; a layer the drawing does not have
// gives its built-in values.
LayerDefaults layerDefaultsFromDrawing(const Drawing& d);

// The installation layers: "elkprizhat", every layer beginning with "elkkolonhat",
// "elkisikhat", "elktelevizhat", "elktelefonhat", "elkzilhat", "elkyangin", "elkdata",
// "elktoprak", "elkhoperlor" and "elksembol".
bool isInstallationLayer(std::string_view layerName, NameMatch match = NameMatch::Exact);

// The line weight an entity on an installation layer must have, or nothing for other layers:
// 60 for the riser layers, 50 for socket and lighting lines, 30 for symbols, 20 for the
// weak-current and earthing layers.
std::optional<int> installationLineWeight(std::string_view layerName,
                                          NameMatch match = NameMatch::Exact);

} // namespace dvp
