// Small geometry values of the drawing engine: points, vectors, boxes, segments and arcs,
// with the exact tests the selection and snapping code is built on. Units are drawing units.
#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace dvp {

// The one value of π of the whole program. Angle formulas everywhere use it, so that
// angles written into drawings stay what engineers are used to seeing.
inline constexpr double kPi = 3.14159265358979;

struct Vec {
    double x = 0, y = 0;
    constexpr Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
    constexpr Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
    constexpr Vec operator*(double s) const { return {x * s, y * s}; }
    constexpr double dot(Vec o) const { return x * o.x + y * o.y; }
    constexpr double cross(Vec o) const { return x * o.y - y * o.x; }
    double length() const { return std::hypot(x, y); }
};

struct Point {
    double x = 0, y = 0;
    constexpr Point operator+(Vec v) const { return {x + v.x, y + v.y}; }
    constexpr Point operator-(Vec v) const { return {x - v.x, y - v.y}; }
    constexpr Vec operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Point&) const = default;
};

double distance(Point a, Point b);
// Direction from a to b in radians, in [0, 2π): the engine's angle routine.
double angleOf(Point a, Point b);
Point polar(Point p, double angle, double dist);
Point rotateAbout(Point p, Point centre, double angle);
Vec unitVector(double angle);

// Axis-aligned box; an empty box has min > max.
struct Box {
    Point min{1e300, 1e300};
    Point max{-1e300, -1e300};

    static Box around(Point p, double halfSize) {
        return {{p.x - halfSize, p.y - halfSize}, {p.x + halfSize, p.y + halfSize}};
    }
    bool empty() const { return min.x > max.x || min.y > max.y; }
    void add(Point p);
    void add(const Box& b);
    bool contains(Point p) const;
    bool intersects(const Box& b) const;
    Point centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
    double width() const { return max.x - min.x; }
    double height() const { return max.y - min.y; }
};

struct Segment {
    Point a, b;
    double length() const { return distance(a, b); }
};

// Circular arc, counter-clockwise from start to end angle (radians); a full circle has
// end = start + 2π.
struct Arc {
    Point centre;
    double radius = 0;
    double start = 0;
    double end = 2 * kPi;

    Point startPoint() const { return polar(centre, start, radius); }
    Point endPoint() const { return polar(centre, end, radius); }
    bool isFull() const;
    // Whether the direction `angle` lies on the arc's sweep.
    bool containsAngle(double angle) const;
    Box bounds() const;
};

// Crossing of two segments, endpoints included; empty when they do not meet.
std::optional<Point> intersectSegments(Segment s, Segment t);
bool segmentsTouch(Segment s, Segment t);
double distanceToSegment(Point p, Segment s);
double distanceToArc(Point p, const Arc& a);
bool arcTouchesSegment(const Arc& a, Segment s);

// Polygon region tests. A polygon is a closed ring of at least three vertices (the closing
// edge is implied); `inside` counts points on the boundary as inside.
bool pointInPolygon(Point p, std::span<const Point> poly);
bool segmentTouchesPolygon(Segment s, std::span<const Point> poly);
bool arcTouchesPolygon(const Arc& a, std::span<const Point> poly);

// Bulge of a polyline segment: tan(θ/4), positive counter-clockwise. Returns the arc of a
// bulged segment, or nothing for a straight one.
std::optional<Arc> bulgeArc(Point a, Point b, double bulge);

} // namespace dvp
