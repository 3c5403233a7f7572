// Object snaps near the cursor, polar tracking and the grid.
#include "engine/commands/object_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/commands/intersect.h"
#include "engine/selection.h"
#include "engine/shape.h"

namespace dvp {

namespace {

// Blocks nested deeper than this, or holding more entities than this, snap only at their
// insertion point: searching them would cost more than a mouse move may take.
constexpr int kMaxSnapDepth = 4;
constexpr size_t kMaxBlockChildren = 5000;
// Pieces near the cursor taken into the pairwise intersection search.
constexpr size_t kMaxIntersectionPieces = 64;
// Beyond this many entities under the aperture the search starts in smaller squares.
constexpr size_t kManyCandidates = 32;

// Maps a kind to its bit in SnapQuery::modes. Kinds without a case give 0, so they never pass the
// mode test in search.
int modeBit(SnapKind k) {
    switch (k) {
    case SnapKind::Endpoint:
        return snap::Endpoint;
    case SnapKind::Midpoint:
        return snap::Midpoint;
    case SnapKind::Centre:
        return snap::Centre;
    case SnapKind::Quadrant:
        return snap::Quadrant;
    case SnapKind::Intersection:
        return snap::Intersection;
    case SnapKind::Perpendicular:
        return snap::Perpendicular;
    case SnapKind::Nearest:
        return snap::Nearest;
    case SnapKind::Insertion:
        return snap::Insertion;
    case SnapKind::Node:
        return snap::Node;
    default:
        return 0;
    }
}

// Among point snaps at the same distance the earlier kind wins.
int priority(SnapKind k) {
    // Endpoint ranks ahead of Intersection, so a line end lying on a crossing reports as an end
    // point.
    switch (k) {
    case SnapKind::Endpoint:
        return 0;
    case SnapKind::Intersection:
        return 1;
    case SnapKind::Midpoint:
        return 2;
    case SnapKind::Centre:
        return 3;
    case SnapKind::Quadrant:
        return 4;
    case SnapKind::Insertion:
        return 5;
    case SnapKind::Node:
        return 6;
    default:
        return 9;
    }
}

// One bounded segment or arc of an entity, in drawing coordinates. isArc says whether seg or arc
// holds it; the other member stays default.
struct Piece {
    bool isArc = false;
    Segment seg;
    Arc arc;
    EntityId entity;
    bool centreSnaps = false; // circles and arcs: hovering over the curve offers its centre
};

struct Candidate {
    SnapKind kind;
    Point p;
    EntityId entity;
};

// What one search collects from the entities near the cursor.
class Collector {
public:
    // The drawing is held by reference, so it must outlive the Collector.
    Collector(const Drawing& d, const Box& probe) : m_d(d), m_probe(probe) {}

    // xf carries the entity's coordinates into drawing coordinates. depth counts block nesting,
    // starting at 0.
    void entity(const Entity& e, EntityId owner, const Affine& xf, int depth);

    std::vector<Candidate> points;
    std::vector<Piece> pieces;

private:
    // Candidates outside the probe square are dropped at once, which keeps the lists that search
    // scans short.
    void point(SnapKind k, Point p, EntityId owner) {
        if (m_probe.contains(p))
            points.push_back({k, p, owner});
    }
    // Only the bounding box is tested here, so some kept segments lie farther away than the
    // aperture. search removes those with pieceDistance.
    void segment(Point a, Point b, EntityId owner) {
        Box bb;
        bb.add(a);
        bb.add(b);
        if (bb.intersects(m_probe))
            pieces.push_back({false, {a, b}, {}, owner, false});
    }
    void arc(const Arc& a, EntityId owner, bool centreSnaps) {
        if (a.bounds().intersects(m_probe))
            pieces.push_back({true, {}, a, owner, centreSnaps});
    }
    // An arc in its own coordinates, carried through xf: an arc under a similarity, short
    // segments otherwise. Adds its end, middle, centre and quadrant snaps.
    void curve(const Arc& a, const Affine& xf, EntityId owner, bool ends);
    // A closed polygon of n corners, where edge i runs from c[i] to c[(i+1) % n].
    void ring(const Point* c, size_t n, const Affine& xf, EntityId owner, bool mids);

