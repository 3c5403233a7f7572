// Electrical layers, base layers, the "Elektrik" text style, line weights and the
// installation selection (see layers.h).
#include "model/layers.h"

#include <unordered_map>

#include "engine/text_case.h"
#include "model/layer_names.h"

namespace dvp {

namespace {

// Adds a layer unless the drawing has it; returns the layer's handle either way (0 when it
// neither exists nor could be added).
LayerId addOrFind(Cad& cad, std::string_view name, int colour, const std::string& linetype,
                  int weight) {
    // cadAddLayer yields a nonzero handle only when it added the layer. Otherwise the existing
    // layer is looked up, so a layer already in the drawing keeps its colour, linetype and weight.
    const std::string n(name);
    if (LayerId id = cad.cadAddLayer(n, colour, linetype, weight))
        return id;
    return cad.cadLayerId(n);
}

// Makes the named linetype available in the drawing: the definition from the linetype file
// when it has one (a linetype the drawing already has is kept as it is), else the drawing's
// own. Returns the name as the drawing spells it, or nothing.
std::optional<std::string> obtainLinetype(Drawing& d, std::string_view name,
                                          const LinetypeSource& source) {
    // With no source, or when the file lacks the linetype, only the drawing's own definition can
    // serve. A loaded copy gets an empty handle, so the drawing assigns one, and it takes the
    // requested name.
    if (source) {
        if (std::optional<Linetype> lt = source(name)) {
            lt->handle = {};
            lt->name = std::string(name);
            d.addLinetype(*lt);
        }
    }
    if (const Linetype* lt = d.linetype(d.linetypeByName(name)))
        return lt->name;
    return std::nullopt;
}

// Only rows marked kept are recorded. The entry is overwritten on every call and becomes 0 when
// the layer is absent.
void keepHandle(ProgramState& state, const Cad& cad, std::string_view name) {
    const ElectricalLayerSpec* entry = electricalLayerSpec(name);
    if (entry && entry->kept)
        state.layerHandles[std::string(name)] = cad.cadLayerId(name);
}

} // namespace

LayerCreation createElectricalLayers(Cad& cad, ProgramState& state, const LayerDefaults& rows,
                                     const LinetypeSource& linetypes) {
    LayerCreation result;
    Drawing& d = cad.drawing();
    Transaction tr(d, "Elektrik Katmanları");

    // Rows 0 to 6 need their own linetype. When it can be neither loaded nor found and the layer
    // is missing, the name goes to uncreated instead of being added.
    for (size_t i = 0; i < kRowsWithNamedLinetype; ++i) {
        const std::string_view name = kLayerDefaultOrder[i];
        // The result is used unchecked because the first seven default names all have rows in the
        // table.
        const std::string_view ltName = electricalLayerSpec(name)->linetype;
        if (std::optional<std::string> lt = obtainLinetype(d, ltName, linetypes))
            addOrFind(cad, name, rows[i].colour, *lt, rows[i].lineWeight);
        else if (!cad.cadLayerId(name))
            result.uncreated.emplace_back(name);
    }
    // The remaining rows use Continuous. The lighting outlet layer has no sheet row; it is added
    // right after lighting with its fixed colour 6 and weight 50.
    for (size_t i = kRowsWithNamedLinetype; i < kLayerDefaultRowCount; ++i) {
        addOrFind(cad, kLayerDefaultOrder[i], rows[i].colour, kContinuous, rows[i].lineWeight);
        if (kLayerDefaultOrder[i] == layer::kLighting)
            addOrFind(cad, layer::kLightingOutlet, 6, kContinuous, 50);
    }
    // These take fixed values, not rows: walls and columns get colour 7, chimney and furniture
    // colour 9, all weight 20.
    addOrFind(cad, layer::kWalls, 7, kContinuous, 20);
    addOrFind(cad, layer::kColumns, 7, kContinuous, 20);
    addOrFind(cad, layer::kChimney, 9, kContinuous, 20);
    addOrFind(cad, layer::kFurniture, 9, kContinuous, 20);

    // Handles are refreshed only after every layer exists, so newly added layers are recorded;
    // table rows that were never created store 0.
    for (const ElectricalLayerSpec& entry : electricalLayerTable())
        keepHandle(state, cad, entry.name);
    return result;
}

bool electricalLayersExist(const Cad& cad) {
    // Only the socket layer is tested, so this can be true while other electrical layers are
    // missing.
    return bool(cad.cadLayerId(layer::kSocket));
}

std::optional<LayerCreation> createDefaultLayers(Cad& cad, ProgramState& state, Interaction& ui,
                                                 const LinetypeSource& linetypes) {
    const Answer a = ui.message(kDefaultLayersQuestion, kDefaultLayersTitle, Buttons::YesNo,
                                Icon::Question, Answer::No);
    // Any answer other than Yes, including the default No, leaves the drawing untouched.
    if (a != Answer::Yes)
        return std::nullopt;
    return createElectricalLayers(cad, state, builtInLayerDefaults(), linetypes);
}

void createBaseLayers(Cad& cad, ProgramState& state) {
    Transaction tr(cad.drawing(), "Temel Katmanlar");
    addOrFind(cad, layer::kWalls, 7, kContinuous, 20);
    addOrFind(cad, layer::kColumns, 2, kContinuous, 20);
    addOrFind(cad, layer::kChimney, 2, kContinuous, 20);
    // Only the furniture handle is stored, and it is stored even when addOrFind yields 0.
    state.layerHandles[layer::kFurniture] = addOrFind(cad, layer::kFurniture, 9, kContinuous, 20);
    addOrFind(cad, layer::kRooms, 2, kContinuous, 20);
    addOrFind(cad, layer::kFloors, 7, kContinuous, 20);
}

StyleId useElectricalTextStyle(Cad& cad) {
    StyleId style = cad.cadFindTextStyle(kElectricalTextStyle);
    if (!style)
        style = cad.cadAddTextStyle(kElectricalTextStyle, "arial", 0);
    // The current style is set only when a style was found or added; otherwise 0 is returned and
    // nothing changes.
    if (style)
        cad.drawing().setCurrentTextStyle(style);
    return style;
}

size_t kalinlikDuzelt(Cad& cad) {
    Drawing& d = cad.drawing();
    // An empty drawing returns here, before any redraw.
    if (d.entityCount() == 0)
        return 0;
    // Required weight per layer handle, worked out once per layer.
    std::unordered_map<uint32_t, std::optional<int>> required;
    for (const Layer& l : d.layers())
        required[l.handle.value] = installationLineWeight(l.name, NameMatch::IgnoreCase);
    std::vector<std::pair<EntityId, int>> changes;
    // Changes are gathered during the walk and applied afterwards in one transaction, so no entity
    // is modified while the drawing is being walked.
    d.forEachEntity([&](const Entity& e) {
        auto it = required.find(e.layer.value);
        if (it != required.end() && it->second && e.lineWeight != *it->second)
            changes.emplace_back(e.handle, *it->second);
    });
    if (!changes.empty()) {
        Transaction tr(d, "Çizgi Kalınlıklarını Düzelt");
        for (const auto& [id, weight] : changes)
            d.modify(id, [w = weight](Entity& e) { e.lineWeight = w; });
    }
    // The drawing is redrawn even when nothing changed.
    cad.cadRedraw();
    return changes.size();
}

size_t kalinlikDuzeltCommand(Cad& cad, Interaction& ui) {
    const size_t n = kalinlikDuzelt(cad);
    // The message is shown whatever the count, zero included.
    ui.message(kWeightsFixedMessage, "Devreplan", Buttons::Ok, Icon::Information);
    cad.cadCancelCommand();
    return n;
}

size_t selectInstallation(Cad& cad, NameMatch match) {
    cad.cadUnselectAll();
    const Drawing& d = cad.drawing();
    std::unordered_map<uint32_t, bool> wanted;
    for (const Layer& l : d.layers()) {
        // "elkmetin" is not an installation layer, so it is matched here by name. A locked layer
        // is excluded whatever its name.
        const bool metin = match == NameMatch::IgnoreCase ? equalsIgnoreCase(l.name, layer::kTexts)
                                                          : l.name == layer::kTexts;
        wanted[l.handle.value] = !l.locked && (metin || isInstallationLayer(l.name, match));
    }
    size_t n = 0;
    d.forEachEntity([&](const Entity& e) {
        // Only these seven kinds can be selected; any other kind returns from the callback at
        // once.
        switch (e.kind()) {
        case EntityKind::Line:
        case EntityKind::Polyline:
        case EntityKind::Circle:
        case EntityKind::Arc:
        case EntityKind::Ellipse:
        case EntityKind::Text:
        case EntityKind::Insert:
            break;
        default:
            return;
        }
        auto it = wanted.find(e.layer.value);
        if (it != wanted.end() && it->second)
            n += cad.selection().add(e.handle);
    });
    // The event is emitted only when something was selected, although the earlier unselect always
    // happens.
    if (n) {
        EngineEvent changed;
        changed.type = EventType::SelectionChanged;
        cad.emit(changed);
    }
    return n;
}

} // namespace dvp
