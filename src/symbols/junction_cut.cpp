// Cutting lines at a junction box (see junction_cut.h).
#include "symbols/junction_cut.h"

#include <vector>

#include "engine/selection.h"
#include "engine/text_case.h"
#include "model/element_kind.h"
#include "model/layer_names.h"

namespace dvp {

namespace {

// Matches one of the listed layers ignoring case, or any layer whose name starts with the riser
// prefix.
bool cutLayer(std::string_view name) {
    static const std::string_view layers[] = {
        layer::kLighting,    layer::kSocket,   layer::kTelephone, layer::kTelevision,
        layer::kData,        layer::kUps,      layer::kBell,      layer::kFireAlarm,
        layer::kLoudspeaker, layer::kEarthing, layer::kWalls,     layer::kSymbols};
    for (std::string_view l : layers)
        if (equalsIgnoreCase(name, l))
            return true;
    return startsWithIgnoreCase(name, layer::kRiserPrefix);
}

} // namespace

int cutLinesAtJunction(Cad& cad, Point p, double r) {
    Drawing& d = cad.drawing();
    // The square's corners run clockwise from the top-left, with half-side r around p.
    const std::vector<Point> square = {
        {p.x - r, p.y + r}, {p.x + r, p.y + r}, {p.x + r, p.y - r}, {p.x - r, p.y - r}};
    const std::vector<EntityId> found = queryPolygon(d, square);
    // A temporary circle serves as the cutting edge for cadTrimAt. It is erased at the end, so the
    // drawing keeps no circle.
    const EntityId circle = cad.cadAddCircle(p.x, p.y, kJunctionRadius);
    int changed = 0;
    for (EntityId id : found) {
        const Entity* e = d.entity(id);
        if (!e)
            continue;
        if (e->kind() == EntityKind::Line || e->kind() == EntityKind::Polyline) {
            const Layer* l = d.layer(e->layer);
            // Only trims that cadTrimAt reports as done are counted.
            if (l && cutLayer(l->name) && cad.cadTrimAt(id, circle, p))
                ++changed;
        } else if (const auto* ins = e->tryAs<InsertGeom>()) {
            // Only the electrical symbols step aside: a block of the architect's plan that
            // happens to cross the square stays where it is.
            const Layer* l = d.layer(e->layer);
            if (!l || !equalsIgnoreCase(l->name, layer::kSymbols))
                continue;
            const Block* b = d.block(ins->block);
            // A reference to a missing block gets an empty name and is treated like any other
            // symbol.
            const std::string name = b ? b->name : std::string();
            const ElementKind kind = elementKindOf(name);
            if (kind == ElementKind::Panel || kind == ElementKind::Feed ||
                equalsIgnoreCase(trimBlanks(name), "Zil Trafosu zyf"))
                continue;
            // Every moved symbol is counted; the move itself reports nothing back.
            cad.cadSetInsertPoint(id, vuPolarPoint(p, ins->rotation, kJunctionRadius));
            ++changed;
        }
    }
    cad.cadEraseEntity(circle);
    return changed;
}

} // namespace dvp
