// Geometry values and exact intersection tests used by selection, snapping and extents.
#include "engine/geometry.h"

#include <algorithm>

namespace dvp {

namespace {
constexpr double kTwoPi = 2 * kPi;
constexpr double kEps = 1e-9;

// std::fmod keeps the sign of its first argument, so a negative remainder is moved up by one turn,
// e.g. −π/2 becomes 3π/2.
double normalisePositive(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    return a;
}
} // namespace

double distance(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Equal points have no direction; they are given angle 0.
double angleOf(Point a, Point b) {
    if (a == b)
        return 0;
    return normalisePositive(std::atan2(b.y - a.y, b.x - a.x));
}

Point polar(Point p, double angle, double dist) {
    return {p.x + dist * std::cos(angle), p.y + dist * std::sin(angle)};
}

// Counter-clockwise rotation of the offset from c: rotating (1,0) about the origin by π/2 gives
// (0,1).
Point rotateAbout(Point p, Point c, double angle) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs};
}

Vec unitVector(double angle) {
    return {std::cos(angle), std::sin(angle)};
}

void Box::add(Point p) {
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
}

// An empty box holds its ±1e300 sentinel corners, and adding those as points would blow the bounds
// up to the sentinels, so it is skipped.
void Box::add(const Box& b) {
    if (b.empty())
        return;
    add(b.min);
    add(b.max);
}