    const Drawing& m_d;
    Box m_probe;
};

void Collector::curve(const Arc& local, const Affine& xf, EntityId owner, bool ends) {
    const bool full = local.isFull();
    // Under a transform that is not a similarity, a circle becomes an ellipse, so it is drawn as
    // chords: about 64 per full turn and never fewer than 8. A quarter arc gets 16. These chords
    // offer no centre, quadrant or midpoint snaps.
    if (!xf.isSimilarity()) {
        const double sweep = full ? 2 * kPi : local.end - local.start;
        const int n = std::max(8, static_cast<int>(std::ceil(sweep / (2 * kPi) * 64)));
        Point prev = xf.apply(polar(local.centre, local.start, local.radius));
        for (int i = 1; i <= n; ++i) {
            const Point p =
                xf.apply(polar(local.centre, local.start + sweep * i / n, local.radius));
            segment(prev, p, owner);
            prev = p;
        }
        if (ends && !full) {
            point(SnapKind::Endpoint, xf.apply(local.startPoint()), owner);
            point(SnapKind::Endpoint, xf.apply(local.endPoint()), owner);
        }
        return;
    }
    // A similarity keeps the arc an arc, with its radius scaled by meanScale.
    Arc a;
    a.centre = xf.apply(local.centre);
    a.radius = local.radius * xf.meanScale();
    if (full) {
        a.start = 0;
        a.end = 2 * kPi;
    } else {
        double s = angleOf(a.centre, xf.apply(local.startPoint()));
        double e = angleOf(a.centre, xf.apply(local.endPoint()));
        // Mirroring reverses the turning direction, so start and end swap to keep the arc
        // counter-clockwise.
        if (xf.determinant() < 0)
            std::swap(s, e);
        a.start = s;
        a.end = e <= s ? e + 2 * kPi : e;
    }
    // centreSnaps is true here, so hovering over the curve can offer its centre.
    arc(a, owner, true);
    point(SnapKind::Centre, a.centre, owner);
    // Quadrants at 0°, 90°, 180° and 270° of the carried arc are offered only when they lie within
    // its span.
    for (int q = 0; q < 4; ++q)
        if (a.containsAngle(q * kPi / 2))
            point(SnapKind::Quadrant, polar(a.centre, q * kPi / 2, a.radius), owner);
    if (!full) {
        if (ends) {
            point(SnapKind::Endpoint, a.startPoint(), owner);
            point(SnapKind::Endpoint, a.endPoint(), owner);
        }
        // The mean angle is the arc's middle because end was raised above start.
        point(SnapKind::Midpoint, polar(a.centre, (a.start + a.end) / 2, a.radius), owner);
    }
}

void Collector::ring(const Point* c, size_t n, const Affine& xf, EntityId owner, bool mids) {
    for (size_t i = 0; i < n; ++i) {
        const Point a = xf.apply(c[i]), b = xf.apply(c[(i + 1) % n]);
        point(SnapKind::Endpoint, a, owner);
        if (mids)
            point(SnapKind::Midpoint, {(a.x + b.x) / 2, (a.y + b.y) / 2}, owner);
        segment(a, b, owner);
    }
}

void Collector::entity(const Entity& e, EntityId owner, const Affine& xf, int depth) {
    std::visit(
        [&](const auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeom>) {
                const Point a = xf.apply(g.a), b = xf.apply(g.b);
                point(SnapKind::Endpoint, a, owner);
                point(SnapKind::Endpoint, b, owner);
                point(SnapKind::Midpoint, {(a.x + b.x) / 2, (a.y + b.y) / 2}, owner);
                segment(a, b, owner);
            } else if constexpr (std::is_same_v<G, PolylineGeom>) {
                const size_t n = g.vertices.size();
                // An open polyline of n vertices has n − 1 spans and a closed one has n, with the
                // last span wrapping back to vertex 0; no vertices gives 0 spans.
                const size_t count = g.closed ? n : (n ? n - 1 : 0);
                for (const Vertex& v : g.vertices)
                    point(SnapKind::Endpoint, xf.apply(v.p), owner);
                for (size_t i = 0; i < count; ++i) {
                    const Vertex& v = g.vertices[i];
                    const Point nextP = g.vertices[(i + 1) % n].p;
                    // A curved span passes ends = false, because every vertex was already offered
                    // as an end point above.
                    if (auto a = bulgeArc(v.p, nextP, v.bulge)) {
                        curve(*a, xf, owner, false);
                    } else {
                        const Point a0 = xf.apply(v.p), b0 = xf.apply(nextP);
                        point(SnapKind::Midpoint, {(a0.x + b0.x) / 2, (a0.y + b0.y) / 2}, owner);
                        segment(a0, b0, owner);
                    }
                }
            } else if constexpr (std::is_same_v<G, CircleGeom>) {
                // A circle is a full arc, so curve offers it no end points even with ends = true.
                curve({g.centre, g.radius, 0, 2 * kPi}, xf, owner, true);
            } else if constexpr (std::is_same_v<G, ArcGeom>) {
                // The end is raised above the start. Example: start 350°, end 10° gives end 370°.
                double end = g.end;
                while (end <= g.start)
                    end += 2 * kPi;
                curve({g.centre, g.radius, g.start, end}, xf, owner, true);
            } else if constexpr (std::is_same_v<G, EllipseGeom>) {
                const std::vector<Point> pts = ellipsePoints(g);
                for (size_t i = 0; i + 1 < pts.size(); ++i)
                    segment(xf.apply(pts[i]), xf.apply(pts[i + 1]), owner);
                point(SnapKind::Centre, xf.apply(g.centre), owner);
                // The minor axis is the major axis turned a quarter turn and scaled by ratio.
                // axisEnds holds its ends at parameters 0, π/2, π and 3π/2, in the same order as
                // q.
                const Vec major = g.majorAxis, minor = Vec{-major.y, major.x} * g.ratio;
                const EllipseGeom& el = g;
                // A unit arc is used here only to test whether parameter t lies within start..end.
                auto onSweep = [&](double t) {
                    Arc probe{{}, 1, el.start, el.end <= el.start ? el.end + 2 * kPi : el.end};
                    return probe.containsAngle(t);
                };
                const Point axisEnds[4] = {g.centre + major, g.centre + minor, g.centre - major,
                                           g.centre - minor};
                for (int q = 0; q < 4; ++q)
                    if (onSweep(q * kPi / 2))
                        point(SnapKind::Quadrant, xf.apply(axisEnds[q]), owner);
                // Only a partial ellipse has end points, taken from the first and last chord
                // point.
                if (std::abs(g.end - g.start) < 2 * kPi - 1e-9 && !pts.empty()) {
                    point(SnapKind::Endpoint, xf.apply(pts.front()), owner);
                    point(SnapKind::Endpoint, xf.apply(pts.back()), owner);
                }
            } else if constexpr (std::is_same_v<G, TextGeom>) {
                // Text with both alignments 0 snaps at its position; any other alignment snaps at
                // alignPoint.
                const bool left = g.halign == 0 && g.valign == 0;
                point(SnapKind::Insertion, xf.apply(left ? g.position : g.alignPoint), owner);
            } else if constexpr (std::is_same_v<G, MTextGeom>) {
                point(SnapKind::Insertion, xf.apply(g.position), owner);
            } else if constexpr (std::is_same_v<G, AttDefGeom>) {
                if (depth == 0)
                    point(SnapKind::Insertion, xf.apply(g.text.position), owner);
            } else if constexpr (std::is_same_v<G, InsertGeom>) {
                // The insertion point is offered even when the block itself is not searched.
                point(SnapKind::Insertion, xf.apply(g.position), owner);
                const Block* blk = m_d.block(g.block);
                if (!blk || depth >= kMaxSnapDepth || blk->entities.size() > kMaxBlockChildren)
                    return;
                // Block coordinates go first through the insert's own transform, then through the
                // outer xf. This order lets nested inserts compose.
                const Affine inner = Affine::forInsert(g, blk->base).then(xf);
                // Children are recorded with the insert's id as owner, so a snap inside a block
                // names the insert.
                for (const Entity& child : blk->entities)
                    if (!child.tryAs<AttDefGeom>() && !child.tryAs<TextGeom>() &&
                        !child.tryAs<MTextGeom>())
                        entity(child, owner, inner, depth + 1);
            } else if constexpr (std::is_same_v<G, RectangleGeom>) {
                const auto c = rectangleCorners(g);
                ring(c.data(), 4, xf, owner, true);
            } else if constexpr (std::is_same_v<G, PointGeom>) {
                point(SnapKind::Node, xf.apply(g.p), owner);
            } else if constexpr (std::is_same_v<G, DimensionGeom>) {
                for (Point p : {g.defPoint, g.defPoint2, g.defPoint3})
                    point(SnapKind::Node, xf.apply(p), owner);
            } else if constexpr (std::is_same_v<G, SplineGeom>) {
                const std::vector<Point> pts = splinePoints(g);
                for (size_t i = 0; i + 1 < pts.size(); ++i)
                    segment(xf.apply(pts[i]), xf.apply(pts[i + 1]), owner);
                if (!pts.empty()) {
                    point(SnapKind::Endpoint, xf.apply(pts.front()), owner);
                    point(SnapKind::Endpoint, xf.apply(pts.back()), owner);
                }
                for (Point p : g.fitPoints)
                    point(SnapKind::Node, xf.apply(p), owner);
            } else if constexpr (std::is_same_v<G, SolidGeom>) {
                // Corners are visited in the order 0, 1, 3, 2, so the ring's edges join 1 to 3 and
                // 2 back to 0.
                const Point c[4] = {g.corners[0], g.corners[1], g.corners[3], g.corners[2]};
                ring(c, 4, xf, owner, false);
            } else if constexpr (std::is_same_v<G, ImageGeom>) {
                // u and v are steps per pixel, so multiplying by the pixel counts gives the
                // image's full sides.
                const Vec du = g.u * g.pixelsWide, dv = g.v * g.pixelsHigh;
                const Point c[4] = {g.position, g.position + du, g.position + du + dv,
                                    g.position + dv};
                ring(c, 4, xf, owner, false);
            }
            // Hatches offer no snaps: their boundaries are other entities' snaps already.
        },
        e.geom);
}

double pieceDistance(const Piece& p, Point q) {
    return p.isArc ? distanceToArc(q, p.arc) : distanceToSegment(q, p.seg);
}

} // namespace

