// Editing operations of the engine: joining and trimming lines, nearest points.
#include "engine/cad.h"

#include <algorithm>
#include <cmath>

#include "engine/shape.h"
#include "engine/text_case.h"
#include "engine/transfer.h"
#include "engine/transform.h"

namespace dvp {

// Returns the id of the new polyline, or an empty id when fewer than two pieces qualify or nothing
// attaches to the first piece.
EntityId Cad::cadJoinSelected(double tol) {
    // Chains the selected open lines and polylines end to end, starting from the first
    // selected one and growing at both ends; the joined pieces are replaced by one polyline.
    std::vector<std::pair<EntityId, std::vector<Vertex>>> pieces;
    // Only lines and open polylines with at least two vertices become pieces. Closed polylines,
    // other kinds and ids no longer in the drawing are skipped, and a line becomes two vertices
    // with zero bulge.
    for (EntityId id : m_sel.items()) {
        const Entity* e = m_dwg.entity(id);
        if (!e)
            continue;
        if (const auto* l = e->tryAs<LineGeom>())
            pieces.push_back({id, {{l->a, 0}, {l->b, 0}}});
        else if (const auto* p = e->tryAs<PolylineGeom>();
                 p && !p->closed && p->vertices.size() >= 2)
            pieces.push_back({id, p->vertices});
    }
    if (pieces.size() < 2)
        return {};
    // Takes its argument by value, so the stored piece is not changed. Example: A, B, C with
    // bulges 0.5, 0.2, 0 become C, B, A with bulges -0.2, -0.5, 0.
    auto reversed = [](std::vector<Vertex> v) {
        std::reverse(v.begin(), v.end());
        // Bulges belong to the segment starting at a vertex: shift and negate them.
        for (size_t i = 0; i + 1 < v.size(); ++i)
            v[i].bulge = -v[i + 1].bulge;
        v.back().bulge = 0;
        return v;
    };
    std::vector<Vertex> chain = pieces[0].second;
    std::vector<EntityId> used{pieces[0].first};
    std::vector<bool> taken(pieces.size(), false);
    taken[0] = true;
    // Each pass tries every unused piece against both ends of the chain, and passes repeat until
    // one attaches nothing. A piece that becomes reachable only after others are added still
    // joins. Pieces never within tol of a chain end are left in place and stay selected.
    bool grew = true;
    while (grew) {
        grew = false;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (taken[i])
                continue;
            const auto& v = pieces[i].second;
            std::vector<Vertex> add;
            bool atEnd = true;
            // The tests run in this order, so a piece that touches both chain ends is attached at
            // the back. A start meeting the chain's end appends as is, an end meeting the chain's
            // start prepends as is, and the other two cases are reversed first.
            if (distance(chain.back().p, v.front().p) <= tol) {
                add = v;
            } else if (distance(chain.back().p, v.back().p) <= tol) {
                add = reversed(v);
            } else if (distance(chain.front().p, v.back().p) <= tol) {
                add = v;
                atEnd = false;
            } else if (distance(chain.front().p, v.front().p) <= tol) {
                add = reversed(v);
                atEnd = false;
            } else {
                continue;
            }
            if (atEnd) {
                // The shared vertex is written once: the chain's last vertex takes the bulge of
                // the added piece's first segment, then that piece's first vertex is skipped.
                chain.back().bulge = add.front().bulge;
                chain.insert(chain.end(), add.begin() + 1, add.end());
            } else {
                // When prepending, the piece's last vertex duplicates the chain's first and is
                // dropped. The bulge of the vertex now last in the piece describes the segment
                // leading into the chain.
                add.back().bulge = 0;
                add.pop_back();
                chain.insert(chain.begin(), add.begin(), add.end());
            }
            taken[i] = true;
            used.push_back(pieces[i].first);
            grew = true;
        }
    }
    if (used.size() < 2)
        return {};
    // The first piece is copied before erasing, so the joined polyline keeps its other properties.
    // Clearing the handle lets the drawing assign a new one.
    const Entity first = *m_dwg.entity(used[0]);
    Transaction t(m_dwg, "Birleştir");
    for (EntityId id : used) {
        m_dwg.erase(id);
        m_sel.remove(id);
    }
    Entity joined = first;
    joined.handle = {};
    PolylineGeom g;
    g.vertices = std::move(chain);
    g.closed = false;
    joined.geom = std::move(g);
    const EntityId id = m_dwg.add(std::move(joined));
    m_sel.add(id);
    return id;
}

