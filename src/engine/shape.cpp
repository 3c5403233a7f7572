// Primitive shapes of entities and the exact selection tests built on them.
#include "engine/shape.h"

#include <algorithm>
#include <cmath>

#include "engine/drawing.h"

namespace dvp {

namespace {

// Caps nesting of block references and dimension blocks; deeper levels add nothing, which also
// ends a block that refers to itself.
constexpr int kMaxBlockDepth = 16;
constexpr double kTwoPi = 2 * kPi;
// Average advance of a character relative to the text height, for text extents.
constexpr double kCharAdvance = 0.6;

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so "ğ" counts once.
size_t codePointCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

void addArc(const Arc& arc, const Affine& xf, Primitives& out) {
    if (xf.isIdentity()) {
        out.arcs.push_back(arc);
        return;
    }
    // A similarity keeps circles circular: centre and end points are mapped and the radius scaled
    // by meanScale. A mirror (negative determinant) reverses the direction, so start and end swap
    // to keep the arc counter-clockwise, and end is lifted by 2π when it does not exceed start.
    if (xf.isSimilarity()) {
        Arc t;
        t.centre = xf.apply(arc.centre);
        t.radius = arc.radius * xf.meanScale();
        if (arc.isFull()) {
            t.start = 0;
            t.end = kTwoPi;
        } else {
            double sa = angleOf(t.centre, xf.apply(arc.startPoint()));
            double ea = angleOf(t.centre, xf.apply(arc.endPoint()));
            if (xf.determinant() < 0)
                std::swap(sa, ea);
            t.start = sa;
            t.end = ea <= sa ? ea + kTwoPi : ea;
        }
        out.arcs.push_back(t);
        return;
    }
    // A non-uniform scale turns the arc into an elliptical arc: carry it as segments.
    const double sweep = arc.isFull() ? kTwoPi : arc.end - arc.start;
    // A quarter arc gives ceil(16) = 16 segments, a full circle 64, and never fewer than 4.
    const int n = std::max(4, static_cast<int>(std::ceil(sweep / kTwoPi * 64)));
    Point prev = xf.apply(polar(arc.centre, arc.start, arc.radius));
    for (int i = 1; i <= n; ++i) {
        const Point p = xf.apply(polar(arc.centre, arc.start + sweep * i / n, arc.radius));
        out.segments.push_back({prev, p});
        prev = p;
    }
}

void addPolyline(const std::vector<Vertex>& v, bool closed, const Affine& xf, Primitives& out) {
    const size_t n = v.size();
    if (n == 0)
        return; // an empty polyline has no shape (and n - 1 below would wrap around)
    if (n == 1) {
        out.points.push_back(xf.apply(v[0].p));
        return;
    }
    // A closed polyline adds the piece from the last vertex back to the first through the modulo.
    // Each vertex's bulge shapes the piece to the next one: an arc when bulgeArc gives one,
    // otherwise a straight segment.
    const size_t count = closed ? n : n - 1;
    for (size_t i = 0; i < count; ++i) {
        const Vertex& a = v[i];
        const Vertex& b = v[(i + 1) % n];
        if (auto arc = bulgeArc(a.p, b.p, a.bulge))
            addArc(*arc, xf, out);
        else
            out.segments.push_back({xf.apply(a.p), xf.apply(b.p)});
    }
}

void addRing(const Point* pts, size_t n, const Affine& xf, Primitives& out) {
    // The modulo joins the last point to the first, so n points give n segments.
    for (size_t i = 0; i < n; ++i)
        out.segments.push_back({xf.apply(pts[i]), xf.apply(pts[(i + 1) % n])});
}

void addOpenPath(const std::vector<Point>& pts, const Affine& xf, Primitives& out) {
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        out.segments.push_back({xf.apply(pts[i]), xf.apply(pts[i + 1])});
    // A one-point path keeps its point so it can still be picked; an empty one adds nothing.
    if (pts.size() == 1)
        out.points.push_back(xf.apply(pts[0]));
}

std::array<Point, 4> boxCorners(Point origin, double rotation, double w, double h) {
    // u runs along the rotation and v at right angles to it, so for positive w and h the corners
    // go counter-clockwise from origin.
    const Vec u = unitVector(rotation), v = unitVector(rotation + kPi / 2);
    return {origin, origin + u * w, origin + u * w + v * h, origin + v * h};
}

} // namespace

// The matrix maps (x, y) to (a x + b y + c, d x + e y + f). The product applies this transform
// first and n after it, so chains read left to right.
Affine Affine::then(const Affine& n) const {
    return {n.a * a + n.b * d, n.a * b + n.b * e, n.a * c + n.b * f + n.c,
            n.d * a + n.e * d, n.d * b + n.e * e, n.d * c + n.e * f + n.f};
}

bool Affine::isSimilarity() const {
    // Columns orthogonal and of equal length.
    const double l1 = a * a + d * d, l2 = b * b + e * e;
    // The columns are the images of the x and y unit vectors; tolerances scale with their squared
    // length, floored at 1. Mirrored similarities pass too, which is why addArc checks the
    // determinant.
    return std::abs(a * b + d * e) <= 1e-12 * std::max(1.0, l1) &&
           std::abs(l1 - l2) <= 1e-9 * std::max(1.0, l1);
}

bool Affine::isIdentity() const {
    return a == 1 && b == 0 && c == 0 && d == 0 && e == 1 && f == 0;
}

// For a similarity of scale s the determinant is ±s², so this gives s: a uniform scale of 2 has
// determinant 4 and gives 2.
double Affine::meanScale() const {
    return std::sqrt(std::abs(determinant()));
}

Affine Affine::rotation(double angle) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    // Positive angles turn counter-clockwise.
    return {cs, -sn, 0, sn, cs, 0};
}

