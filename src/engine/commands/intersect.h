// Crossings of lines, segments, circles and arcs, as the snap, trim and extend commands need
// them: exact formulas on the unbounded curves, then bounded to the pieces.
#pragma once

#include <vector>

#include "engine/geometry.h"

namespace dvp {

// Parameters t of the points p + d·t where the unbounded line meets the circle (c, r).
std::vector<double> lineCircleParams(Point p, Vec d, Point c, double r);
// Parameter t along p + d·t where it meets the unbounded line q + e·u; nothing when parallel.
std::optional<double> lineLineParam(Point p, Vec d, Point q, Vec e);
// Points where two circles meet (0, 1 or 2).
std::vector<Point> circleCircle(Point c1, double r1, Point c2, double r2);

// Crossings of two bounded pieces.
std::vector<Point> intersect(const Segment& s, const Segment& t);
std::vector<Point> intersect(const Segment& s, const Arc& a);
std::vector<Point> intersect(const Arc& a, const Arc& b);

// Centre of the circle through three points; nothing when they lie on one line.
std::optional<Point> circumcentre(Point a, Point b, Point c);
// The counter-clockwise arc from a through m to b (m decides the side); nothing when the
// three points lie on one line.
std::optional<Arc> arcThrough(Point a, Point m, Point b);

// Nearest point of a piece to q.
Point nearestOnSegment(const Segment& s, Point q);
Point nearestOnArc(const Arc& a, Point q);

} // namespace dvp