bool Box::contains(Point p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

// Comparisons are strict, so boxes that only share an edge or corner still count as intersecting.
bool Box::intersects(const Box& b) const {
    return !(b.min.x > max.x || b.max.x < min.x || b.min.y > max.y || b.max.y < min.y);
}

// Looks at the raw difference, so any arc whose end is a full turn or more past its start counts
// as full.
bool Arc::isFull() const {
    return end - start >= kTwoPi - 1e-12;
}

// Both the sweep and the tested angle are measured from start in [0, 2π). The upper test accepts
// angles a hair below start after wrapping. Example: start 3π/2, end 5π/2 gives sweep π; angle 0
// gives rel π/2, which lies on the arc.
bool Arc::containsAngle(double angle) const {
    if (isFull())
        return true;
    const double sweep = normalisePositive(end - start);
    const double rel = normalisePositive(angle - start);
    return rel <= sweep + 1e-12 || rel >= kTwoPi - 1e-12;
}

// A circle's extreme x and y lie at 0, π/2, π and 3π/2, so the box is the two endpoints plus
// whichever of those four lie on the sweep.
Box Arc::bounds() const {
    Box b;
    b.add(startPoint());
    b.add(endPoint());
    for (int q = 0; q < 4; ++q) {
        const double a = q * kPi / 2;
        if (containsAngle(a))
            b.add(polar(centre, a, radius));
    }
    return b;
}

// Solves s.a + u·r = t.a + v·q with cross products. Parallel segments are instead projected onto
// s: t's endpoints become parameters t0 and t1 along r, and these are clipped to [0, 1]. The
// result is then the overlap point nearest s.a.
std::optional<Point> intersectSegments(Segment s, Segment t) {
    const Vec r = s.b - s.a;
    const Vec q = t.b - t.a;
    const double denom = r.cross(q);
    const Vec w = t.a - s.a;
    if (std::abs(denom) < 1e-15) {
        // Parallel: they meet only when collinear and overlapping.
        if (std::abs(w.cross(r)) > kEps * std::max(1.0, r.length()))
            return std::nullopt;
        const double rr = r.dot(r);
        // A zero-length s is a point and meets t only if it lies on t.
        if (rr < 1e-30) {
            if (distanceToSegment(s.a, t) <= kEps)
                return s.a;
            return std::nullopt;
        }
        const double t0 = w.dot(r) / rr;
        const double t1 = (t.b - s.a).dot(r) / rr;
        const double lo = std::max(0.0, std::min(t0, t1));
        const double hi = std::min(1.0, std::max(t0, t1));
        if (lo > hi + kEps)
            return std::nullopt;
        return s.a + r * lo;
    }
    // Example: s (0,0)–(2,0), t (1,−1)–(1,1): r=(2,0), q=(0,2), denom=4, w=(1,−1), so u=2/4 and
    // v=2/4, giving the point (1,0).
    const double u = w.cross(q) / denom;
    const double v = w.cross(r) / denom;
    const double tol = 1e-12;
    if (u < -tol || u > 1 + tol || v < -tol || v > 1 + tol)
        return std::nullopt;
    return s.a + r * u;
}

bool segmentsTouch(Segment s, Segment t) {
    return intersectSegments(s, t).has_value();
}

// Projects p onto the line and clamps the parameter to the segment. Example: p (3,1) on
// (0,0)–(2,0) gives t=1.5, clamped to 1, so the distance is √2.
double distanceToSegment(Point p, Segment s) {
    const Vec d = s.b - s.a;
    const double len2 = d.dot(d);
    if (len2 < 1e-30)
        return distance(p, s.a);
    const double t = std::clamp((p - s.a).dot(d) / len2, 0.0, 1.0);
    return distance(p, s.a + d * t);
}

// When p's direction from the centre falls on the sweep, the nearest arc point is radially in line
// with p; otherwise it is the nearer endpoint.
double distanceToArc(Point p, const Arc& a) {
    const double ang = angleOf(a.centre, p);
    if (a.containsAngle(ang))
        return std::abs(distance(p, a.centre) - a.radius);
    return std::min(distance(p, a.startPoint()), distance(p, a.endPoint()));
}

bool arcTouchesSegment(const Arc& a, Segment s) {
    // Solve |s.a + t·d − c| = r for t in [0, 1], then test each hit's angle on the arc.
    const Vec d = s.b - s.a;
    const Vec f = s.a - a.centre;
    const double A = d.dot(d);
    if (A < 1e-30)
        return std::abs(distance(s.a, a.centre) - a.radius) <= kEps &&
               a.containsAngle(angleOf(a.centre, s.a));
    const double B = 2 * f.dot(d);
    const double C = f.dot(f) - a.radius * a.radius;
    double disc = B * B - 4 * A * C;
    // A slightly negative discriminant, within a tolerance relative to B², is taken as a tangent
    // touch rather than a miss.
    if (disc < 0) {
        if (disc < -1e-9 * std::max(1.0, B * B))
            return false;
        disc = 0;
    }
    const double sq = std::sqrt(disc);
    // Example: unit circle at the origin and segment (−2,0)–(2,0) give A=16, B=−16, C=3, disc=64,
    // so t=0.25 and 0.75, the hits (−1,0) and (1,0).
    for (double t : {(-B - sq) / (2 * A), (-B + sq) / (2 * A)}) {
        if (t < -1e-12 || t > 1 + 1e-12)
            continue;
        const Point hit = s.a + d * t;
        if (a.containsAngle(angleOf(a.centre, hit)))
            return true;
    }
    return false;
}

// Even-odd ray cast towards +x. The closing edge comes from j starting at n−1.
bool pointInPolygon(Point p, std::span<const Point> poly) {
    const size_t n = poly.size();
    if (n < 3)
        return false;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point a = poly[i], b = poly[j];
        // On the edge (within 1e-12) counts as inside. Only a point within the edge's box
        // grown by that tolerance can be so near, so most edges skip the distance.
        constexpr double tol = 1e-12;
        if (p.x >= std::min(a.x, b.x) - tol && p.x <= std::max(a.x, b.x) + tol &&
            p.y >= std::min(a.y, b.y) - tol && p.y <= std::max(a.y, b.y) + tol &&
            distanceToSegment(p, {a, b}) <= tol)
            return true;
        // Horizontal edges never pass this test, so the division below never divides by zero. The
        // half-open comparison also counts a vertex on the ray only once.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

// A segment lying wholly inside is caught by its endpoints. Any other touching segment must cross
// some edge; the modulo closes the ring.
bool segmentTouchesPolygon(Segment s, std::span<const Point> poly) {
    if (pointInPolygon(s.a, poly) || pointInPolygon(s.b, poly))
        return true;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (segmentsTouch(s, {poly[i], poly[(i + 1) % n]}))
            return true;
    return false;
}

bool arcTouchesPolygon(const Arc& a, std::span<const Point> poly) {
    // A full circle has no real start, so its point at angle 0 is tested; an arc lying wholly
    // inside is caught here.
    if (pointInPolygon(a.isFull() ? polar(a.centre, 0, a.radius) : a.startPoint(), poly))
        return true;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (arcTouchesSegment(a, {poly[i], poly[(i + 1) % n]}))
            return true;
    return false;
}

// θ = 4·atan(bulge), r = chord / (2·sin(|θ|/2)), and the centre lies h = r·cos(|θ|/2) from the
// chord's midpoint. Example: bulge 1 from (0,0) to (2,0) gives θ=π, r=1, h≈0, centre (1,0), start
// π and end 2π.
std::optional<Arc> bulgeArc(Point a, Point b, double bulge) {
    if (std::abs(bulge) < 1e-12 || a == b)
        return std::nullopt;
    const double chord = distance(a, b);
    const double theta = 4 * std::atan(bulge); // included angle, signed
    const double radius = chord / (2 * std::sin(std::abs(theta) / 2));
    // Centre lies on the chord's perpendicular bisector, on the left for a positive bulge.
    const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const double h = radius * std::cos(std::abs(theta) / 2);
    const double chordAngle = std::atan2(b.y - a.y, b.x - a.x);
    const double sideAngle = chordAngle + (bulge > 0 ? kPi / 2 : -kPi / 2);
    // h turns negative for |θ| > π: the centre then lies on the other side of the chord.
    const Point c = polar(mid, sideAngle, h);
    Arc arc;
    arc.centre = c;
    arc.radius = std::abs(radius);
    double sa = angleOf(c, a), ea = angleOf(c, b);
    // A clockwise (negative) bulge is stored as the counter-clockwise arc from b to a.
    if (bulge < 0)
        std::swap(sa, ea);
    arc.start = sa;
    // End is unwrapped above start so that end − start is the sweep.
    arc.end = ea < sa ? ea + kTwoPi : ea;
    return arc;
}

} // namespace dvp