Affine Affine::forInsert(const InsertGeom& ins, Point base) {
    // The base point goes to the origin first so scaling and rotation act about it; scaling comes
    // before rotation so xScale works along the block's own x axis; the insertion position is
    // added last.
    return translation({-base.x, -base.y})
        .then(scaling(ins.xScale, ins.yScale))
        .then(rotation(ins.rotation))
        .then(translation({ins.position.x, ins.position.y}));
}

void Primitives::clear() {
    segments.clear();
    arcs.clear();
    points.clear();
}

Box Primitives::bounds() const {
    Box b;
    for (const auto& s : segments) {
        b.add(s.a);
        b.add(s.b);
    }
    // Arcs add their own bounds, so a bulging arc widens the box beyond its end points.
    for (const auto& a : arcs)
        b.add(a.bounds());
    for (const auto& p : points)
        b.add(p);
    return b;
}

std::array<Point, 4> textCorners(const TextGeom& t) {
    const double h = t.height;
    // An estimated width: height 2.5, width factor 1 and four characters give 2.5 × 0.6 × 4 = 6.
    double w = h * t.widthFactor * kCharAdvance * static_cast<double>(codePointCount(t.text));
    double rotation = t.rotation;
    Point origin = t.position; // left end of the baseline
    const bool usesAlignPoint = !(t.halign == 0 && t.valign == 0);
    if (t.halign == 3 || t.halign == 5) {
        // Aligned and fit texts stretch between their two points.
        w = distance(t.position, t.alignPoint);
        // When both points coincide the width is 0 and the stored rotation is kept.
        if (w > 0)
            rotation = angleOf(t.position, t.alignPoint);
    } else if (usesAlignPoint) {
        const Vec u = unitVector(rotation), v = unitVector(rotation + kPi / 2);
        double dx = 0, dy = 0;
        // The box origin is moved off the align point: halign 1 and 4 centre the box on it and 2
        // puts its right end there; halign 4 also centres it vertically, and valign 2 and 3 put
        // the middle or the top of the box at the point.
        if (t.halign == 1 || t.halign == 4)
            dx = -w / 2;
        else if (t.halign == 2)
            dx = -w;
        if (t.halign == 4)
            dy = -h / 2;
        else if (t.valign == 1)
            dy = h * 0.3; // bottom: descenders below the baseline
        else if (t.valign == 2)
            dy = -h / 2;
        else if (t.valign == 3)
            dy = -h;
        origin = t.alignPoint + u * dx + v * dy;
    }
    return boxCorners(origin, rotation, w, h);
}

