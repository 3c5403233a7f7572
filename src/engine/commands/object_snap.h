// Object snaps, polar tracking and the grid: where a click really lands. The search runs
// through the drawing's R-tree in a square of the aperture around the cursor, so its cost does
// not grow with the size of the plan.
#pragma once

#include <optional>

#include "engine/cad.h"
#include "engine/drawing.h"

namespace dvp {

enum class SnapKind {
    None,
    Endpoint,
    Midpoint,
    Centre,
    Quadrant,
    Intersection,
    Perpendicular,
    Nearest,
    Insertion,
    Node,
    Polar, // on a polar tracking ray
    Grid,  // on a grid point
};

// The snap the view marks at the cursor, and the point a click takes.
struct SnapResult {
    SnapKind kind = SnapKind::None;
    Point point;
    EntityId entity;
    double angle = 0; // direction of the tracking ray (radians), for Polar
    explicit operator bool() const { return kind != SnapKind::None; }
};

struct SnapQuery {
    Point cursor;
    double aperture = 1; // drawing units
    int modes = snap::Standard;
    std::optional<Point> from; // the last point, for perpendicular snaps
};

// The best object snap near the cursor. Point snaps (end, middle, centre, quadrant,
// intersection, insertion, node) within the aperture win over the centre of a curve under
// the cursor and over perpendiculars, which win over the nearest point on a curve.
SnapResult findObjectSnap(const Drawing& d, const SnapQuery& q);

// Polar tracking: when the cursor lies within `tolerance` (drawing units) of a ray from
// `base` at a multiple of `incrementDegrees`, the cursor's projection onto that ray.
SnapResult polarTrack(Point base, Point cursor, double incrementDegrees, double tolerance);

// The grid point nearest to p (grid through the origin).
Point snapToGrid(Point p, double spacing);

// The grid the view draws: its first point and the number of columns and rows visible. When
// the given spacing is closer than `minPixels` on screen, every 2nd, 5th, 10th... line is
// shown instead (`spacing` says which).
struct GridDisplay {
    bool visible = false;
    double spacing = 0;
    Point first;
    int columns = 0, rows = 0;
};
GridDisplay gridDisplay(const ViewTransform& view, double spacing, double minPixels = 8);

} // namespace dvp
