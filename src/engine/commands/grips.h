// Grips: the handle points of selected entities that the user drags to reshape them (line
// ends, polyline vertices, circle centre and radius, insertion points).
#pragma once

#include <vector>

#include "engine/drawing.h"

namespace dvp {

struct Grip {
    EntityId entity;
    int index = 0; // which handle of the entity (its meaning depends on the kind)
    Point p;
};

// The grips of an entity, in drawing coordinates. Entities without grips give none.
std::vector<Grip> entityGrips(const Drawing& d, EntityId id);

// The entity with grip `index` dragged to `to` (a copy; the drawing is not touched). Nothing
// when the grip does not exist or the result would be degenerate (a zero radius).
std::optional<Entity> movedGrip(const Entity& e, int index, Point to);

// Polyline vertices: the polyline without vertex `index` (nothing when two or fewer would
// remain), or with a new vertex at `p` after vertex `index`.
std::optional<Entity> withoutVertex(const Entity& e, int index);
std::optional<Entity> withVertexAfter(const Entity& e, int index, Point p);

} // namespace dvp
