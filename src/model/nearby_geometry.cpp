// Building the neighbourhood cache (see nearby_geometry.h).
#include "model/nearby_geometry.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/explode.h"
#include "engine/numbers.h"
#include "engine/selection.h"
#include "engine/shape.h"
#include "engine/text_case.h"
#include "model/cp1254.h"
#include "model/layer_names.h"

namespace dvp {

namespace {

std::string cacheLayerName(const Drawing& d, LayerId layer) {
    const Layer* l = d.layer(layer);
    // Layer names are cut to kNearLayerNameLength characters, and an unknown layer gives an empty
    // name.
    return l ? std::string(firstCharacters(l->name, kNearLayerNameLength)) : std::string();
}

void addSegment(NearbyGeometry& cache, const std::string& layer, EntityId entity, Point a,
                Point b) {
    cache.nearSegments.push_back({layer, entity, a.x, a.y, b.x, b.y});
}

void addPolylineSides(NearbyGeometry& cache, const std::string& layer, EntityId entity,
                      const PolylineGeom& g, const Affine* xf, bool round) {
    const size_t n = g.vertices.size();
    // Fewer than two vertices give nothing. Otherwise n vertices give n − 1 sides, plus a closing
    // side when closed, so a closed triangle gives 3. Only the vertex points are used.
    if (n < 2)
        return;
    auto place = [&](Point p) {
        // The transform is applied before rounding, so the two-decimal rounding is in drawing
        // coordinates.
        if (xf)
            p = xf->apply(p);
        if (round)
            p = {roundHalfEven(p.x, 2), roundHalfEven(p.y, 2)};
        return p;
    };
    for (size_t i = 0; i + 1 < n; ++i)
        addSegment(cache, layer, entity, place(g.vertices[i].p), place(g.vertices[i + 1].p));
    if (g.closed)
        addSegment(cache, layer, entity, place(g.vertices[n - 1].p), place(g.vertices[0].p));
}

// The lines and polyline sides of a block definition, carried to the reference's place
// and rounded to 2 decimals, on the reference's layer.
void breakUp(NearbyGeometry& cache, const Drawing& d, const InsertGeom& ins,
             const std::string& layer, EntityId entity) {
    const Block* blk = d.block(ins.block);
    // An unknown block adds nothing. Of the block's children, only lines and polylines are taken.
    if (!blk)
        return;
    const Affine xf = Affine::forInsert(ins, blk->base);
    for (const Entity& child : blk->entities) {
        if (const auto* l = child.tryAs<LineGeom>()) {
            const Point a = xf.apply(l->a), b = xf.apply(l->b);
            addSegment(cache, layer, entity, {roundHalfEven(a.x, 2), roundHalfEven(a.y, 2)},
                       {roundHalfEven(b.x, 2), roundHalfEven(b.y, 2)});
        } else if (const auto* p = child.tryAs<PolylineGeom>()) {
            addPolylineSides(cache, layer, entity, *p, &xf, true);
        }
    }
}

std::vector<Point> square(double x, double y, double r) {
    // The corners run clockwise from top-left: (x−r, y+r), (x+r, y+r), (x+r, y−r), (x−r, y−r).
    return {{x - r, y + r}, {x + r, y + r}, {x + r, y - r}, {x - r, y - r}};
}

} // namespace

void collectNearby(NearbyGeometry& cache, const Drawing& d, const Entity& e, bool breakUpInserts,
                   EntityId source) {
    // A nonzero source replaces the entity's handle, so pieces made in the scratch drawing are
    // recorded under the main drawing's entity.
    const EntityId id = source ? source : e.handle;
    if (const auto* l = e.tryAs<LineGeom>()) {
        addSegment(cache, cacheLayerName(d, e.layer), id, l->a, l->b);
    } else if (const auto* p = e.tryAs<PolylineGeom>()) {
        addPolylineSides(cache, cacheLayerName(d, e.layer), id, *p, nullptr, false);
    } else if (const auto* r = e.tryAs<RectangleGeom>()) {
        // The true corners of the rotated rectangle, width along its rotation.
        const auto c = rectangleCorners(*r);
        const std::string layer = cacheLayerName(d, e.layer);
        // The modulo closes the loop: side 3 joins corner 3 back to corner 0.
        for (size_t i = 0; i < 4; ++i)
            addSegment(cache, layer, id, c[i], c[(i + 1) % 4]);
    } else if (const auto* ins = e.tryAs<InsertGeom>()) {
        ElementRecord rec;
        // The block name is set only when the block exists, but the record is added either way.
        if (const Block* blk = d.block(ins->block))
            rec.setBlockName(blk->name);
        rec.entity = id;
        rec.x = ins->position.x;
        rec.y = ins->position.y;
        rec.angle = ins->rotation;
        cache.nearInserts.push_back(std::move(rec));
        const Layer* layer = d.layer(e.layer);
        // A reference on a locked layer is recorded but not broken up. Kinds other than lines,
        // polylines, rectangles and references add nothing.
        if (breakUpInserts && !(layer && layer->locked))
            breakUp(cache, d, *ins, cacheLayerName(d, e.layer), id);
    }
}

void buildNearbyGeometry(NearbyGeometry& cache, const Cad& view, double x, double y, double r) {
    cache.clear();
    // These are the square's top-left and bottom-right corners in world units; taking min and max
    // below makes the result independent of which way screen y runs.
    const Point a = view.cadWorldToScreen({x - r, y + r});
    const Point b = view.cadWorldToScreen({x + r, y - r});
    // Outwards to whole pixels, so nothing inside the square is lost to pixel rounding.
    const int left = static_cast<int>(std::floor(std::min(a.x, b.x)));
    const int top = static_cast<int>(std::floor(std::min(a.y, b.y)));
    const int right = static_cast<int>(std::ceil(std::max(a.x, b.x)));
    const int bottom = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    const Drawing& d = view.drawing();
    for (EntityId id : view.CadGetEntitiesByRect(left, top, right, bottom))
        if (const Entity* e = d.entity(id))
            collectNearby(cache, d, *e, true);
}

void buildNearbyGeometryViaScratch(NearbyGeometry& cache, const Cad& main, Cad& scratch,
                                   Clipboard& clip, double x, double y, double r) {
    cache.clear();
    // The scratch drawing is emptied first, so it holds only the copies made here.
    scratch.cadNewDrawing();
    Drawing& sd = scratch.drawing();
    // The scratch drawing keeps no undo history.
    sd.history().suspend();

    const std::vector<Point> sq = square(x, y, r);
    const std::vector<EntityId> found = queryPolygon(main.drawing(), sq);
    clip.clear();
    {
        // The bulk load ends with this scope, before the clipboard is pasted.
        Drawing::BulkLoad bulk(*clip.content);
        Transfer t(main.drawing(), *clip.content);
        for (EntityId id : found)
            if (const Entity* e = main.drawing().entity(id))
                clip.content->add(t.copy(*e));
    }
    scratch.paste(clip);
    // Pasting keeps the clipboard's order, so the n-th pasted entity is the n-th found one.
    std::unordered_map<uint32_t, EntityId> origin;
    const auto& pasted = scratch.selection().items();
    // The mapping stops at whichever list is shorter.
    for (size_t i = 0; i < pasted.size() && i < found.size(); ++i)
        origin[pasted[i].value] = found[i];
    scratch.cadUnselectAll();

    // Each exploded entity passes its original on to every piece. An entity without an original
    // gives a null handle, which collectNearby replaces with the entity's own scratch handle.
    auto explodeWhere = [&](auto&& wanted) {
        for (EntityId id : queryPolygon(sd, sq)) {
            const Entity* e = sd.entity(id);
            if (!e || !wanted(*e))
                continue;
            const EntityId from = origin.count(id.value) ? origin[id.value] : EntityId();
            for (EntityId piece : explodeInPlace(sd, id))
                origin[piece.value] = from;
        }
    };
    // First pass: block references except those on "elksembol" or "sembol" (in any case), plus
    // circles, arcs, ellipses, rectangles and splines.
    explodeWhere([&](const Entity& e) {
        switch (e.kind()) {
        case EntityKind::Insert: {
            const Layer* l = sd.layer(e.layer);
            const std::string name = l ? l->name : std::string();
            return !equalsIgnoreCase(name, layer::kSymbols) && !equalsIgnoreCase(name, "sembol");
        }
        case EntityKind::Circle:
        case EntityKind::Arc:
        case EntityKind::Ellipse:
        case EntityKind::Rectangle:
        case EntityKind::Spline:
            return true;
        default:
            return false;
        }
    });
    // This pass runs after the first, so polylines that came out of exploded references are broken
    // up as well.
    explodeWhere([](const Entity& e) { return e.kind() == EntityKind::Polyline; });

    // The final query picks up the pieces. References left whole are recorded without being broken
    // up, because the first pass already decided which ones to explode.
    for (EntityId id : queryPolygon(sd, sq))
        if (const Entity* e = sd.entity(id)) {
            auto it = origin.find(id.value);
            collectNearby(cache, sd, *e, false, it != origin.end() ? it->second : EntityId());
        }
    scratch.cadUnselectAll();
    // History is resumed only here, after the cache is filled.
    sd.history().resume();
}

} // namespace dvp
