// The spline through given points: a cubic B-spline interpolating them, with chord-length
// parameters and averaged knots, so that the curve passes through every point the user clicked.
#pragma once

#include <vector>

#include "engine/entity.h"

namespace dvp {

// A spline through the points (duplicates in a row are dropped). Fewer than 4 points give a
// spline of lower degree; one point gives nothing but the fit point.
SplineGeom splineThrough(const std::vector<Point>& fitPoints);

} // namespace dvp
