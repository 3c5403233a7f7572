// The selection set and the geometric queries that fill it. Every query goes through the
// drawing's R-tree and then an exact test on the entity's shape (block references by their
// transformed definition geometry); results come in creation order.
#pragma once

#include <span>
#include <unordered_set>
#include <vector>

#include "engine/drawing.h"

namespace dvp {

// The entities the user or a tool has selected, in the order they were selected.
class SelectionSet {
public:
    bool add(EntityId id);
    bool remove(EntityId id);
    void clear();
    bool contains(EntityId id) const { return m_members.count(id) > 0; }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    EntityId at(size_t i) const { return i < m_items.size() ? m_items[i] : EntityId(); }
    const std::vector<EntityId>& items() const { return m_items; }
    // Drops entities that no longer exist.
    void prune(const Drawing& d);

private:
    std::vector<EntityId> m_items;
    std::unordered_set<EntityId> m_members;
};

enum class SelectMode {
    Crossing, // every entity the polygon touches (inside or crossing its boundary)
    Window,   // only entities wholly inside
};

struct QueryOptions {
    SelectMode mode = SelectMode::Crossing;
    bool includeHiddenLayers = false; // entities on hidden or frozen layers are skipped
};

// Polygon query: three or more vertices are a closed region, two a fence line, one a point.
std::vector<EntityId> queryPolygon(const Drawing& d, std::span<const Point> polygon,
                                   const QueryOptions& opt = {});
// Rectangle query (window or crossing).
std::vector<EntityId> queryRect(const Drawing& d, const Box& box, const QueryOptions& opt = {});
// The entity nearest to `p` within `aperture` drawing units; among equally near ones the
// last created (the one drawn on top). Zero when nothing is that near.
EntityId pickEntity(const Drawing& d, Point p, double aperture);
// Whether the entity's layer lets it be selected (not hidden, not frozen).
bool selectable(const Drawing& d, const Entity& e);

} // namespace dvp
