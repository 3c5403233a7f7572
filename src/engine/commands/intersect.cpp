// Crossings of lines, segments, circles and arcs.
#include "engine/commands/intersect.h"

#include <algorithm>
#include <cmath>

namespace dvp {

namespace {
// Relative slack on segment parameters, so that a crossing exactly at an end counts.
constexpr double kParamSlack = 1e-9;
} // namespace

// Substituting p + d·t into |x − c|² = r² gives a·t² + b·t + k = 0, solved here. Example: p =
// (−2,0), d = (1,0), c = origin, r = 1 gives a = 1, b = −4, k = 3, disc = 4, so t = 1 and t = 3,
// the points (−1,0) and (1,0).
std::vector<double> lineCircleParams(Point p, Vec d, Point c, double r) {
    const Vec f = p - c;
    const double a = d.dot(d), b = 2 * f.dot(d), k = f.dot(f) - r * r;
    // A zero direction vector gives no line, so no parameters.
    if (a <= 0)
        return {};
    const double disc = b * b - 4 * a * k;
    // A slightly negative discriminant from rounding, measured against b², still counts as a
    // tangent rather than a miss.
    if (disc < -1e-12 * std::max(1.0, b * b))
        return {};
    if (disc <= 0)
        return {-b / (2 * a)};
    const double s = std::sqrt(disc);
    // The smaller parameter comes first.
    return {(-b - s) / (2 * a), (-b + s) / (2 * a)};
}

// Crossing both sides of p + d·t = q + e·u with e removes u and leaves t = (q − p)×e / (d×e).
// Example: p = origin, d = (1,0), q = (2,−1), e = (0,1) gives t = 2, the point (2,0).
std::optional<double> lineLineParam(Point p, Vec d, Point q, Vec e) {
    const double den = d.cross(e);
    // The parallel test is scaled by both lengths, so it does not depend on drawing units; a
    // zero-length vector also gives nothing.
    if (std::abs(den) <= 1e-12 * d.length() * e.length())
        return std::nullopt;
    return (q - p).cross(e) / den;
}

// a is the distance from c1 along the centre line to the chord's middle m, and h is half the
// chord.
std::vector<Point> circleCircle(Point c1, double r1, Point c2, double r2) {
    const double d = distance(c1, c2);
    // Concentric circles, circles too far apart, and one circle inside the other give nothing; the
    // 1e-12 slack lets touching circles through.
    if (d <= 0 || d > r1 + r2 + 1e-12 || d < std::abs(r1 - r2) - 1e-12)
        return {};
    // Example: c1 = origin, r1 = 5, c2 = (8,0), r2 = 5 gives d = 8, a = 4, h2 = 9, h = 3, so the
    // points are (4,3) and (4,−3).
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h2 = r1 * r1 - a * a;
    const Vec u = (c2 - c1) * (1 / d);
    const Point m = c1 + u * a;
    // Touching circles can give h2 at or below zero, so they yield the single point m.
    if (h2 <= 0)
        return {m};
    const double h = std::sqrt(h2);
    const Vec n{-u.y, u.x};
    return {m + n * h, m - n * h};
}

std::vector<Point> intersect(const Segment& s, const Segment& t) {
    if (auto x = intersectSegments(s, t))
        return {*x};
    return {};
}

// Crossings of the unbounded line and the full circle are kept only when their parameter lies
// within the segment and the point lies within the arc's span.
std::vector<Point> intersect(const Segment& s, const Arc& a) {
    std::vector<Point> out;
    const Vec d = s.b - s.a;
    for (double t : lineCircleParams(s.a, d, a.centre, a.radius)) {
        if (t < -kParamSlack || t > 1 + kParamSlack)
            continue;
        const Point x = s.a + d * t;
        if (a.isFull() || a.containsAngle(angleOf(a.centre, x)))
            out.push_back(x);
    }
    return out;
}

// Points where the full circles meet are kept only when they lie on both arcs.
std::vector<Point> intersect(const Arc& a, const Arc& b) {
    std::vector<Point> out;
    for (Point x : circleCircle(a.centre, a.radius, b.centre, b.radius))
        if ((a.isFull() || a.containsAngle(angleOf(a.centre, x))) &&
            (b.isFull() || b.containsAngle(angleOf(b.centre, x))))
            out.push_back(x);
    return out;
}

// d is the triangle's shoelace sum times two. The collinear test scales it by the square of the
// longest side. Example: (1,0), (0,1), (−1,0) give d = 4 and the centre (0,0).
std::optional<Point> circumcentre(Point a, Point b, Point c) {
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const double scale = std::max({distance(a, b), distance(b, c), distance(a, c)});
    if (std::abs(d) <= 1e-12 * scale * scale)
        return std::nullopt;
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    return Point{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                 (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
}

std::optional<Arc> arcThrough(Point a, Point m, Point b) {
    const auto c = circumcentre(a, m, b);
    if (!c)
        return std::nullopt;
    Arc arc;
    arc.centre = *c;
    arc.radius = distance(*c, a);
    // a, m, b turning counter-clockwise: the arc runs from a to b counter-clockwise;
    // otherwise it runs counter-clockwise from b to a.
    const bool ccw = (m - a).cross(b - a) > 0;
    const Point s = ccw ? a : b, e = ccw ? b : a;
    arc.start = angleOf(*c, s);
    double end = angleOf(*c, e);
    // The end is raised above the start, so the sweep lies in (0, 2π].
    if (end <= arc.start)
        end += 2 * kPi;
    arc.end = end;
    return arc;
}

Point nearestOnSegment(const Segment& s, Point q) {
    const Vec d = s.b - s.a;
    const double len2 = d.dot(d);
    // The projection is clamped to the segment, and a zero-length segment gives its start.
    // Example: from (0,0) to (10,0) with q = (15,3) gives t = 1.5, clamped to 1, so the result is
    // (10,0).
    const double t = len2 > 0 ? std::clamp((q - s.a).dot(d) / len2, 0.0, 1.0) : 0;
    return s.a + d * t;
}

Point nearestOnArc(const Arc& a, Point q) {
    // With q on the centre, every point of the circle is equally near, so the start angle is taken
    // instead of an angle of two equal points.
    const double ang = q == a.centre ? a.start : angleOf(a.centre, q);
    if (a.isFull() || a.containsAngle(ang))
        return polar(a.centre, ang, a.radius);
    // Outside the span, the nearer end point is nearest.
    const Point s = a.startPoint(), e = a.endPoint();
    return distance(q, s) <= distance(q, e) ? s : e;
}

} // namespace dvp
