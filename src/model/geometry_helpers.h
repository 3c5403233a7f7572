// Small geometry routines shared by the tools: polar points, angles rounded and snapped the
// program's way, crossings of lines and segments, and giving an entity its layer's look.
// Angles are radians counter-clockwise from +x; lengths are drawing units.
#pragma once

#include <optional>

#include "engine/cad.h"
#include "engine/geometry.h"

namespace dvp {

// Written into both coordinates of a crossing when there is none, for the callers that
// compare the x coordinate with it. Inside new code prefer the std::optional forms.
inline constexpr double kNoCrossing = 5.55555555555556e19;
inline constexpr Point kNoCrossingPoint{kNoCrossing, kNoCrossing};

// The crossing tolerance: 0.1° in radians (π / 1800), and half of it (π / 3600).
inline constexpr double kCrossTolerance = kPi / 1800;
inline constexpr double kCrossToleranceHalf = kPi / 3600;

// The point at distance d (single precision, as the tools hold it) in direction a from p.
Point polarPoint(double a, float d, Point p);

// Direction from p to q as the engine gives it, rounded to a whole number of degrees
// (halves to even) and reduced to [0°, 360°); radians.
double roundedAngle(Point p, Point q);

// Snaps an angle near an axis onto it: strictly between 345° and 15° → 0°,
// 75°..105° → 90°, 165°..195° → 180°, 255°..285° → 270°. The bounds themselves and
// negative angles stay.
double snapAngleToAxes(double angle);

// Brings an angle above 360° down by whole turns and a negative one up by one turn
// (so −370° gives −10°); exactly 360° stays 360°.
double normaliseAngle(double angle);

// Crossing of the unbounded lines p1p2 and p3p4; nothing for parallel or nearly parallel
// lines (directions within 0.1° in slope).
std::optional<Point> lineCrossing(Point p1, Point p2, Point p3, Point p4);
// Crossing of the segments p1p2 and p3p4, ends included within 0.01; collinear segments
// that meet end to end give the shared end.
std::optional<Point> segmentCrossing(Point p1, Point p2, Point p3, Point p4);

// The same with the kNoCrossing sentinel, for callers that compare against it.
inline Point lineCrossingOrSentinel(Point p1, Point p2, Point p3, Point p4) {
    return lineCrossing(p1, p2, p3, p4).value_or(kNoCrossingPoint);
}
inline Point segmentCrossingOrSentinel(Point p1, Point p2, Point p3, Point p4) {
    return segmentCrossing(p1, p2, p3, p4).value_or(kNoCrossingPoint);
}

// Copies the entity's layer linetype, line weight and colour onto the entity as its own
// properties, then repaints. False when the entity or its layer does not exist.
bool applyLayerStyle(Cad& cad, EntityId entity);

} // namespace dvp
