// Grips of entities and what dragging one does.
#include "engine/commands/grips.h"

#include <cmath>

#include "engine/commands/intersect.h"
#include "engine/commands/spline_fit.h"
#include "engine/shape.h"
#include "engine/transform.h"

namespace dvp {

namespace {

// Midpoint; used for the line's middle grip and for a resized rectangle's new centre.
Point mid(Point a, Point b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// A plain move of the whole entity by the grip's displacement.
Entity moved(const Entity& e, Vec by) {
    // Works on a copy, so the caller's entity stays unchanged; every whole-entity grip goes
    // through here.
    Entity c = e;
    transformEntity(c, Affine::translation(by));
    return c;
}

Point textAnchor(const TextGeom& t) {
    // Both alignments 0 means the text sits at position; any other alignment, say halign 1,
    // anchors at alignPoint instead.
    return t.halign == 0 && t.valign == 0 ? t.position : t.alignPoint;
}

} // namespace

// Grip indices are positions in the returned list, in the order added; movedGrip reads the same
// indices. An unknown id gives no grips.
std::vector<Grip> entityGrips(const Drawing& d, EntityId id) {
    const Entity* e = d.entity(id);
    if (!e)
        return {};
    std::vector<Grip> out;
    // The index is the list size before the push, so grips number 0, 1, 2 and so on.
    auto add = [&](Point p) { out.push_back({id, static_cast<int>(out.size()), p}); };
    std::visit(
        [&](const auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeom>) {
                // Line: 0 is the start, 1 the end, 2 the midpoint.
                add(g.a);
                add(g.b);
                add(mid(g.a, g.b));
            } else if constexpr (std::is_same_v<G, PolylineGeom>) {
                for (const Vertex& v : g.vertices)
                    add(v.p);
            } else if constexpr (std::is_same_v<G, CircleGeom>) {
                add(g.centre);
                // Circle: centre is 0, quadrant grips 1 to 4 sit at angles 0, π/2, π and 3π/2.
                for (int q = 0; q < 4; ++q)
                    add(polar(g.centre, q * kPi / 2, g.radius));
            } else if constexpr (std::is_same_v<G, ArcGeom>) {
                add(g.centre);
                add(polar(g.centre, g.start, g.radius));
                add(polar(g.centre, g.end, g.radius));
                // End is lifted above start so the middle grip lies on the arc itself: start 3π/2
                // with end π/2 becomes end 5π/2, middle angle 2π.
                double end = g.end;
                while (end <= g.start)
                    end += 2 * kPi;
                add(polar(g.centre, (g.start + end) / 2, g.radius));
            } else if constexpr (std::is_same_v<G, EllipseGeom>) {
                add(g.centre);
                add(g.centre + g.majorAxis);
                // Minor-axis grip: the major axis turned 90° counter-clockwise and scaled by
                // ratio.
                add(g.centre + Vec{-g.majorAxis.y, g.majorAxis.x} * g.ratio);
            } else if constexpr (std::is_same_v<G, TextGeom>) {
                add(textAnchor(g));
            } else if constexpr (std::is_same_v<G, MTextGeom>) {
                add(g.position);
            } else if constexpr (std::is_same_v<G, AttDefGeom>) {
                add(textAnchor(g.text));
            } else if constexpr (std::is_same_v<G, InsertGeom>) {
                add(g.position);
            } else if constexpr (std::is_same_v<G, RectangleGeom>) {
                // Rectangle: centre is 0, then the corners 1 to 4 in rectangleCorners order.
                add(g.centre);
                for (Point c : rectangleCorners(g))
                    add(c);
            } else if constexpr (std::is_same_v<G, PointGeom>) {
                add(g.p);
            } else if constexpr (std::is_same_v<G, SplineGeom>) {
                // Fit points when there are any, else control points; movedGrip picks the same
                // list so indices agree.
                for (Point p : g.fitPoints.empty() ? g.controlPoints : g.fitPoints)
                    add(p);
            }
        },
        e->geom);
    // Geometry types not handled above give no grips.
    return out;
}

// The entity with grip `index` moved to `to`, or nullopt when the index does not apply or the
// result would be degenerate; the input is never changed.
std::optional<Entity> movedGrip(const Entity& e, int index, Point to) {
    std::optional<Entity> out;
    std::visit(
        [&](const auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeom>) {
                Entity c = e;
                auto& l = c.as<LineGeom>();
                // Any index above 2 leaves out empty.
                if (index == 0)
                    l.a = to;
                else if (index == 1)
                    l.b = to;
                else if (index == 2)
                    c = moved(e, to - mid(g.a, g.b));
                else
                    return;
                out = std::move(c);
            } else if constexpr (std::is_same_v<G, PolylineGeom>) {
                if (index < 0 || index >= static_cast<int>(g.vertices.size()))
                    return;
                Entity c = e;
                c.as<PolylineGeom>().vertices[static_cast<size_t>(index)].p = to;
                out = std::move(c);
            } else if constexpr (std::is_same_v<G, CircleGeom>) {
                if (index == 0) {
                    // Any quadrant grip sets the radius to the distance from the centre; the
                    // centre stays and a zero radius is refused.
                    out = moved(e, to - g.centre);
                } else if (index >= 1 && index <= 4) {
                    const double r = distance(g.centre, to);
                    if (r <= 0)
                        return;
                    Entity c = e;
                    c.as<CircleGeom>().radius = r;
                    out = std::move(c);
                }
            } else if constexpr (std::is_same_v<G, ArcGeom>) {
                if (index == 0) {
                    out = moved(e, to - g.centre);
                    return;
                }
                // The same unwrapping as entityGrips, so s, m and t are the arc's three grips; the
                // dragged one is replaced and a new arc is fitted through all three.
                double end = g.end;
                while (end <= g.start)
                    end += 2 * kPi;
                Point s = polar(g.centre, g.start, g.radius);
                Point m = polar(g.centre, (g.start + end) / 2, g.radius);
                Point t = polar(g.centre, end, g.radius);
                if (index == 1)
                    s = to;
                else if (index == 2)
                    t = to;
                else if (index == 3)
                    m = to;
                else
                    return;
                const auto arc = arcThrough(s, m, t);
                // No result when arcThrough finds no arc through the three points.
                if (!arc)
                    return;
                Entity c = e;
                // Every arc field comes from the fitted arc, so centre and radius may change too.
                c.geom = ArcGeom{arc->centre, arc->radius, arc->start, arc->end};
                out = std::move(c);
            } else if constexpr (std::is_same_v<G, EllipseGeom>) {
                Entity c = e;
                auto& el = c.as<EllipseGeom>();
                if (index == 0) {
                    out = moved(e, to - g.centre);
                    return;
                }
                // Dragging the major grip keeps the minor length: major 10 with ratio 0.5 is minor
                // 5, and an axis dragged to 20 gives ratio 0.25.
                const double major = g.majorAxis.length();
                if (index == 1) {
                    const Vec axis = to - g.centre;
                    const double minor = major * g.ratio;
                    if (axis.length() <= 0)
                        return;
                    // An axis shorter than the minor is refused, so ratio never goes above 1.
                    if (axis.length() >= minor) {
                        el.majorAxis = axis;
                        el.ratio = minor / axis.length();
                    } else {
                        return;
                    }
                } else if (index == 2) {
                    // The minor grip sets ratio from its distance to the centre in any direction:
                    // major 10, distance 4 gives ratio 0.4; distances beyond the major are
                    // refused.
                    const double minor = distance(g.centre, to);
                    if (minor <= 0 || minor > major)
                        return;
                    el.ratio = minor / major;
                } else {
                    return;
                }
                out = std::move(c);
            } else if constexpr (std::is_same_v<G, RectangleGeom>) {
                if (index == 0) {
                    out = moved(e, to - g.centre);
                    return;
                }
                if (index < 1 || index > 4)
                    return;
                // The opposite corner stays; width and height follow in the rectangle's frame.
                const auto corners = rectangleCorners(g);
                // The opposite corner is two places on in corner order: grip 1 keeps corners[2],
                // grip 3 keeps corners[0].
                const Point fixed = corners[static_cast<size_t>((index - 1 + 2) % 4)];
                const Vec u = unitVector(g.rotation), v = unitVector(g.rotation + kPi / 2);
                const Vec diag = to - fixed;
                // Projecting the diagonal on the rectangle's own axes keeps its rotation; with
                // rotation 0, fixed (0,0) and to (4,-3), w is 4, h is 3 and the centre is
                // (2,-1.5).
                const double w = std::abs(diag.dot(u)), h = std::abs(diag.dot(v));
                // Taking absolute values lets a corner cross the fixed one, but a zero width or
                // height is refused.
                if (w <= 0 || h <= 0)
                    return;
                Entity c = e;
                auto& r = c.as<RectangleGeom>();
                r.centre = mid(fixed, to);
                r.width = w;
                r.height = h;
                out = std::move(c);
            } else if constexpr (std::is_same_v<G, SplineGeom>) {
                Entity c = e;
                auto& s = c.as<SplineGeom>();
                auto& pts = s.fitPoints.empty() ? s.controlPoints : s.fitPoints;
                if (index < 0 || index >= static_cast<int>(pts.size()))
                    return;
                // A control-point spline only has that point moved.
                pts[static_cast<size_t>(index)] = to;
                // A spline through fit points is rebuilt through the moved point.
                if (!s.fitPoints.empty())
                    s = splineThrough(s.fitPoints);
                out = std::move(c);
            } else {
                // Texts, references and points have one grip: their position.
                if (index != 0)
                    return;
                Point at;
                if constexpr (std::is_same_v<G, TextGeom>)
                    at = textAnchor(g);
                else if constexpr (std::is_same_v<G, MTextGeom>)
                    at = g.position;
                else if constexpr (std::is_same_v<G, AttDefGeom>)
                    at = textAnchor(g.text);
                else if constexpr (std::is_same_v<G, InsertGeom>)
                    at = g.position;
                else if constexpr (std::is_same_v<G, PointGeom>)
                    at = g.p;
                else
                    return;
                out = moved(e, to - at);
            }
        },
        e.geom);
    return out;
}

// Polyline only; nullopt for an index out of range or when two or fewer vertices remain, so a
// result always keeps at least two.
std::optional<Entity> withoutVertex(const Entity& e, int index) {
    const auto* pl = e.tryAs<PolylineGeom>();
    if (!pl || index < 0 || index >= static_cast<int>(pl->vertices.size()) ||
        pl->vertices.size() <= 2)
        return std::nullopt;
    Entity c = e;
    auto& v = c.as<PolylineGeom>().vertices;
    v.erase(v.begin() + index);
    return c;
}

std::optional<Entity> withVertexAfter(const Entity& e, int index, Point p) {
    const auto* pl = e.tryAs<PolylineGeom>();
    if (!pl || index < 0 || index >= static_cast<int>(pl->vertices.size()))
        return std::nullopt;
    Entity c = e;
    auto& v = c.as<PolylineGeom>().vertices;
    // The segment that is split loses its bulge: both halves become straight.
    v[static_cast<size_t>(index)].bulge = 0;
    // The new straight vertex goes right after `index`; when index is the last vertex it is
    // appended at the end.
    v.insert(v.begin() + index + 1, Vertex{p, 0});
    return c;
}

} // namespace dvp
