// Breaking entities into simpler ones: block references into the entities of their
// definition, and curves, rectangles, splines and polylines into straight lines.
#pragma once

#include <vector>

#include "engine/cad.h"

namespace dvp {

// Whether explodeEntity breaks this kind of entity up.
bool canExplode(const Entity& e);

// The pieces of an entity in drawing coordinates, ready to add (handles cleared):
// - a block reference gives the entities of its definition carried through the reference's
//   placement (one level: nested references stay references) and its visible attributes as
//   texts; pieces on layer "0" take the reference's layer, "by block" colour, linetype and
//   weight take the reference's;
// - a circle, arc or ellipse gives lines along it (one per 10° of sweep at most), a spline
//   lines through points along it, a rectangle its four sides, a polyline one line per
//   straight segment and lines along each bulged one.
// Other entities give nothing. Pieces keep the entity's layer and look.
std::vector<Entity> explodeEntity(const Drawing& d, const Entity& e);

// Replaces the entity by its pieces in the drawing. Returns the pieces' handles; nothing is
// changed (and nothing returned) when the entity cannot be exploded.
std::vector<EntityId> explodeInPlace(Drawing& d, EntityId id);

} // namespace dvp