std::array<Point, 4> mtextCorners(const MTextGeom& t) {
    // Lines are separated by "\P"; the longest line sets the width unless wrapping is set.
    size_t lines = 1, longest = 0, current = 0;
    for (size_t i = 0; i < t.text.size(); ++i) {
        // "\P" is two characters: ++i and the loop's own increment skip both. Continuation bytes
        // are not counted, as in codePointCount.
        if (t.text.compare(i, 2, "\\P") == 0) {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
            ++i;
            continue;
        }
        if ((static_cast<unsigned char>(t.text[i]) & 0xC0) != 0x80)
            ++current;
    }
    longest = std::max(longest, current);
    const double w = t.width > 0 ? t.width : t.height * kCharAdvance * static_cast<double>(longest);
    // Each extra line adds 1.667 heights times the spacing factor: three lines of height 2 at
    // spacing 1 give 2 × (1 + 2 × 1.667) = 8.668.
    const double h = t.height * (1 + (static_cast<double>(lines) - 1) * 1.667 * t.lineSpacing);
    // Attachments 1 to 9 run row by row from the top left: 5 gives column 1 and row 1, so the
    // position is the box centre; 9 gives column 2 and row 2, so it is the bottom-right corner.
    // The box origin is the bottom-left corner, h below the top left.
    const int col = (t.attachment - 1) % 3, row = (t.attachment - 1) / 3;
    const Vec u = unitVector(t.rotation), v = unitVector(t.rotation + kPi / 2);
    const Point topLeft = t.position - u * (w * col / 2) + v * (h * row / 2);
    return boxCorners(topLeft - v * h, t.rotation, w, h);
}

std::array<Point, 4> rectangleCorners(const RectangleGeom& r) {
    const Vec u = unitVector(r.rotation), v = unitVector(r.rotation + kPi / 2);
    const Vec hw = u * (r.width / 2), hh = v * (r.height / 2);
    // Corners run counter-clockwise about the centre, starting bottom left before rotation.
    return {r.centre - hw - hh, r.centre + hw - hh, r.centre + hw + hh, r.centre - hw + hh};
}

std::vector<Point> ellipsePoints(const EllipseGeom& el, int perTurn) {
    const Vec major = el.majorAxis;
    // The minor axis is the major one turned a quarter turn counter-clockwise and scaled by ratio.
    const Vec minor = Vec{-major.y, major.x} * el.ratio;
    double sweep = el.end - el.start;
    // The sweep is brought into (0, 2π]: equal start and end give a whole ellipse, and more than a
    // turn is cut to one.
    while (sweep <= 0)
        sweep += kTwoPi;
    if (sweep > kTwoPi)
        sweep = kTwoPi;
    // n segments give n + 1 points, both ends included: half an ellipse at 64 per turn gives 32
    // segments and 33 points.
    const int n = std::max(4, static_cast<int>(std::ceil(sweep / kTwoPi * perTurn)));
    std::vector<Point> pts;
    pts.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = el.start + sweep * i / n;
        pts.push_back(el.centre + major * std::cos(t) + minor * std::sin(t));
    }
    return pts;
}

