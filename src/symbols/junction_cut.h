// Cutting the installation lines at a junction box: the lines through a point stop on the
// box's circle (radius 2.4), and the small symbols there step aside.
#pragma once

#include "engine/cad.h"

namespace dvp {

inline constexpr double kJunctionRadius = 2.4;

// Lines and polylines on an installation layer, "elkDuvar" or "elksembol" crossing the
// square p ± r are trimmed at p against a circle of radius 2.4 around p; symbols there (block
// references on "elksembol") other than boards, the bell transformer and feeds are moved to
// 2.4 units from p along their rotation. Returns how many entities changed.
int cutLinesAtJunction(Cad& cad, Point p, double r);

} // namespace dvp
