// The shape of an entity as primitive segments, arcs and points in drawing coordinates:
// what extents, exact selection tests and snapping are computed from. Block references
// are broken into their definition's shapes, carried through the reference's transform.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/entity.h"

namespace dvp {

class Drawing;

// 2D affine map x' = a·x + b·y + c, y' = d·x + e·y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

    Point apply(Point p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
    Vec applyVec(Vec v) const { return {a * v.x + b * v.y, d * v.x + e * v.y}; }
    Affine then(const Affine& next) const; // first this, then next
    double determinant() const { return a * e - b * d; }
    bool isSimilarity() const;
    bool isIdentity() const;
    double meanScale() const;

    static Affine translation(Vec v) { return {1, 0, v.x, 0, 1, v.y}; }
    static Affine rotation(double angle);
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, 0, sy, 0}; }
    // Definition coordinates of a block to drawing coordinates of a reference.
    static Affine forInsert(const InsertGeom& ins, Point blockBase);
};

struct Primitives {
    std::vector<Segment> segments;
    std::vector<Arc> arcs;
    std::vector<Point> points;
    void clear();
    bool empty() const { return segments.empty() && arcs.empty() && points.empty(); }
    Box bounds() const;
};

// A block reference that shows more entities than this (Drawing::blockSize) is drawn,
// hit-tested and snapped as the frame of its extents: no building plan comes near it, and
// a few kilobytes of nested references could otherwise ask for billions of lines.
inline constexpr uint64_t kBlockPrimitiveBudget = 2'000'000;

// The clamped uniform knot vector of a B-spline with `controlPoints` points (at least two)
// and `degree` (at most controlPoints - 1): degree + 1 zeros, evenly spaced inner knots,
// degree + 1 ones.
std::vector<double> clampedUniformKnots(size_t controlPoints, int degree);

// Adds the entity's primitives, carried through `xf`. `depth` bounds nested references
// (a block that contains itself ends there instead of recursing forever).
void collectPrimitives(const Drawing& dwg, const Entity& e, Primitives& out, const Affine& xf = {},
                       int depth = 0);

// The four corners of the box a single-line text occupies (estimated from its height and
// the number of characters; the renderer measures real glyphs).
std::array<Point, 4> textCorners(const TextGeom& t);
std::array<Point, 4> mtextCorners(const MTextGeom& t);
std::array<Point, 4> rectangleCorners(const RectangleGeom& r);
// Points along an ellipse or a spline, enough for selection and drawing.
std::vector<Point> ellipsePoints(const EllipseGeom& el, int segmentsPerTurn = 64);
std::vector<Point> splinePoints(const SplineGeom& s, int samplesPerSpan = 8);

// Exact tests. A polygon of three or more vertices is a closed region (boundary included);
// two vertices are a fence line; one vertex is a point.
bool primitivesTouch(const Primitives& p, std::span<const Point> polygon);
bool entityTouches(const Drawing& dwg, const Entity& e, std::span<const Point> polygon);
// Whether the entity lies wholly inside the closed polygon (window selection).
bool entityInside(const Drawing& dwg, const Entity& e, std::span<const Point> polygon);
double distanceToPrimitives(const Primitives& p, Point q);

} // namespace dvp