std::vector<Point> splinePoints(const SplineGeom& s, int samplesPerSpan) {
    const auto& cp = s.controlPoints;
    const int p = s.degree;
    const size_t n = cp.size();
    if (n == 0)
        return s.fitPoints;
    // A valid spline needs degree at least 1 and exactly control points + degree + 1 knots;
    // otherwise its fit points, or without them its control polygon, stand for the curve.
    if (p < 1 || s.knots.size() != n + p + 1)
        return !s.fitPoints.empty() ? s.fitPoints : cp;
    // Weights are used only when there is one for each control point.
    const bool rational = s.weights.size() == n;
    std::vector<Point> out;
    const double t0 = s.knots[p], t1 = s.knots[n];
    // The curve runs over knots[p]..knots[n], sampled samplesPerSpan times in each of the n - p
    // spans, with at least 2 samples; 4 control points of degree 3 form one span.
    const int samples = std::max<int>(2, static_cast<int>(n - p) * samplesPerSpan);
    for (int i = 0; i <= samples; ++i) {
        const double t = t0 + (t1 - t0) * i / samples;
        // Knot span k with knots[k] <= t < knots[k+1], clamped to the last span at the end.
        size_t k = p;
        // Stopping at n - 1 keeps t = t1 in the last span instead of past the control points.
        while (k + 1 < n && s.knots[k + 1] <= t)
            ++k;
        // de Boor on homogeneous coordinates.
        std::vector<double> dx(p + 1), dy(p + 1), dw(p + 1);
        for (int j = 0; j <= p; ++j) {
            const size_t idx = k - p + j;
            const double w = rational ? s.weights[idx] : 1.0;
            dx[j] = cp[idx].x * w;
            dy[j] = cp[idx].y * w;
            dw[j] = w;
        }
        for (int r = 1; r <= p; ++r) {
            for (int j = p; j >= r; --j) {
                const size_t idx = k - p + j;
                const double denom = s.knots[idx + p - r + 1] - s.knots[idx];
                // Repeated knots give a zero interval, taken as alpha 0 instead of dividing by
                // zero.
                const double alpha = denom == 0 ? 0 : (t - s.knots[idx]) / denom;
                dx[j] = (1 - alpha) * dx[j - 1] + alpha * dx[j];
                dy[j] = (1 - alpha) * dy[j - 1] + alpha * dy[j];
                dw[j] = (1 - alpha) * dw[j - 1] + alpha * dw[j];
            }
        }
        // A zero homogeneous weight is replaced by 1 so the point stays finite.
        const double w = dw[p] == 0 ? 1 : dw[p];
        out.push_back({dx[p] / w, dy[p] / w});
    }
    return out;
}

std::vector<double> clampedUniformKnots(size_t controlPoints, int degree) {
    const size_t n = controlPoints, p = static_cast<size_t>(std::max(degree, 1));
    // For more control points than the degree: p + 1 zeros, n - p - 1 evenly spaced inner knots
    // and p + 1 ones make the n + p + 1 knots splinePoints needs; 5 control points of degree 2
    // give 0, 0, 0, 1/3, 2/3, 1, 1, 1. A degree below 1 is taken as 1.
    std::vector<double> knots(p + 1, 0.0);
    for (size_t i = 1; i + p < n; ++i)
        knots.push_back(static_cast<double>(i) / static_cast<double>(n - p));
    knots.insert(knots.end(), p + 1, 1.0);
    return knots;
}