// Removes the stretch of a line or open polyline that lies between the cutter crossings nearest
// the pick. Returns false when the target kind is wrong, nothing crosses, or nothing would remain.
bool Cad::cadTrimAt(EntityId target, EntityId cutter, Point pick) {
    const Entity* te = m_dwg.entity(target);
    const Entity* ce = m_dwg.entity(cutter);
    if (!te || !ce)
        return false;
    std::vector<Vertex> verts;
    // Bulges are not used: the target is measured and cut along straight segments between its
    // vertices.
    if (const auto* l = te->tryAs<LineGeom>())
        verts = {{l->a, 0}, {l->b, 0}};
    else if (const auto* p = te->tryAs<PolylineGeom>(); p && !p->closed)
        verts = p->vertices;
    else
        return false;
    Primitives cut;
    collectPrimitives(m_dwg, *ce, cut);
    // Crossings along the target as (distance along the path, point, segment index).
    struct Hit {
        double at;
        Point p;
        size_t seg;
    };
    std::vector<Hit> hits;
    double run = 0;
    for (size_t i = 0; i + 1 < verts.size(); ++i) {
        const Segment s{verts[i].p, verts[i + 1].p};
        for (const Segment& c : cut.segments)
            if (auto x = intersectSegments(s, c))
                hits.push_back({run + distance(s.a, *x), *x, i});
        for (const Arc& a : cut.arcs) {
            // Solves |s.a + d·t - centre| = radius as A t² + B t + C = 0. Roots outside [0, 1] lie
            // off the segment, and a point on the circle counts only inside the arc's angular
            // range. A tangent touch gives two equal roots and so two equal hits.
            const Vec d = s.b - s.a;
            const Vec f = s.a - a.centre;
            const double A = d.dot(d), B = 2 * f.dot(d), C = f.dot(f) - a.radius * a.radius;
            const double disc = B * B - 4 * A * C;
            // A zero-length segment (A = 0) or a miss (negative discriminant) gives no hit.
            if (A <= 0 || disc < 0)
                continue;
            for (double t : {(-B - std::sqrt(disc)) / (2 * A), (-B + std::sqrt(disc)) / (2 * A)}) {
                if (t < 0 || t > 1)
                    continue;
                const Point x = s.a + d * t;
                if (a.containsAngle(angleOf(a.centre, x)))
                    hits.push_back({run + distance(s.a, x), x, i});
            }
        }
        // run is the path length up to the start of the next segment, so Hit::at is a distance
        // from the target's start.
        run += s.length();
    }
    if (hits.empty())
        return false;
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
    // Where along the path is the pick?
    double pickAt = 0, best = 1e300;
    run = 0;
    // The pick is projected onto each segment, clamped to its ends. The nearest projection gives
    // pickAt, its distance along the path.
    for (size_t i = 0; i + 1 < verts.size(); ++i) {
        const Segment s{verts[i].p, verts[i + 1].p};
        const Vec d = s.b - s.a;
        const double len2 = d.dot(d);
        const double t = len2 > 0 ? std::clamp((pick - s.a).dot(d) / len2, 0.0, 1.0) : 0;
        const double dist = distance(pick, s.a + d * t);
        if (dist < best) {
            best = dist;
            pickAt = run + t * std::sqrt(len2);
        }
        run += std::sqrt(len2);
    }
    const double total = run;
    // The removed interval is bounded by the crossings around the pick.
    double lo = 0, hi = total;
    for (const Hit& h : hits) {
        if (h.at <= pickAt)
            lo = std::max(lo, h.at);
        else
            hi = std::min(hi, h.at);
    }
    // Maps a distance along the path to a point and the index of the segment holding it. Distances
    // past the end fall on the last segment, clamped to its end.
    auto pointAt = [&](double at) {
        double r = 0;
        for (size_t i = 0; i + 1 < verts.size(); ++i) {
            const double len = distance(verts[i].p, verts[i + 1].p);
            if (at <= r + len || i + 2 == verts.size()) {
                const double t = len > 0 ? std::clamp((at - r) / len, 0.0, 1.0) : 0;
                return std::make_pair(verts[i].p + (verts[i + 1].p - verts[i].p) * t, i);
            }
            r += len;
        }
        return std::make_pair(verts.back().p, verts.size() - 1);
    };
    // Builds the sub-path between two distances: the start point, then the vertices after the
    // start's segment up to the end's segment, then the end point unless it equals the last vertex
    // taken.
    auto piece = [&](double from, double to) {
        std::vector<Vertex> out;
        auto [pa, ia] = pointAt(from);
        auto [pb, ib] = pointAt(to);
        out.push_back({pa, 0});
        for (size_t i = ia + 1; i <= ib && i < verts.size(); ++i)
            out.push_back({verts[i].p, 0});
        if (out.back().p != pb)
            out.push_back({pb, 0});
        return out;
    };
    // The 1e-9 margins treat a crossing at an end as leaving no piece there. If neither end keeps
    // anything, the target is left unchanged.
    const bool keepHead = lo > 1e-9;
    const bool keepTail = hi < total - 1e-9;
    if (!keepHead && !keepTail)
        return false;
    const bool isLine = te->kind() == EntityKind::Line;
    // A line stays a line when its piece has just two points. Any other path becomes an open
    // polyline with zero bulges.
    auto setPath = [&](Entity& e, const std::vector<Vertex>& path) {
        if (isLine && path.size() == 2)
            e.geom = LineGeom{path.front().p, path.back().p};
        else
            e.geom = PolylineGeom{path, false, 0};
    };
    Transaction t(m_dwg, "Kırp");
    // A cut in the middle keeps the head in the target and adds the tail as a copy of the target
    // with its handle cleared.
    if (keepHead && keepTail) {
        Entity tail = *te;
        tail.handle = {};
        setPath(tail, piece(hi, total));
        m_dwg.modify(target, [&](Entity& e) { setPath(e, piece(0, lo)); });
        m_dwg.add(std::move(tail));
    } else if (keepHead) {
        m_dwg.modify(target, [&](Entity& e) { setPath(e, piece(0, lo)); });
    } else {
        m_dwg.modify(target, [&](Entity& e) { setPath(e, piece(hi, total)); });
    }
    return true;
}