// The search in the square of the aperture around the cursor, over the entities `ids` found
// there. With `pointsOnly` only the point snaps are looked for.
SnapResult search(const Drawing& d, const SnapQuery& q, const std::vector<EntityId>& ids,
                  bool pointsOnly) {
    // Entities start with the identity transform at depth 0, and entities that are not selectable
    // offer no snaps.
    const Box probe = Box::around(q.cursor, q.aperture);
    Collector col(d, probe);
    for (EntityId id : ids) {
        const Entity* e = d.entity(id);
        if (e && selectable(d, *e))
            col.entity(*e, id, {}, 0);
    }

    // Point snaps within the aperture.
    SnapResult best;
    // bestDist starts at the aperture, so nothing farther can win.
    double bestDist = q.aperture;
    int bestPriority = 99;
    auto consider = [&](SnapKind k, Point p, EntityId owner) {
        if (!(q.modes & modeBit(k)))
            return;
        const double dist = distance(q.cursor, p);
        if (dist > q.aperture)
            return;
        const int pr = priority(k);
        // A candidate nearer by more than 1e-12 wins. Within that tolerance, the lower priority
        // number wins: an end point and an intersection at the same spot give the end point.
        if (dist < bestDist - 1e-12 || (dist <= bestDist + 1e-12 && pr < bestPriority)) {
            best = {k, p, owner};
            bestDist = dist;
            bestPriority = pr;
        }
    };
    for (const Candidate& c : col.points)
        consider(c.kind, c.p, c.entity);

    // Pieces under the cursor: intersections, centres of curves, perpendiculars, nearest.
    std::vector<const Piece*> near;
    // Only pieces whose true distance is within the aperture take part, which drops the extra ones
    // the bounding-box test let through.
    for (const Piece& p : col.pieces)
        if (pieceDistance(p, q.cursor) <= q.aperture)
            near.push_back(&p);
    if ((q.modes & snap::Intersection) && near.size() > 1) {
        if (near.size() > kMaxIntersectionPieces) {
            // Only the 64 nearest pieces are paired, which caps the work at 2016 pairs.
            std::partial_sort(near.begin(), near.begin() + kMaxIntersectionPieces, near.end(),
                              [&](const Piece* a, const Piece* b) {
                                  return pieceDistance(*a, q.cursor) < pieceDistance(*b, q.cursor);
                              });
            near.resize(kMaxIntersectionPieces);
        }
        for (size_t i = 0; i < near.size(); ++i)
            for (size_t j = i + 1; j < near.size(); ++j) {
                const Piece& a = *near[i];
                const Piece& b = *near[j];
                std::vector<Point> xs;
                // The intersect overloads take the segment first, so a mixed pair is passed with
                // the segment before the arc.
                if (!a.isArc && !b.isArc)
                    xs = intersect(a.seg, b.seg);
                else if (!a.isArc)
                    xs = intersect(a.seg, b.arc);
                else if (!b.isArc)
                    xs = intersect(b.seg, a.arc);
                else
                    xs = intersect(a.arc, b.arc);
                for (Point x : xs)
                    consider(SnapKind::Intersection, x, a.entity);
            }
    }
    // Any point snap beats the curve snaps. A points-only search ends here either way.
    if (best || pointsOnly)
        return best;

    // The centre of a circle or arc under the cursor, or the foot of a perpendicular.
    double bestCurve = q.aperture;
    for (const Piece* p : near) {
        const double dist = pieceDistance(*p, q.cursor);
        if ((q.modes & snap::Centre) && p->isArc && p->centreSnaps && dist <= bestCurve) {
            best = {SnapKind::Centre, p->arc.centre, p->entity};
            bestCurve = dist;
        }
        if ((q.modes & snap::Perpendicular) && q.from && dist <= bestCurve) {
            std::optional<Point> foot;
            if (!p->isArc) {
                const Vec dir = p->seg.b - p->seg.a;
                const double len2 = dir.dot(dir);
                if (len2 > 0) {
                    // The foot on the unbounded line is kept only when it falls within the
                    // segment, give or take a small slack.
                    const double t = (*q.from - p->seg.a).dot(dir) / len2;
                    if (t >= -1e-9 && t <= 1 + 1e-9)
                        foot = p->seg.a + dir * t;
                }
            } else if (!(*q.from == p->arc.centre)) {
                const double ang = angleOf(p->arc.centre, *q.from);
                // Both feet on the circle, toward and away from `from`, are tried; of those on the
                // arc, the one nearer the cursor is kept.
                for (double a : {ang, ang + kPi})
                    if (p->arc.containsAngle(a)) {
                        const Point f = polar(p->arc.centre, a, p->arc.radius);
                        if (!foot || distance(f, q.cursor) < distance(*foot, q.cursor))
                            foot = f;
                    }
            }
            // A foot that coincides with `from` gives no direction, so it is skipped.
            if (foot && distance(*foot, *q.from) > 1e-9) {
                best = {SnapKind::Perpendicular, *foot, p->entity};
                bestCurve = dist;
            }
        }
    }
    if (best)
        return best;

    // The nearest piece gives the point on it nearest the cursor.
    if (q.modes & snap::Nearest) {
        double bestNear = q.aperture;
        for (const Piece* p : near) {
            const double dist = pieceDistance(*p, q.cursor);
            if (dist <= bestNear) {
                bestNear = dist;
                best = {SnapKind::Nearest,
                        p->isArc ? nearestOnArc(p->arc, q.cursor)
                                 : nearestOnSegment(p->seg, q.cursor),
                        p->entity};
            }
        }
    }
    return best;
}

