// The parallel copy of an entity at a distance, towards a point (`ofsett`): the offset tool
// and the route copy of the electrical pen both draw with it.
//
// A line is copied in place and the original moved sideways; a polyline gives a new polyline
// whose segments are moved sideways and cut at their neighbours' crossings; a circle, an arc
// or an ellipse keeps a copy in place and grows or shrinks by the distance; a rectangle grows
// or shrinks by twice the distance. The entity that moved (or the new polyline) goes to the
// current layer with its layer's look, except on an installation layer, whose lines keep
// their layer and look: an installation line's layer is its kind.
#pragma once

#include "engine/cad.h"

namespace dvp {

// Offsets `entity` by `distance` (held in single precision, as the tools keep it) towards
// `toward`. Returns the entity that is now the offset one: the moved original for lines,
// circles, arcs, ellipses and rectangles, the new polyline for polylines. Returns nothing
// (and changes nothing) when the point's probe finds no crossing or the type has no offset.
EntityId ofsett(Cad& cad, EntityId entity, Point toward, double distance);

// The polyline case: a new polyline parallel to `polyline` on the side of `toward`, with
// the original's direction. The original stays (a closed-looking one whose last vertex
// repeats the first to whole units is marked closed). Nothing when no segment could be made.
EntityId offsetPolyline(Cad& cad, EntityId polyline, Point toward, double distance);

} // namespace dvp
