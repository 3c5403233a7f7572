// Selection helpers (see selection_helpers.h).
#include "aids/selection_helpers.h"

#include <functional>

#include "engine/selection.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/element_kind.h"
#include "model/layer_names.h"
#include "model/layer_table.h"
#include "model/layers.h"

namespace dvp {

namespace {

// Adds every selectable entity that `wanted` accepts to the selection, with one
// selection-changed event at the end. Returns how many entities `wanted` accepted.
size_t selectWhere(Cad& cad, const std::function<bool(const Entity&)>& wanted) {
    // Entities that are already selected are still counted. The event is sent only when at least
    // one add reported a change.
    const Drawing& d = cad.drawing();
    size_t n = 0;
    bool changed = false;
    d.forEachEntity([&](const Entity& e) {
        if (!selectable(d, e) || !wanted(e))
            return;
        ++n;
        changed |= cad.selection().add(e.handle);
    });
    if (changed)
        cad.emit(EngineEvent{.type = EventType::SelectionChanged});
    return n;
}

// The last `count` characters of a UTF-8 text, counted as letters ("Armatür" gives "tür").
std::string lastCharacters(const std::string& text, int count) {
    // A count larger than the number of characters returns the whole text. "Armatür" with 3 steps
    // back over r, the two bytes of ü, then t.
    size_t at = text.size();
    while (at > 0 && count > 0) {
        --at;
        // Continuation bytes (10xxxxxx) belong to the character that starts before them.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            --count;
    }
    return text.substr(at);
}

const Layer* layerOf(const Cad& cad, const Entity& e) {
    return cad.drawing().layer(e.layer);
}

// Entities whose layer is missing are never kept.
bool onInstallationOrTexts(const Cad& cad, const Entity& e) {
    const Layer* l = layerOf(cad, e);
    return l && (equalsIgnoreCase(l->name, layer::kTexts) ||
                 isInstallationLayer(l->name, NameMatch::IgnoreCase));
}

// The single selected entity; a message when there are several or none.
const Entity* onlySelected(Cad& cad, Interaction& ui) {
    const size_t n = cad.cadSelectedCount();
    if (n == 0) {
        ui.message(kNothingSelectedMessage);
        return nullptr;
    }
    if (n > 1) {
        ui.message(kSeveralSelectedMessage);
        return nullptr;
    }
    return cad.drawing().entity(cad.cadSelectedEntity(0));
}

// Colour and linetype are copied from the model before the selection is cleared. The model matches
// its own criteria, so it is selected again.
void selectLikeTheOnlySelected(Cad& cad, Interaction& ui, bool linetypeToo) {
    if (const Entity* model = onlySelected(cad, ui)) {
        const int colour = model->colour;
        const std::string linetype = model->linetype;
        cad.cadUnselectAll();
        selectWhere(cad, [&](const Entity& e) {
            return e.colour == colour && (!linetypeToo || equalsIgnoreCase(e.linetype, linetype));
        });
    }
    // Repaints even when only a message was shown.
    cad.cadRepaint();
}

} // namespace

size_t selectAllInstallation(Cad& cad) {
    const size_t n = selectInstallation(cad, NameMatch::IgnoreCase);
    cad.cadRedraw();
    return n;
}

std::vector<std::string> elementKindChoices() {
    return {"Kesit",   "Anahtar", "Pano", "Priz",
            "Armatür", "Besleme", "Kutu", "Zayıf Akım Sembolleri"};
}

size_t selectElementKind(Cad& cad, const std::string& choice) {
    std::string text = choice;
    // Only these three choices are mapped. Any other choice is cut to its own last three
    // characters, for example "Priz" gives "riz".
    if (choice == "Pano")
        text = "Panosu";
    else if (choice == "Kutu")
        text = "Kutusu";
    else if (choice == "Zayıf Akım Sembolleri")
        text = "zyf";
    const std::string ending = lastCharacters(text, 3);
    const Drawing& d = cad.drawing();
    // Only block references are candidates, and the current selection is added to rather than
    // cleared.
    return selectWhere(cad, [&](const Entity& e) {
        const auto* ins = e.tryAs<InsertGeom>();
        const Block* b = ins ? d.block(ins->block) : nullptr;
        return b && blockNameEndsWith(b->name, ending);
    });
}

size_t selectNonInstallation(Cad& cad) {
    cad.cadUnselectAll();
    const size_t n = selectWhere(cad, [&](const Entity& e) {
        const Layer* l = layerOf(cad, e);
        // Entities on a missing or locked layer are left out.
        return l && !l->locked && !isInstallationLayer(l->name, NameMatch::IgnoreCase);
    });
    cad.cadRedraw();
    return n;
}

void selectSameLayerAndType(Cad& cad, Interaction& ui) {
    // Only the first selected entity is used, and the current selection is kept. The count
    // includes the model and anything else that was already selected and matches.
    const Entity* model = cad.drawing().entity(cad.cadSelectedEntity(0));
    if (!model) {
        ui.message(kNoDrawingElementMessage);
        cad.cadUnselectAll();
    } else {
        const LayerId layer = model->layer;
        const int type = cad.cadEntityType(model->handle);
        const size_t n = selectWhere(cad, [&](const Entity& e) {
            return e.layer == layer && cad.cadEntityType(e.handle) == type;
        });
        ui.message(std::to_string(n) + kSelectedCountSuffix);
    }
    cad.cadCancelCommand();
    cad.cadRepaint();
}

void selectSameColourAndLinetype(Cad& cad, Interaction& ui) {
    selectLikeTheOnlySelected(cad, ui, true);
}

void selectSameColour(Cad& cad, Interaction& ui) {
    selectLikeTheOnlySelected(cad, ui, false);
}

void selectSameLayer(Cad& cad, Interaction& ui) {
    const Entity* model = onlySelected(cad, ui);
    if (!model) {
        cad.cadCancelCommand();
        return;
    }
    const LayerId layer = model->layer;
    cad.cadUnselectAll();
    selectWhere(cad, [&](const Entity& e) { return e.layer == layer; });
    cad.cadRedraw();
}

void selectSameBlock(Cad& cad, Interaction& ui) {
    const Entity* model = cad.drawing().entity(cad.cadSelectedEntity(0));
    const auto* ins = model ? model->tryAs<InsertGeom>() : nullptr;
    if (!ins) {
        // With nothing selected the message says there is no block; with a selected entity that is
        // not a block reference it says the entity is not a block.
        ui.message(model ? kNotABlockMessage : kNoBlockMessage);
        cad.cadUnselectAll();
    } else {
        const BlockId block = ins->block;
        const size_t n = selectWhere(cad, [&](const Entity& e) {
            const auto* other = e.tryAs<InsertGeom>();
            return other && other->block == block;
        });
        ui.message(cad.cadBlockName(block) + " adındaki " + std::to_string(n) +
                   " adet blok seçildi.");
    }
    cad.cadCancelCommand();
    cad.cadRepaint();
}

void keepInstallation(Cad& cad, Interaction& ui) {
    // Fewer than two selected entities counts as no area to filter.
    if (cad.cadSelectedCount() <= 1) {
        ui.message(kNoAreaMessage);
        cad.cadCancelCommand();
        return;
    }
    // The ids are copied before the selection is cleared and rebuilt. Ids whose entity no longer
    // exists drop out. One change event is sent at the end, whatever was kept.
    const std::vector<EntityId> chosen = cad.selection().items();
    cad.selection().clear();
    for (EntityId id : chosen)
        if (const Entity* e = cad.drawing().entity(id); e && onInstallationOrTexts(cad, *e))
            cad.selection().add(id);
    cad.emit(EngineEvent{.type = EventType::SelectionChanged});
    cad.cadRedraw();
}

bool moveToTargetLayer(Cad& cad, Interaction& ui, ProgramState& state) {
    if (cad.cadSelectedCount() == 0) {
        ui.message(kNothingSelectedMessage);
        cad.cadCancelCommand();
        return false;
    }
    Drawing& d = cad.drawing();
    Transaction tr(d, "Katman Değiştir");
    // When the target layer is missing the base layers are created and the lookup runs again. If
    // it is still missing, the Transaction is cancelled so that no layers are left behind.
    if (!cad.cadLayerId(state.retargetLayerName))
        createBaseLayers(cad, state);
    const LayerId target = cad.cadLayerId(state.retargetLayerName);
    const Layer* l = d.layer(target);
    if (!l) {
        tr.cancel();
        return false;
    }
    // The layer's colour, linetype and weight are copied once so that every moved entity takes the
    // same values.
    const Layer style = *l;
    auto restyle = [&](Entity& e) {
        e.layer = target;
        e.colour = style.colour;
        e.linetype = style.linetype;
        e.lineWeight = style.lineWeight;
    };
    // Block definitions are restyled after the selected references. A definition is shared, so
    // every other reference to it in the drawing shows the change too. A block referenced more
    // than once is restyled again with the same values.
    std::vector<BlockId> blocks;
    for (EntityId id : cad.selection().items()) {
        const Entity* e = d.entity(id);
        if (!e)
            continue;
        if (const auto* ins = e->tryAs<InsertGeom>())
            blocks.push_back(ins->block);
        d.modify(id, restyle);
    }
    for (BlockId b : blocks)
        d.modifyBlock(b, [&](Block& block) {
            for (Entity& e : block.entities)
                restyle(e);
        });
    cad.cadRedraw();
    cad.cadUnselectAll();
    return true;
}

std::vector<std::string> targetLayerChoices(const Cad& cad) {
    std::vector<std::string> names;
    for (const Layer& l : cad.drawing().layers())
        if (!equalsIgnoreCase(l.name, layer::kWalls))
            names.push_back(l.name);
    return names;
}

std::string targetLayerTip(const std::string& layerName) {
    return "Seçili Elemanların katmanlarını " + layerName + " katmanına dönüştürür.";
}

size_t siliniyor(Cad& cad, Point p, EntityId erased) {
    constexpr double kHalfSide = 2.48;
    constexpr double kStartReach = 4;
    constexpr double kEndReach = 3;
    Drawing& d = cad.drawing();
    // The search square is 4.96 units wide and centred on p. Endpoints are then judged by their
    // own distance, not by the square.
    const std::vector<Point> square{{p.x - kHalfSide, p.y + kHalfSide},
                                    {p.x + kHalfSide, p.y + kHalfSide},
                                    {p.x + kHalfSide, p.y - kHalfSide},
                                    {p.x - kHalfSide, p.y - kHalfSide}};
    size_t changed = 0;
    for (EntityId id : queryPolygon(d, square)) {
        const Entity* e = d.entity(id);
        if (!e || id == erased)
            continue;
        const Layer* l = layerOf(cad, *e);
        const bool lineLayer = l && (equalsIgnoreCase(l->name, layer::kWalls) ||
                                     isInstallationLayer(l->name, NameMatch::IgnoreCase));
        if (const auto* line = e->tryAs<LineGeom>()) {
            if (!lineLayer)
                continue;
            // For example, with p = (100,100) a line from (103,100) to (150,100) has its start 3
            // away, which is under 4, so the start moves to p and the end stays put. The start and
            // end have different reaches, so both ends can snap when they are close enough.
            const bool a = vuGetDist(line->a, p) < kStartReach;
            const bool b = vuGetDist(line->b, p) < kEndReach;
            if (a || b) {
                d.modify(id, [&](Entity& x) {
                    auto& g = x.as<LineGeom>();
                    if (a)
                        g.a = p;
                    if (b)
                        g.b = p;
                });
                ++changed;
            }
        } else if (const auto* pl = e->tryAs<PolylineGeom>()) {
            if (!lineLayer || pl->vertices.empty())
                continue;
            const bool a = vuGetDist(pl->vertices.front().p, p) < kStartReach;
            const bool b = vuGetDist(pl->vertices.back().p, p) < kEndReach;
            if (a || b) {
                d.modify(id, [&](Entity& x) {
                    auto& g = x.as<PolylineGeom>();
                    if (a)
                        g.vertices.front().p = p;
                    if (b)
                        g.vertices.back().p = p;
                });
                ++changed;
            }
        } else if (const auto* ins = e->tryAs<InsertGeom>()) {
            const Block* b = d.block(ins->block);
            const std::string name = b ? b->name : std::string();
            // Boards, the bell transformer (trimmed name, case ignored) and references already at
            // p are not touched.
            if (elementKindOf(name) == ElementKind::Panel ||
                equalsIgnoreCase(trimBlanks(name), "Zil Trafosu zyf") || ins->position == p)
                continue;
            cad.cadSetInsertPoint(id, p);
            ++changed;
        }
    }
    cad.cadUnselectAll();
    cad.cadRedraw();
    return changed;
}

} // namespace dvp
