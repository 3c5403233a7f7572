// Trim and extend: cutting or boundary edges are picked (Enter takes every entity), then each
// picked line, polyline, arc or circle loses the piece under the pick between two crossings
// (trim), or its picked end grows to the nearest boundary (extend).
#include <algorithm>
#include <cmath>

#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"
#include "engine/commands/intersect.h"
#include "engine/shape.h"

namespace dvp {

namespace {

constexpr double kTwoPi = 2 * kPi;
// Crossings closer than this (drawing units) to a path's end count as at the end.
constexpr double kEndTolerance = 1e-7;

double positiveAngle(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// One piece of a line or polyline path: straight, or an arc run either way.
struct PathPiece {
    Point a, b;
    double bulge = 0;
    std::optional<Arc> arc; // counter-clockwise arc of a bulged piece
    double length = 0;
};

class Path {
public:
    explicit Path(const std::vector<Vertex>& v) {
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            PathPiece p{v[i].p, v[i + 1].p, v[i].bulge, bulgeArc(v[i].p, v[i + 1].p, v[i].bulge),
                        0};
            p.length = p.arc ? p.arc->radius * (p.arc->end - p.arc->start) : distance(p.a, p.b);
            m_pieces.push_back(p);
            m_total += p.length;
        }
    }
    double total() const { return m_total; }
    const std::vector<PathPiece>& pieces() const { return m_pieces; }

    // Distance along the path of a point lying on piece i.
    double along(size_t i, Point x) const {
        double run = 0;
        for (size_t k = 0; k < i; ++k)
            run += m_pieces[k].length;
        const PathPiece& p = m_pieces[i];
        if (!p.arc)
            return run + distance(p.a, x);
        const double ang = positiveAngle(angleOf(p.arc->centre, x) - p.arc->start);
        const double sweep = p.arc->end - p.arc->start;
        // A negative bulge runs the arc clockwise, from its end angle back to its start.
        return run + p.arc->radius * (p.bulge > 0 ? ang : sweep - ang);
    }

    // Distance along the path of the point of the path nearest to q.
    double project(Point q) const {
        double best = 1e300, at = 0;
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            const PathPiece& p = m_pieces[i];
            const Point n = p.arc ? nearestOnArc(*p.arc, q) : nearestOnSegment({p.a, p.b}, q);
            const double d = distance(n, q);
            if (d < best) {
                best = d;
                at = along(i, n);
            }
        }
        return at;
    }

    // The vertices of the part of the path between two distances along it.
    std::vector<Vertex> part(double from, double to) const {
        std::vector<Vertex> out;
        double run = 0;
        for (const PathPiece& p : m_pieces) {
            const double s0 = std::max(from, run), s1 = std::min(to, run + p.length);
            if (s1 > s0 + 1e-12) {
                const double t0 = (s0 - run) / p.length, t1 = (s1 - run) / p.length;
                const Point a = pointOn(p, t0), b = pointOn(p, t1);
                // The bulge of a sub-arc: tan of a quarter of its share of the included angle.
                const double bulge = p.arc ? std::tan((t1 - t0) * 4 * std::atan(p.bulge) / 4) : 0;
                if (out.empty())
                    out.push_back({a, bulge});
                else
                    out.back().bulge = bulge;
                out.push_back({b, 0});
            }
            run += p.length;
        }
        return out;
    }

private:
    static Point pointOn(const PathPiece& p, double t) {
        if (!p.arc)
            return p.a + (p.b - p.a) * t;
        const double sweep = p.arc->end - p.arc->start;
        const double a = p.bulge > 0 ? p.arc->start + sweep * t : p.arc->end - sweep * t;
        return polar(p.arc->centre, a, p.arc->radius);
    }

