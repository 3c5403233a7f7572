// Selection set and indexed geometric queries.
#include "engine/selection.h"

#include <algorithm>

#include "engine/shape.h"

namespace dvp {

bool SelectionSet::add(EntityId id) {
    // A null id and an id already held are refused, so m_items has no duplicates and holds exactly
    // the ids in m_members.
    if (!id || !m_members.insert(id).second)
        return false;
    m_items.push_back(id);
    return true;
}

bool SelectionSet::remove(EntityId id) {
    if (!m_members.erase(id))
        return false;
    // The id was in m_members, and add, remove, clear and prune keep both containers alike, so
    // find reaches it here.
    m_items.erase(std::find(m_items.begin(), m_items.end(), id));
    return true;
}

void SelectionSet::clear() {
    m_items.clear();
    m_members.clear();
}

void SelectionSet::prune(const Drawing& d) {
    // Erasing from m_members inside the predicate keeps both containers in step in one pass.
    std::erase_if(m_items, [&](EntityId id) {
        if (d.contains(id))
            return false;
        m_members.erase(id);
        return true;
    });
}

bool selectable(const Drawing& d, const Entity& e) {
    // An entity whose layer the drawing does not know can be selected.
    const Layer* l = d.layer(e.layer);
    return !l || (!l->hidden && !l->frozen);
}

std::vector<EntityId> queryPolygon(const Drawing& d, std::span<const Point> polygon,
                                   const QueryOptions& opt) {
    std::vector<EntityId> out;
    if (polygon.empty())
        return out;
    // The polygon's bounding box narrows the candidates through the R-tree before the exact test;
    // prims is cleared and reused so its storage is kept across candidates.
    Box box;
    for (Point p : polygon)
        box.add(p);
    const std::vector<EntityId> candidates = d.queryBox(box);
    Primitives prims;
    for (EntityId id : candidates) {
        const Entity* e = d.entity(id);
        if (!opt.includeHiddenLayers && !selectable(d, *e))
            continue;
        // With fewer than three vertices, Window mode finds nothing, because entityInside needs a
        // region.
        if (opt.mode == SelectMode::Window) {
            if (entityInside(d, *e, polygon))
                out.push_back(id);
            continue;
        }
        prims.clear();
        collectPrimitives(d, *e, prims);
        if (primitivesTouch(prims, polygon))
            out.push_back(id);
    }
    return out;
}

std::vector<EntityId> queryRect(const Drawing& d, const Box& b, const QueryOptions& opt) {
    const Point ring[4] = {b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}};
    return queryPolygon(d, ring, opt);
}

EntityId pickEntity(const Drawing& d, Point p, double aperture) {
    EntityId best;
    // Starting at the aperture keeps farther entities out while one exactly at the aperture can
    // still win; an entity with no primitives measures 1e300 and is never picked.
    double bestDist = aperture;
    Primitives prims;
    for (EntityId id : d.queryBox(Box::around(p, aperture))) {
        const Entity* e = d.entity(id);
        if (!selectable(d, *e))
            continue;
        prims.clear();
        collectPrimitives(d, *e, prims);
        const double dist = distanceToPrimitives(prims, p);
        if (dist <= bestDist) { // later entities win ties: they are drawn on top
            bestDist = dist;
            best = id;
        }
    }
    return best;
}

} // namespace dvp
