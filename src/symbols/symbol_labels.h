// Where the first attribute of a placed or replaced symbol goes: the socket-label rule (also
// used for wall luminaires) and the luminaire-label rule.
#pragma once

#include "engine/geometry.h"

namespace dvp {

// The distance of a socket's or wall luminaire's label along the symbol's angle a (radians):
// 45 for a < 45° or a > 315°, 85 for 135° < a < 225°, 55 for 225° < a < 315°, else 45.
double socketLabelDistance(double angle);

// The label of another luminaire at (x, y) with angle a: (x − 30, y + 15) for a < 45°,
// a > 315° or 135° < a < 225°; (x + 15, y) for 45° < a < 135° or 225° < a < 315°; on the
// four boundary angles (x + 25, y).
Point luminaireLabelPoint(Point at, double angle);

// An angle in whole degrees in [0, 360) (halves to even).
double wholeDegrees(double angle);

} // namespace dvp