void collectPrimitives(const Drawing& dwg, const Entity& e, Primitives& out, const Affine& xf,
                       int depth) {
    // Each geometry adds its shape mapped through xf, the transform of the block references it is
    // reached through; depth counts those references.
    std::visit(
        [&](const auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeom>) {
                out.segments.push_back({xf.apply(g.a), xf.apply(g.b)});
            } else if constexpr (std::is_same_v<G, PolylineGeom>) {
                addPolyline(g.vertices, g.closed, xf, out);
            } else if constexpr (std::is_same_v<G, CircleGeom>) {
                addArc({g.centre, g.radius, 0, kTwoPi}, xf, out);
            } else if constexpr (std::is_same_v<G, ArcGeom>) {
                // End is lifted past start so the sweep is positive: start 350° and end 10° become
                // 350° to 370°.
                double end = g.end;
                while (end <= g.start)
                    end += kTwoPi;
                addArc({g.centre, g.radius, g.start, end}, xf, out);
            } else if constexpr (std::is_same_v<G, EllipseGeom>) {
                addOpenPath(ellipsePoints(g), xf, out);
            } else if constexpr (std::is_same_v<G, TextGeom>) {
                const auto c = textCorners(g);
                addRing(c.data(), 4, xf, out);
            } else if constexpr (std::is_same_v<G, MTextGeom>) {
                const auto c = mtextCorners(g);
                addRing(c.data(), 4, xf, out);
            } else if constexpr (std::is_same_v<G, AttDefGeom>) {
                // Attribute definitions show only in their block's own space, never through
                // a reference (the reference's attributes show instead).
                if (depth == 0) {
                    const auto c = textCorners(g.text);
                    addRing(c.data(), 4, xf, out);
                }
            } else if constexpr (std::is_same_v<G, InsertGeom>) {
                if (depth >= kMaxBlockDepth)
                    return;
                if (const Block* blk = dwg.block(g.block)) {
                    // inner maps block coordinates through this reference and then through the
                    // outer ones.
                    const Affine inner = Affine::forInsert(g, blk->base).then(xf);
                    // A block above kBlockPrimitiveBudget stands as its extents rectangle, mapped
                    // by inner, instead of all its children.
                    if (dwg.blockSize(blk->handle) > kBlockPrimitiveBudget) {
                        const Box b = dwg.blockExtents(blk->handle);
                        if (!b.empty()) {
                            const Point c[4] = {
                                b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}};
                            addRing(c, 4, inner, out);
                        }
                    } else {
                        for (const Entity& child : blk->entities)
                            collectPrimitives(dwg, child, out, inner, depth + 1);
                    }
                }
                // Attributes are mapped by xf only, not by inner; hidden and empty ones add
                // nothing.
                for (const Attribute& a : g.attributes) {
                    if (a.hidden() || a.text.text.empty())
                        continue;
                    const auto c = textCorners(a.text);
                    addRing(c.data(), 4, xf, out);
                }
                // When nothing has been added, the insertion point stands in so the reference can
                // still be picked.
                if (out.empty())
                    out.points.push_back(xf.apply(g.position));
            } else if constexpr (std::is_same_v<G, RectangleGeom>) {
                const auto c = rectangleCorners(g);
                addRing(c.data(), 4, xf, out);
            } else if constexpr (std::is_same_v<G, PointGeom>) {
                out.points.push_back(xf.apply(g.p));
            } else if constexpr (std::is_same_v<G, HatchGeom>) {
                for (const HatchLoop& loop : g.loops)
                    addPolyline(loop.vertices, true, xf, out);
            } else if constexpr (std::is_same_v<G, DimensionGeom>) {
                const BlockId id = dwg.blockByName(g.blockName);
                const Block* blk = id ? dwg.block(id) : nullptr;
                // The dimension's block is used with xf unchanged; a missing, empty, too deep or
                // too large block leaves one segment from the definition point to the text middle.
                if (blk && depth < kMaxBlockDepth && !blk->entities.empty() &&
                    dwg.blockSize(blk->handle) <= kBlockPrimitiveBudget) {
                    for (const Entity& child : blk->entities)
                        collectPrimitives(dwg, child, out, xf, depth + 1);
                } else {
                    out.segments.push_back({xf.apply(g.defPoint), xf.apply(g.textMid)});
                }
            } else if constexpr (std::is_same_v<G, SplineGeom>) {
                addOpenPath(splinePoints(g), xf, out);
            } else if constexpr (std::is_same_v<G, ImageGeom>) {
                // u and v are per-pixel steps, so the image spans pixelsWide of u and pixelsHigh
                // of v from its position.
                const Vec du = g.u * g.pixelsWide, dv = g.v * g.pixelsHigh;
                const Point c[4] = {g.position, g.position + du, g.position + du + dv,
                                    g.position + dv};
                addRing(c, 4, xf, out);
            } else if constexpr (std::is_same_v<G, SolidGeom>) {
                // Corners are taken in the order 0, 1, 3, 2 so the ring goes round the outline.
                const Point c[4] = {g.corners[0], g.corners[1], g.corners[3], g.corners[2]};
                addRing(c, 4, xf, out);
            }
        },
        e.geom);
}

