// The offset of an entity towards a point (see offset.h).
#include "model/offset.h"

#include <cmath>
#include <vector>

#include "engine/numbers.h"
#include "engine/shape.h"
#include "model/geometry_helpers.h"
#include "model/layer_table.h"

namespace dvp {

namespace {

// The probe is the perpendicular through the point, reaching this far on each side. A point
// farther than this from a line or segment finds no crossing.
constexpr double kProbeReach = 100; // the probe through the point, each way
constexpr double kTwoPiProgram = 6.28318530717958;

// The offset entity goes to the current layer with that layer's look; one on an installation
// layer stays where it is (its layer is its kind) and keeps its own look.
void settleLayer(Cad& cad, EntityId e, LayerId sourceLayer) {
    // The test uses the name of the entity's original layer. The offset entity is put back on that
    // layer so it keeps its kind.
    if (isInstallationLayer(cad.cadLayerName(sourceLayer))) {
        cad.cadSetEntityLayer(e, sourceLayer);
        return;
    }
    cad.cadSetEntityLayer(e, cad.drawing().currentLayer());
    applyLayerStyle(cad, e);
}

// Builds a two-vertex polyline through the shared vertex buffer. The buffer is cleared before and
// after so no stray vertices enter this polyline or a later one.
EntityId addPolyline(Cad& cad, Point a, Point b) {
    cad.cadClearVertices();
    cad.cadAddVertex(a.x, a.y);
    cad.cadAddVertex(b.x, b.y);
    const EntityId id = cad.cadAddPolyline();
    cad.cadClearVertices();
    return id;
}

// Whether the fence from the curve's centre to the point meets the curve: the point lies
// outside it.
bool fenceMeets(const Cad& cad, EntityId e, Point centre, Point toward) {
    const Entity* ent = cad.drawing().entity(e);
    const Point fence[2] = {centre, toward};
    // A missing entity counts as not met, so the point is taken as inside.
    return ent && entityTouches(cad.drawing(), *ent, fence);
}

EntityId offsetLine(Cad& cad, EntityId e, Point p, float d) {
    const Point s = cad.cadLineStart(e), t = cad.cadLineEnd(e);
    const double a = roundedAngle(s, t);
    // The perpendicular through p meets the line at f. The move has length d in the direction f→p.
    // Example: a line along the x axis, p = (3, 4), f = (3, 0) and d = 5 give a move of (0, 5).
    const auto f = segmentCrossing(s, t, polarPoint(a - kPi / 2, kProbeReach, p),
                                   polarPoint(a + kPi / 2, kProbeReach, p));
    if (!f)
        return {};
    const Point v = polarPoint(roundedAngle(*f, p), d, {0, 0});
    // The duplicate stays in place and the original `e` is the one that moves, so `e` is returned.
    cad.cadDuplicateEntity(e);
    cad.cadMoveEntity(e, v.x, v.y);
    return e;
}

EntityId offsetCurve(Cad& cad, EntityId e, Point p, float d) {
    const Entity* ent = cad.drawing().entity(e);
    Point centre;
    if (const auto* c = ent->tryAs<CircleGeom>())
        centre = c->centre;
    else if (const auto* a = ent->tryAs<ArcGeom>())
        centre = a->centre;
    else if (const auto* el = ent->tryAs<EllipseGeom>())
        centre = el->centre;
    const bool outside = fenceMeets(cad, e, centre, p);
    cad.cadUnselectAll();
    cad.cadDuplicateEntity(e);
    // A point outside the curve grows it by d; a point inside shrinks it by d.
    const double delta = outside ? d : -double(d);
    cad.drawing().modify(e, [delta](Entity& x) {
        if (auto* c = x.tryAs<CircleGeom>()) {
            c->radius += delta;
        } else if (auto* a = x.tryAs<ArcGeom>()) {
            a->radius += delta;
        } else if (auto* el = x.tryAs<EllipseGeom>()) {
            // The major axis is rescaled to major + delta and the minor axis becomes minor +
            // delta. Example: major 10, ratio 0.5, delta 2 give major 12, minor 7 and ratio 7/12.
            const double major = std::hypot(el->majorAxis.x, el->majorAxis.y);
            // With a zero-length major axis the ellipse is left as it was, though the copy was
            // still made.
            if (major <= 0)
                return;
            const double minor = major * el->ratio;
            const double grown = major + delta;
            el->majorAxis = el->majorAxis * (grown / major);
            el->ratio = grown != 0 ? (minor + delta) / grown : el->ratio;
        }
    });
    return e;
}

EntityId offsetRectangle(Cad& cad, EntityId e, Point p, float d) {
    const auto* r = cad.drawing().entity(e)->tryAs<RectangleGeom>();
    const bool outside = fenceMeets(cad, e, r->centre, p);
    cad.cadUnselectAll();
    cad.cadDuplicateEntity(e);
    // Width and height change by twice the distance, so each side moves by d. Example: width 20
    // with d = 5 outside becomes 30.
    const double delta = 2 * (outside ? d : -double(d));
    cad.drawing().modify(e, [delta](Entity& x) {
        auto& g = x.as<RectangleGeom>();
        g.width += delta;
        g.height += delta;
    });
    return e;
}

} // namespace

EntityId offsetPolyline(Cad& cad, EntityId polyline, Point p, double distance) {
    const float d = static_cast<float>(distance);
    cad.cadUnselectAll();
    std::vector<Point> v;
    for (int i = 0; i < cad.cadVertexCount(polyline); ++i)
        v.push_back(cad.cadGetVertex(polyline, i));
    if (v.size() < 2)
        return {};
    const auto whole = [](Point q) { return Point{roundHalfEven(q.x), roundHalfEven(q.y)}; };
    // A polyline of more than two vertices whose last vertex equals the first after rounding to
    // whole units loses the repeated vertex and is marked closed.
    if (v.size() > 2 && whole(v.front()) == whole(v.back())) {
        v.pop_back();
        cad.cadSetPolylineClosed(polyline, true);
    }
    const bool closed = cad.cadPolylineClosed(polyline);
    // For a closed polyline the first vertex is appended, so the closing side becomes a segment.
    if (closed)
        v.push_back(v.front());
    const size_t segments = v.size() - 1;

    // The segment nearest the point (whose perpendicular through it meets the segment) tells
    // the side, as an angle relative to each segment's own direction.
    std::vector<double> a(segments), dist(segments, 0), side(segments, 0);
    for (size_t i = 0; i < segments; ++i) {
        a[i] = roundedAngle(v[i], v[i + 1]);
        const Point q1 = polarPoint(a[i] - kPi / 2, kProbeReach, p);
        const Point q2 = polarPoint(a[i] + kPi / 2, kProbeReach, p);
        if (const auto f = segmentCrossing(v[i], v[i + 1], q1, q2)) {
            // Segments the probe does not cross keep distance 0. The distance is stored in single
            // precision.
            dist[i] = static_cast<float>(dvp::distance(p, *f));
            side[i] = roundedAngle(*f, p);
        }
    }
    size_t k = 0;
    double best = 0;
    // The nearest crossed segment wins. A distance of 0, whether from no crossing or from a point
    // on the segment, is skipped.
    for (size_t i = 0; i < segments; ++i)
        if (dist[i] != 0 && (best == 0 || dist[i] < best)) {
            best = dist[i];
            k = i;
        }
    // The side is kept as an angle relative to the winning segment's direction, brought into [0,
    // 2π). Example: a segment heading 0 with the point above gives π/2. Each segment then shifts
    // at its own direction plus this angle, so all segments shift to the same side.
    double rel = side[k] - a[k];
    if (rel < 0)
        rel += kTwoPiProgram;

    std::vector<std::pair<Point, Point>> lines;
    for (size_t i = 0; i < segments; ++i) {
        const Point shift = polarPoint(a[i] + rel, d, {0, 0});
        lines.push_back({v[i] + Vec{shift.x, shift.y}, v[i + 1] + Vec{shift.x, shift.y}});
    }
    bool joinable = true;
    // Each pair of neighbouring shifted lines is cut at the crossing of their infinite lines.
    // Parallel neighbours have no crossing and keep their ends.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (const auto x = lineCrossing(lines[i].first, lines[i].second, lines[i + 1].first,
                                        lines[i + 1].second)) {
            lines[i].second = *x;
            lines[i + 1].first = *x;
        }
    if (closed && lines.size() >= 2) {
        if (const auto x = lineCrossing(lines.front().first, lines.front().second,
                                        lines.back().first, lines.back().second)) {
            lines.front().first = *x;
            lines.back().second = *x;
        } else {
            joinable = false; // the new lines stay separate
        }
    }
    std::vector<EntityId> ids;
    for (const auto& [s, e] : lines)
        ids.push_back(cad.cadAddLine(s.x, s.y, e.x, e.y));
    EntityId result;
    if (joinable && ids.size() >= 2) {
        // The join grows from the first line, so the new polyline runs the original's way.
        for (EntityId id : ids)
            cad.cadSelectEntity(id);
        // The lines are joined with a tolerance of 1 drawing unit.
        result = cad.cadJoinSelected(1.0);
        cad.cadUnselectAll();
    }
    // The join is only tried for two or more lines, so a single segment is redrawn as a two-vertex
    // polyline and its line is erased.
    if (!result && ids.size() == 1) {
        result = addPolyline(cad, lines[0].first, lines[0].second);
        cad.cadEraseEntity(ids[0]);
    }
    // When no polyline was made, the separate lines stay in the drawing with their layer settled,
    // and nothing is returned.
    if (!result) {
        for (EntityId id : ids)
            settleLayer(cad, id, cad.cadEntityLayerId(polyline));
        cad.cadRedraw();
        return {};
    }
    if (closed)
        cad.cadSetPolylineClosed(result, true);
    settleLayer(cad, result, cad.cadEntityLayerId(polyline));
    cad.cadRedraw();
    return result;
}

EntityId ofsett(Cad& cad, EntityId e, Point p, double distance) {
    cad.cadUnselectAll();
    const Entity* ent = cad.drawing().entity(e);
    if (!ent) {
        cad.cadRedraw();
        return {};
    }
    const float d = static_cast<float>(distance);
    // The source layer is read before any change, for `settleLayer`.
    const LayerId source = ent->layer;
    EntityId result;
    switch (ent->kind()) {
    case EntityKind::Line:
        result = offsetLine(cad, e, p, d);
        break;
    case EntityKind::Polyline:
        // The polyline case settles its own layer and redraws, so it returns at once.
        return offsetPolyline(cad, e, p, d);
    case EntityKind::Circle:
    case EntityKind::Arc:
    case EntityKind::Ellipse:
        result = offsetCurve(cad, e, p, d);
        break;
    case EntityKind::Rectangle:
        result = offsetRectangle(cad, e, p, d);
        break;
    default:
        break;
    }
    if (result)
        settleLayer(cad, result, source);
    cad.cadRedraw();
    return result;
}

} // namespace dvp