// Returns the point of the line or polyline nearest p and the index of its segment. A single
// vertex gives that vertex with index 0; other kinds, missing ids and empty polylines give
// nothing.
std::optional<std::pair<Point, int>> Cad::CadPlineGetNearPoint(EntityId e, Point p) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return std::nullopt;
    std::vector<Point> pts;
    bool closed = false;
    if (const auto* l = ent->tryAs<LineGeom>()) {
        pts = {l->a, l->b};
    } else if (const auto* pl = ent->tryAs<PolylineGeom>()) {
        for (const Vertex& v : pl->vertices)
            pts.push_back(v.p);
        closed = pl->closed;
    } else {
        return std::nullopt;
    }
    if (pts.empty())
        return std::nullopt;
    if (pts.size() == 1)
        return std::make_pair(pts[0], 0);
    std::optional<std::pair<Point, int>> best;
    double bestDist = 1e300;
    // A closed polyline adds the segment from the last vertex back to the first, through the
    // modulo below.
    const size_t count = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        const Point a = pts[i], b = pts[(i + 1) % pts.size()];
        const Vec d = b - a;
        const double len2 = d.dot(d);
        // The projection parameter is clamped to [0, 1], and a zero-length segment uses its start
        // point.
        const double t = len2 > 0 ? std::clamp((p - a).dot(d) / len2, 0.0, 1.0) : 0;
        const Point q = a + d * t;
        const double dist = distance(p, q);
        // The strict comparison keeps the earlier segment on a tie, such as at a shared vertex.
        if (dist < bestDist) {
            bestDist = dist;
            best = std::make_pair(q, static_cast<int>(i));
        }
    }
    return best;
}

} // namespace dvp