bool primitivesTouch(const Primitives& p, std::span<const Point> poly) {
    // A region is touched by any segment or arc meeting it and by any point inside it.
    if (poly.size() >= 3) {
        for (const auto& s : p.segments)
            if (segmentTouchesPolygon(s, poly))
                return true;
        for (const auto& a : p.arcs)
            if (arcTouchesPolygon(a, poly))
                return true;
        for (const auto& q : p.points)
            if (pointInPolygon(q, poly))
                return true;
        return false;
    }
    if (poly.size() == 2) {
        const Segment fence{poly[0], poly[1]};
        for (const auto& s : p.segments)
            if (segmentsTouch(s, fence))
                return true;
        for (const auto& a : p.arcs)
            if (arcTouchesSegment(a, fence))
                return true;
        // A point lies on the fence when within 1e-9 drawing units of it.
        for (const auto& q : p.points)
            if (distanceToSegment(q, fence) <= 1e-9)
                return true;
        return false;
    }
    if (poly.size() == 1)
        return distanceToPrimitives(p, poly[0]) <= 1e-9;
    // An empty polygon touches nothing.
    return false;
}

bool entityTouches(const Drawing& dwg, const Entity& e, std::span<const Point> polygon) {
    Primitives p;
    collectPrimitives(dwg, e, p);
    return primitivesTouch(p, polygon);
}

bool entityInside(const Drawing& dwg, const Entity& e, std::span<const Point> polygon) {
    // Fewer than three vertices enclose nothing, and an entity with no primitives is never inside.
    if (polygon.size() < 3)
        return false;
    Primitives p;
    collectPrimitives(dwg, e, p);
    if (p.empty())
        return false;
    const size_t n = polygon.size();
    auto crossesBoundary = [&](auto&& touches) {
        for (size_t i = 0; i < n; ++i)
            if (touches(Segment{polygon[i], polygon[(i + 1) % n]}))
                return true;
        return false;
    };
    for (const auto& s : p.segments) {
        if (!pointInPolygon(s.a, polygon) || !pointInPolygon(s.b, polygon))
            return false;
    }
    for (const auto& q : p.points)
        if (!pointInPolygon(q, polygon))
            return false;
    for (const auto& a : p.arcs) {
        // A full circle is tested from its point at angle 0; an arc whose start lies inside and
        // which meets no edge counts as wholly inside.
        const Point start = a.isFull() ? polar(a.centre, 0, a.radius) : a.startPoint();
        if (!pointInPolygon(start, polygon))
            return false;
        if (crossesBoundary([&](Segment s) { return arcTouchesSegment(a, s); }))
            return false;
    }
    // Straight pieces with both ends inside may still leave a concave polygon.
    for (const auto& s : p.segments) {
        for (size_t i = 0; i < n; ++i) {
            const Segment edge{polygon[i], polygon[(i + 1) % n]};
            if (auto hit = intersectSegments(s, edge)) {
                // A hit at one of the segment's own ends is allowed; for a hit elsewhere the
                // segment's midpoint must lie inside.
                if (distance(*hit, s.a) > 1e-9 && distance(*hit, s.b) > 1e-9) {
                    const Point mid{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
                    if (!pointInPolygon(mid, polygon))
                        return false;
                }
            }
        }
    }
    return true;
}

double distanceToPrimitives(const Primitives& p, Point q) {
    // With no primitives the result stays 1e300, far above any pick aperture.
    double best = 1e300;
    for (const auto& s : p.segments)
        best = std::min(best, distanceToSegment(q, s));
    for (const auto& a : p.arcs)
        best = std::min(best, distanceToArc(q, a));
    for (const auto& pt : p.points)
        best = std::min(best, distance(q, pt));
    return best;
}

} // namespace dvp