    std::vector<PathPiece> m_pieces;
    double m_total = 0;
};

std::vector<Vertex> pathOf(const Entity& e) {
    if (const auto* l = e.tryAs<LineGeom>())
        return {{l->a, 0}, {l->b, 0}};
    if (const auto* p = e.tryAs<PolylineGeom>(); p && !p->closed)
        return p->vertices;
    return {};
}

// The cutting or boundary primitives: the chosen edges, or every entity (for a trim only
// those whose extents meet the target's: nothing else can cross it).
Primitives edgesFor(CommandContext& c, const std::vector<EntityId>& chosen, EntityId target,
                    bool all, bool extend) {
    Primitives prims;
    const Drawing& d = c.drawing();
    std::vector<EntityId> ids = chosen;
    if (all)
        ids = extend ? d.entityIds() : d.queryBox(d.extentsOf(target));
    for (EntityId id : ids) {
        if (id == target)
            continue;
        if (const Entity* e = d.entity(id))
            collectPrimitives(d, *e, prims);
    }
    return prims;
}

std::vector<Point> crossings(const Primitives& edges, const Segment* seg, const Arc* arc) {
    std::vector<Point> out;
    for (const Segment& s : edges.segments) {
        const auto xs = seg ? intersect(*seg, s) : intersect(s, *arc);
        out.insert(out.end(), xs.begin(), xs.end());
    }
    for (const Arc& a : edges.arcs) {
        const auto xs = seg ? intersect(*seg, a) : intersect(*arc, a);
        out.insert(out.end(), xs.begin(), xs.end());
    }
    return out;
}

Entity withGeometry(const Entity& source, Geometry g) {
    Entity e = source;
    e.handle = {};
    e.geom = std::move(g);
    return e;
}

Geometry pathGeometry(const Entity& source, std::vector<Vertex> v) {
    if (source.kind() == EntityKind::Line && v.size() == 2 && v[0].bulge == 0)
        return LineGeom{v[0].p, v[1].p};
    return PolylineGeom{std::move(v), false,
                        source.tryAs<PolylineGeom>() ? source.as<PolylineGeom>().constantWidth : 0};
}

// ---- Trim ---------------------------------------------------------------------------------------

// Replaces `target` by what remains after cutting out the piece under `pick`. False when the
// edges do not cross it on either side of the pick.
bool trimEntity(CommandContext& c, EntityId target, Point pick, const Primitives& edges) {
    Drawing& d = c.drawing();
    const Entity* te = d.entity(target);
    if (!te)
        return false;
    const Entity src = *te;
    // pathOf gives no vertices for closed polylines, arcs, circles and other kinds, so those go to
    // the angle-based branch below.
    std::vector<Vertex> verts = pathOf(src);
    if (!verts.empty()) {
        const Path path(verts);
        // Each crossing is stored as its distance from the path's first vertex, so crossings on
        // different pieces can be compared as plain numbers.
        std::vector<double> at;
        for (size_t i = 0; i < path.pieces().size(); ++i) {
            const PathPiece& p = path.pieces()[i];
            const Segment s{p.a, p.b};
            for (Point x :
                 p.arc ? crossings(edges, nullptr, &*p.arc) : crossings(edges, &s, nullptr))
                at.push_back(path.along(i, x));
        }
        // lo and hi start at the two ends, so when there is no crossing on one side of the pick,
        // everything up to that end is cut.
        const double total = path.total(), pickAt = path.project(pick);
        double lo = 0, hi = total;
        // Example: a line of length 10 crossed at 3 and 7 and picked at 5 gives lo 3 and hi 7;
        // picked at 8, it gives lo 7 and hi 10, so only the head [0, 7] is kept.
        for (double a : at) {
            // Crossings at an end point are ignored, so an edge that only touches an end does not
            // bound the cut.
            if (a <= kEndTolerance || a >= total - kEndTolerance)
                continue;
            if (a <= pickAt)
                lo = std::max(lo, a);
            else
                hi = std::min(hi, a);
        }
        const bool keepHead = lo > kEndTolerance, keepTail = hi < total - kEndTolerance;
        // This happens only when no crossing lies inside the path; the entity is then left
        // unchanged.
        if (!keepHead && !keepTail)
            return false;
        // The head stays in the original entity. A tail that is also kept becomes a new entity, so
        // a cut in the middle leaves two entities.
        if (keepHead) {
            d.modify(target, [&](Entity& e) { e.geom = pathGeometry(src, path.part(0, lo)); });
            c.edited(target);
            if (keepTail)
                c.add(withGeometry(src, pathGeometry(src, path.part(hi, total))));
        } else {
            d.modify(target, [&](Entity& e) { e.geom = pathGeometry(src, path.part(hi, total)); });
            c.edited(target);
        }
        return true;
    }
    // Arcs and circles: crossings as angles counted counter-clockwise from the start.
    Arc arc;
    bool full = false;
    // Moves the end angle above the start angle so the sweep is positive; for example, start 350°
    // and end 10° give end 370° and a sweep of 20°. Equal angles give a full turn.
    if (const auto* a = src.tryAs<ArcGeom>()) {
        double end = a->end;
        while (end <= a->start)
            end += kTwoPi;
        arc = {a->centre, a->radius, a->start, end};
    } else if (const auto* ci = src.tryAs<CircleGeom>()) {
        // A circle is handled as a full counter-clockwise turn from angle 0. A trim turns it into
        // an ArcGeom with the same id.
        arc = {ci->centre, ci->radius, 0, kTwoPi};
        full = true;
    } else {
        return false;
    }
    std::vector<double> rel;
    // Each crossing angle is measured counter-clockwise from the start and folded into [0, 2π),
    // the same scale as pickRel.
    for (Point x : crossings(edges, nullptr, &arc))
        rel.push_back(positiveAngle(angleOf(arc.centre, x) - arc.start));
    const double sweep = arc.end - arc.start;
    const double pickRel = positiveAngle(angleOf(arc.centre, pick) - arc.start);
    if (full) {
        // A circle needs two crossings: the arc between those around the pick goes.
        std::sort(rel.begin(), rel.end());
        // Angles closer than 1e-9 are merged, so a crossing found twice (for example where two
        // edges meet on the circle) counts once.
        rel.erase(std::unique(rel.begin(), rel.end(),
                              [](double x, double y) { return std::abs(x - y) < 1e-9; }),
                  rel.end());
        if (rel.size() < 2)
            return false;
        // lo becomes the last crossing at or before the pick and hi the first one after it. The
        // defaults wrap around: a pick before the first crossing is bounded below by the last
        // crossing minus 2π.
        double lo = rel.back() - kTwoPi, hi = rel.front();
        for (double r : rel) {
            if (r <= pickRel)
                lo = r;
            else {
                hi = r;
                break;
            }
        }
        // Example: crossings at 1 and 4 rad with the pick at 5 leave hi at the first crossing, 1,
        // which is below lo = 4. Adding 2π gives hi = 1 + 2π, so the arc that stays runs from 1
        // round to 4.
        if (hi < lo)
            hi += kTwoPi;
        // What stays runs counter-clockwise from hi round to lo.
        const double keepStart = arc.start + hi, keepEnd = arc.start + lo + kTwoPi;
        d.modify(target, [&](Entity& e) {
            e.geom =
                ArcGeom{arc.centre, arc.radius, positiveAngle(keepStart), positiveAngle(keepEnd)};
        });
        c.edited(target);
        return true;
    }
    double lo = 0, hi = sweep;
    bool inside = false;
    for (double r : rel) {
        // Crossings within 1e-12 rad of either end of the arc do not count, as with the path ends
        // above.
        if (r <= 1e-12 || r >= sweep - 1e-12)
            continue;
        inside = true;
        if (r <= pickRel)
            lo = std::max(lo, r);
        else
            hi = std::min(hi, r);
    }
    if (!inside)
        return false;
    const bool keepHead = lo > 1e-12, keepTail = hi < sweep - 1e-12;
    // Turns angles measured from the arc's start back into absolute angles in [0, 2π).
    auto arcGeom = [&](double from, double to) {
        return ArcGeom{arc.centre, arc.radius, positiveAngle(arc.start + from),
                       positiveAngle(arc.start + to)};
    };
    if (keepHead) {
        d.modify(target, [&](Entity& e) { e.geom = arcGeom(0, lo); });
        c.edited(target);
        if (keepTail)
            c.add(withGeometry(src, arcGeom(hi, sweep)));
    } else {
        d.modify(target, [&](Entity& e) { e.geom = arcGeom(hi, sweep); });
        c.edited(target);
    }
    return true;
}

// ---- Extend -------------------------------------------------------------------------------------

// The nearest boundary crossing of the ray p + d·t beyond t = 0.
std::optional<Point> rayHit(Point p, Vec d, const Primitives& edges) {
    std::optional<double> best;
    // Only hits strictly ahead of p are kept, so a boundary passing through the start point itself
    // is not taken. t is measured in multiples of d, which is not normalised.
    auto consider = [&](double t) {
        if (t > 1e-9 && (!best || t < *best))
            best = t;
    };
    for (const Segment& s : edges.segments) {
        const auto t = lineLineParam(p, d, s.a, s.b - s.a);
        if (!t)
            continue;
        const Point x = p + d * *t;
        // The crossing of the two infinite lines is kept only if it lies on the edge, within a
        // tolerance that grows with the edge's length but is never below 1e-9.
        if (distanceToSegment(x, s) <= 1e-9 * std::max(1.0, s.length()))
            consider(*t);
    }
    for (const Arc& a : edges.arcs)
        for (double t : lineCircleParams(p, d, a.centre, a.radius))
            if (a.containsAngle(angleOf(a.centre, p + d * t)))
                consider(t);
    if (!best)
        return std::nullopt;
    return p + d * *best;
}

bool extendEntity(CommandContext& c, EntityId target, Point pick, const Primitives& edges) {
    Drawing& d = c.drawing();
    const Entity* te = d.entity(target);
    if (!te)
        return false;
    const Entity src = *te;
    std::vector<Vertex> verts = pathOf(src);
    // Needs at least one piece. Closed polylines and other kinds give no vertices here and fall
    // through to the arc case.
    if (verts.size() >= 2) {
        const Path path(verts);
        // Picks the end from the half of the length that the pick projects onto; a pick exactly at
        // the middle extends the start.
        const bool atEnd = path.project(pick) > path.total() / 2;
        const size_t n = verts.size();
        // The neighbour vertex gives the direction of the end piece. At the far end, verts[n -
        // 2].bulge describes the last piece; at the start, verts[0].bulge describes the first
        // piece.
        const Vertex& last = atEnd ? verts[n - 2] : verts[1];
        const Point endP = atEnd ? verts[n - 1].p : verts[0].p;
        if (last.bulge != 0 && atEnd)
            return false; // an arc piece at that end: nothing straight to extend
        if (!atEnd && verts[0].bulge != 0)
            return false;
        // Points from the neighbour towards the end, so the ray continues the end piece outwards.
        // t = 1 lies one piece length beyond the end.
        const Vec dir = endP - last.p;
        const auto hit = rayHit(endP, dir, edges);
        if (!hit)
            return false;
        d.modify(target, [&](Entity& e) {
            if (auto* l = e.tryAs<LineGeom>())
                (atEnd ? l->b : l->a) = *hit;
            else if (auto* pl = e.tryAs<PolylineGeom>())
                (atEnd ? pl->vertices.back().p : pl->vertices.front().p) = *hit;
        });
        c.edited(target);
        return true;
    }
    const auto* a = src.tryAs<ArcGeom>();
    if (!a)
        return false;
    double end = a->end;
    while (end <= a->start)
        end += kTwoPi;
    const Arc arc{a->centre, a->radius, a->start, end};
    // Edges are intersected with the whole circle, because the new end lies outside the arc's
    // current range.
    const Arc circle{a->centre, a->radius, 0, kTwoPi};
    // The end nearer to the pick is extended; on a tie, the start is extended.
    const bool atEnd = distance(pick, arc.endPoint()) < distance(pick, arc.startPoint());
    std::optional<double> best; // angle to go beyond the picked end
    for (Point x : crossings(edges, nullptr, &circle)) {
        const double ang = angleOf(arc.centre, x);
        // Crossings already on the arc are skipped, except one lying on the picked end point.
        if (arc.containsAngle(ang) &&
            !(distance(x, atEnd ? arc.endPoint() : arc.startPoint()) < 1e-9))
            continue;
        // This is the angle to travel past the picked end: counter-clockwise past the end angle,
        // or clockwise back from the start angle. For an arc from 0° to 90° crossed at 120°,
        // extending the end gives 30°.
        const double go = atEnd ? positiveAngle(ang - arc.end) : positiveAngle(arc.start - ang);
        if (go > 1e-12 && (!best || go < *best))
            best = go;
    }
    // A growth that would reach the arc's other end (2π minus the current sweep, or more) is
    // refused, as is a case with no crossing at all.
    if (!best || *best >= kTwoPi - (arc.end - arc.start))
        return false;
    d.modify(target, [&](Entity& e) {
        auto& g = e.as<ArcGeom>();
        if (atEnd)
            g.end = positiveAngle(arc.end + *best);
        else
            g.start = positiveAngle(arc.start - *best);
    });
    c.edited(target);
    return true;
}

// Serves both Trim and Extend, chosen by m_extend. The first step takes the edges; each later pick
// works on one entity. pick neither asks again nor finishes, and Enter at the pick step falls to
// Command::enter, which finishes.
class TrimExtendCommand : public Command {
public:
    explicit TrimExtendCommand(bool extend) : m_extend(extend) {}