SnapResult findObjectSnap(const Drawing& d, const SnapQuery& q) {
    // No modes, or an aperture that is not positive (NaN included), gives no snap.
    if (q.modes == 0 || !(q.aperture > 0))
        return {};
    const std::vector<EntityId> ids = d.queryBox(Box::around(q.cursor, q.aperture));
    // Zoomed far out the aperture covers many entities. The nearest point snap then lies in a
    // much smaller square around the cursor, found first at little cost: a point snap within
    // the radius r is the best one, since everything nearer lies in that square too.
    if (ids.size() > kManyCandidates) {
        // Example: aperture 16 tries r = 1, then r = 4; the next r, 16, is not below the aperture,
        // so the full search follows.
        for (double r = q.aperture / 16; r < q.aperture; r *= 4) {
            SnapQuery near = q;
            near.aperture = r;
            if (SnapResult s = search(d, near, d.queryBox(Box::around(q.cursor, r)), true))
                return s;
        }
    }
    // The full search reuses the ids from the first query.
    return search(d, q, ids, false);
}

SnapResult polarTrack(Point base, Point cursor, double incrementDegrees, double tolerance) {
    if (!(incrementDegrees > 0) || base == cursor)
        return {};
    const double inc = incrementDegrees * kPi / 180;
    const double a = std::atan2(cursor.y - base.y, cursor.x - base.x);
    // The angle rounds to the nearest multiple of the increment. Example: 45° steps with the
    // cursor at 40° give the ray at 45°.
    const double ray = std::round(a / inc) * inc;
    const Vec dir = unitVector(ray);
    const double along = (cursor - base).dot(dir);
    // The projection must lie ahead of base along the ray.
    if (along <= 0)
        return {};
    const Point onRay = base + dir * along;
    if (distance(onRay, cursor) > tolerance)
        return {};
    // atan2 can give a negative ray; it is shown in [0, 2π), so a ray at −90° reads as 270°.
    double shown = std::fmod(ray, 2 * kPi);
    if (shown < 0)
        shown += 2 * kPi;
    return {SnapKind::Polar, onRay, {}, shown};
}

