// The electrical layer table and its name rules (see layer_table.h).
#include "model/layer_table.h"

#include "engine/text_case.h"
#include "model/layer_names.h"

namespace dvp {

namespace {

constexpr std::string_view kCont = kContinuous;

// Twenty-one rows, each with name, palette colour, linetype, weight in hundredths of a millimetre
// and the kept flag. The only riser rows are kRiser1F and kRiser3F, so any other layer beginning
// with the riser prefix has no row and electricalLayerSpec gives nullptr for it.
constexpr std::array<ElectricalLayerSpec, 21> kTable = {{
    {layer::kSocket, 1, kCont, 50, true},
    {layer::kLighting, 3, kCont, 50, true},
    {layer::kLightingOutlet, 6, kCont, 50, true},
    {layer::kRiser1F, 1, kCont, 60, true},
    {layer::kRiser3F, 1, kCont, 60, true},
    {layer::kUps, 30, kCont, 50, true},
    {layer::kTelevision, 4, "ACAD_ISO14W100", 30, true},
    {layer::kTelephone, 4, "ACAD_ISO12W100", 30, true},
    {layer::kBell, 4, "ACAD_ISO04W100", 30, true},
    {layer::kFireAlarm, 4, "elkyangin", 20, true},
    {layer::kData, 4, "elkdata", 20, true},
    {layer::kLoudspeaker, 4, "elkhoperlor", 20, true},
    {layer::kEarthing, 0, "ACAD_ISO02W100", 20, true},
    {layer::kSymbols, 4, kCont, 30, true},
    {layer::kTexts, 3, kCont, 20, true},
    {layer::kWalls, 7, kCont, 20, false},
    {layer::kColumns, 7, kCont, 20, false},
    {layer::kChimney, 9, kCont, 20, false},
    {layer::kFurniture, 9, kCont, 20, true},
    {layer::kRooms, 2, kCont, 20, false},
    {layer::kFloors, 7, kCont, 20, false},
}};

bool same(std::string_view a, std::string_view b, NameMatch match) {
    return match == NameMatch::IgnoreCase ? equalsIgnoreCase(a, b) : a == b;
}

// In exact mode substr clamps to the text's length, so a name shorter than the prefix compares
// unequal instead of failing.
bool startsWith(std::string_view text, std::string_view prefix, NameMatch match) {
    return match == NameMatch::IgnoreCase ? startsWithIgnoreCase(text, prefix)
                                          : text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::span<const ElectricalLayerSpec> electricalLayerTable() {
    return kTable;
}

// Linear search with an exact, case-sensitive comparison whatever matching the caller uses
// elsewhere. A name in another case, or any name without a row, gives nullptr.
const ElectricalLayerSpec* electricalLayerSpec(std::string_view name) {
    for (const auto& s : kTable)
        if (s.name == name)
            return &s;
    return nullptr;
}

LayerDefaults builtInLayerDefaults() {
    LayerDefaults rows;
    for (size_t i = 0; i < kLayerDefaultRowCount; ++i) {
        // The result is used unchecked because each of the fourteen names in kLayerDefaultOrder
        // has a row in kTable.
        const ElectricalLayerSpec* s = electricalLayerSpec(kLayerDefaultOrder[i]);
        rows[i] = {std::string(s->name), s->colour, s->lineWeight, std::string(s->linetype)};
    }
    return rows;
}

LayerDefaults layerDefaultsFromDrawing(const Drawing& d) {
    LayerDefaults rows = builtInLayerDefaults();
    for (LayerDefaultRow& row : rows) {
        // The row keeps its name. Colour, weight and linetype come from the drawing's layer when
        // it exists; otherwise the built-in values set above remain.
        if (const Layer* l = d.layer(d.layerByName(row.name))) {
            row.colour = l->colour;
            row.lineWeight = l->lineWeight;
            row.linetypeId = l->linetype;
        }
    }
    return rows;
}

bool isInstallationLayer(std::string_view name, NameMatch match) {
    // The prefix test comes first, so a name such as "elkkolonhatX" counts as installation without
    // having a row of its own.
    if (startsWith(name, layer::kRiserPrefix, match))
        return true;
    if (same(name, layer::kSymbols, match))
        return true;
    for (std::string_view n : layer::kInstallationLines)
        if (same(name, n, match))
            return true;
    return false;
}

std::optional<int> installationLineWeight(std::string_view name, NameMatch match) {
    if (!isInstallationLayer(name, match))
        return std::nullopt;
    // Checked in this order after isInstallationLayer: "elkkolonhat3F" gives 60, "elkprizhat" 50,
    // "elksembol" 30 and "elkdata" 20, while "elkmetin" gives nothing.
    if (startsWith(name, layer::kRiserPrefix, match))
        return 60;
    if (same(name, layer::kSocket, match) || same(name, layer::kLighting, match))
        return 50;
    if (same(name, layer::kSymbols, match))
        return 30;
    return 20;
}

} // namespace dvp