    void start(CommandContext& c) override {
        // Entities selected beforehand are the edges.
        if (!c.cad().selection().empty()) {
            selectionDone(c);
            return;
        }
        c.ask(makePrompt(c, m_extend ? Str::ExtendEdges : Str::TrimEdges, Expect::Selection));
    }

    void selectionDone(CommandContext& c) override {
        m_edges = selectedEntities(c);
        // Ending the edge selection with nothing selected makes every entity an edge, through
        // m_all in edgesFor.
        m_all = m_edges.empty();
        // The selection is cleared only after its ids are copied into m_edges.
        if (!c.cad().selection().empty()) {
            c.cad().selection().clear();
            c.selectionChanged();
        }
        c.ask(makePrompt(c, m_extend ? Str::ExtendPick : Str::TrimPick, Expect::EntityPick));
    }

    void pick(CommandContext& c, EntityId e, Point p) override {
        if (!e) {
            invalid(c);
            return;
        }
        // Edges are collected again for each pick: with m_all set, a trim limits them to the
        // picked entity's extents, and edits from earlier picks are taken into account.
        const Primitives edges = edgesFor(c, m_edges, e, m_all, m_extend);
        const bool done = m_extend ? extendEntity(c, e, p, edges) : trimEntity(c, e, p, edges);
        if (!done) {
            c.say(c.text(m_extend ? Str::CannotExtend : Str::CannotTrim));
            return;
        }
        // Step 1, because a pick that succeeds completes one trim or extend.
        c.reportPoint(1, p);
    }

private:
    bool m_extend;
    bool m_all = false;
    std::vector<EntityId> m_edges;
};

} // namespace

void registerTrimExtendCommands(CommandRegistry& r) {
    r.add(cmd::Trim, Str::NameTrim, [] { return std::make_unique<TrimExtendCommand>(false); },
          {"TR"});
    r.add(cmd::Extend, Str::NameExtend, [] { return std::make_unique<TrimExtendCommand>(true); },
          {"EX"});
}

} // namespace dvp