Point snapToGrid(Point p, double spacing) {
    if (!(spacing > 0))
        return p;
    // Each coordinate rounds to the nearest multiple of spacing, so the grid passes through the
    // origin.
    return {std::round(p.x / spacing) * spacing, std::round(p.y / spacing) * spacing};
}

GridDisplay gridDisplay(const ViewTransform& view, double spacing, double minPixels) {
    GridDisplay g;
    if (!(spacing > 0) || !(view.scale() > 0))
        return g;
    // Coarsen by 2, 5, 10, 20, 50 ... until the points are far enough apart.
    static constexpr double kSteps[] = {1, 2, 5};
    double shown = spacing;
    // Each decade tries 1, 2 and 5 times the spacing times 10 to the power of the decade. Example:
    // spacing 1, scale 0.3 pixels per unit and minPixels 8 reject 1 to 20, then accept 50, which
    // gives 15 pixels.
    for (int decade = 0; shown * view.scale() < minPixels && decade < 30; ++decade)
        for (double s : kSteps) {
            shown = spacing * s * std::pow(10.0, decade);
            if (shown * view.scale() >= minPixels)
                break;
        }
    // If 30 decades are still too dense, no grid is shown.
    if (shown * view.scale() < minPixels)
        return g;
    const Box vis = view.visibleBox();
    g.visible = true;
    g.spacing = shown;
    // The first point is the smallest multiple of the shown spacing at or above the visible
    // minimum. Example: min.x = −3, max.x = 12 and spacing 5 give first 0 and 3 columns (0, 5,
    // 10).
    g.first = {std::ceil(vis.min.x / shown) * shown, std::ceil(vis.min.y / shown) * shown};
    g.columns = static_cast<int>(std::floor((vis.max.x - g.first.x) / shown)) + 1;
    g.rows = static_cast<int>(std::floor((vis.max.y - g.first.y) / shown)) + 1;
    return g;
}

} // namespace dvp
