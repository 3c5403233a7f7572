// The DXF reader's HATCH: boundary paths (polyline paths, and edge paths of lines, circular
// and elliptic arcs and splines) become closed vertex loops with bulges.
#include <algorithm>
#include <cmath>

#include "engine/shape.h"
#include "files/dxf_reader_impl.h"

namespace dvp {

namespace {

constexpr double kTwoPi = 2 * kPi;

// Walks the hatch's groups in order; the boundary data is positional (codes repeat).
class HatchCursor {
public:
    // Reads only the groups in [0, end), where end is the record's data end, so extended data is
    // never visited. code() gives -1 past the end, so loops that wait for a particular code also
    // stop at the end without a separate done() check.
    HatchCursor(const std::vector<DxfGroup>& g, size_t end) : m_g(g), m_end(end) {}
    bool done() const { return m_i >= m_end; }
    int code() const { return done() ? -1 : m_g[m_i].code; }
    // There is no bounds check: callers take a group only after done() is false or code() has
    // matched a real group code.
    const DxfGroup& take() { return m_g[m_i++]; }
    void skip() { ++m_i; }

private:
    // Holds a reference to the record's groups, so the record must outlive the cursor.
    const std::vector<DxfGroup>& m_g;
    size_t m_end;
    size_t m_i = 0;
};

// Angle in radians of a sweep brought into (0, 2π].
double positiveSweep(double a) {
    // A non-finite sweep is treated as a full turn.
    if (!std::isfinite(a))
        return kTwoPi;
    // std::fmod keeps the sign of its argument, so a negative sweep stays negative here and is
    // lifted by one turn below. For example, -π/2 becomes 3π/2, and -5π gives -π and then π.
    a = std::fmod(a, kTwoPi);
    // A zero sweep, or an exact multiple of 2π, comes out as a full turn rather than as nothing.
    if (a <= 1e-12)
        a += kTwoPi;
    return a;
}

// Builds one loop from the pieces of its edges: each piece is a run of vertices (with the
// bulge of the segment that starts there) and the point where it ends.
class LoopBuilder {
public:
    // Empty runs are ignored, so they do not move the remembered end point. Only the run's own
    // vertices are stored. Its end point becomes the expected start of the next piece, or is
    // checked against the loop's start in finish().
    void piece(const std::vector<Vertex>& vs, Point end) {
        if (vs.empty())
            return;
        // The first piece never gets a gap vertex because m_has is still false. Later pieces that
        // start away from the previous end get an extra zero-bulge vertex at that end.
        if (m_has && distance(m_end, vs.front().p) > tolerance(m_end))
            m_loop.vertices.push_back({m_end, 0}); // a gap closes with a straight segment
        m_loop.vertices.insert(m_loop.vertices.end(), vs.begin(), vs.end());
        m_end = end;
        m_has = true;
    }
    // The closing segment from the last vertex back to the first is implied. A vertex is added
    // only when the last piece stops short of the loop's first vertex, so an already closed loop
    // gets no duplicate point.
    HatchLoop finish() {
        if (m_has && !m_loop.vertices.empty() &&
            distance(m_end, m_loop.vertices.front().p) > tolerance(m_end))
            m_loop.vertices.push_back({m_end, 0});
        return std::move(m_loop);
    }

private:
    // The tolerance is relative to the size of the coordinates. At (1000, 5) it is 1e-6, and
    // anywhere within one unit of the origin it is 1e-9.
    static double tolerance(Point p) {
        return 1e-9 * std::max({1.0, std::abs(p.x), std::abs(p.y)});
    }
    HatchLoop m_loop;
    // Meaningful only while m_has is true.
    Point m_end;
    bool m_has = false;
};

// A circular arc edge. Clockwise edges store their angles mirrored (the negated angles).
void arcPiece(LoopBuilder& lb, Point c, double r, double a0deg, double a1deg, bool ccw) {
    // Written as !(r > 0) so that zero, negative and NaN radii are all rejected.
    if (!(r > 0))
        return;
    double a0 = a0deg * kPi / 180, a1 = a1deg * kPi / 180;
    // Negating the angles brings them back to counter-clockwise angles. A clockwise edge stored as
    // 30° to 90° becomes -30° to -90°, with sweep a0 - a1 = 60° and sign -1. The arc therefore
    // starts at -30° and turns clockwise to -90°.
    if (!ccw) {
        a0 = -a0;
        a1 = -a1;
    }
    const double sweep = positiveSweep(ccw ? a1 - a0 : a0 - a1);
    const double sign = ccw ? 1 : -1;
    std::vector<Vertex> vs;
    const Point start = polar(c, a0, r);
    // A single bulge cannot describe a full turn. A full circle is split at the opposite point
    // into two half circles, each with bulge ±1, since tan(π/4) = 1. The piece ends where it
    // starts.
    if (sweep >= kTwoPi - 1e-9) {
        // A full circle: two half circles.
        vs.push_back({start, sign});
        vs.push_back({polar(c, a0 + sign * kPi, r), sign});
        lb.piece(vs, start);
        return;
    }
    // The bulge is tan(sweep/4), negated for clockwise arcs. For example, a 90° sweep gives
    // tan(22.5°) ≈ 0.414.
    vs.push_back({start, sign * std::tan(sweep / 4)});
    lb.piece(vs, polar(c, a0 + sign * sweep, r));
}

// Elliptic arcs are approximated by straight segments. t0 and t1 are the arc's parameters in
// degrees, and ratio is the minor-to-major length ratio.
void ellipsePiece(LoopBuilder& lb, Point c, Vec major, double ratio, double t0, double t1,
                  bool ccw) {
    if (!(ratio > 0) || major.length() == 0)
        return;
    t0 = t0 * kPi / 180;
    t1 = t1 * kPi / 180;
    if (!ccw) {
        t0 = -t0;
        t1 = -t1;
    }
    const double sweep = positiveSweep(ccw ? t1 - t0 : t0 - t1);
    const double sign = ccw ? 1 : -1;
    // The minor axis is the major axis turned 90° counter-clockwise and scaled by the ratio.
    const Vec minor = Vec{-major.y, major.x} * ratio;
    // Segments are proportional to the sweep, at 64 per full turn, with at least 4. A quarter turn
    // gives ceil(16) = 16 segments, and a 0.1 rad sweep gives ceil(1.02) = 2, which is raised to
    // 4.
    const int n = std::max(4, static_cast<int>(std::ceil(sweep / kTwoPi * 64)));
    std::vector<Vertex> vs;
    auto at = [&](double t) { return c + major * std::cos(t) + minor * std::sin(t); };
    // n vertices are added, excluding the final point, which is passed to piece() as the end.
    for (int k = 0; k < n; ++k)
        vs.push_back({at(t0 + sign * sweep * k / n), 0});
    lb.piece(vs, at(t0 + sign * sweep));
}

} // namespace

// Returns false when no number-of-paths group (91) exists, when any number fails to parse, or when
// no loop with at least two vertices survives. On false, e is left untouched.
bool DxfReader::buildHatch(const DxfRecord& r, const DxfCommon& c, Entity& e) {
    HatchGeom h;
    HatchCursor cur(r.groups, r.dataEnd);
    bool ok = true;
    // Header up to the number of boundary paths.
    while (!cur.done() && cur.code() != 91) {
        const DxfGroup& g = cur.take();
        if (g.code == 2)
            h.pattern = text(g.trimmed());
        else if (g.code == 70)
            h.solid = g.integer() == 1;
    }
    if (cur.done())
        return false;
    // A zero or negative count runs the path loop zero times, which leaves no loops and makes the
    // hatch fail.
    const int64_t paths = cur.take().integer();
    // R2010 and later write fit data for spline edges.
    const bool splineFitData = m_acadVer.size() == 6 && m_acadVer.compare("AC1024") >= 0;
    for (int64_t p = 0; p < paths && !cur.done(); ++p) {
        // Groups between the end of the previous path and the next boundary path flags (92) are
        // discarded.
        while (!cur.done() && cur.code() != 92)
            cur.skip();
        if (cur.done())
            break;
        const int64_t flags = cur.take().integer();
        LoopBuilder lb;
        // Flag bit 2 marks a polyline path; every other path is read as edges.
        if (flags & 2) {
            // Polyline path: 72 has bulge, 73 closed, 93 count, then 10/20/(42).
            std::vector<Vertex> vs;
            while (!cur.done() && cur.code() != 93)
                cur.skip();
            // The vertex count itself is skipped. Vertices are read for as long as 10/20/42 groups
            // follow, not by that count.
            if (!cur.done())
                cur.skip();
            // A 20 or 42 group that comes before any 10 is ignored, because no vertex exists yet
            // to receive it.
            while (!cur.done() && (cur.code() == 10 || cur.code() == 20 || cur.code() == 42)) {
                const DxfGroup& g = cur.take();
                if (g.code == 10)
                    vs.push_back({{g.real(&ok), 0}, 0});
                else if (!vs.empty() && g.code == 20)
                    vs.back().p.y = g.real(&ok);
                else if (!vs.empty())
                    vs.back().bulge = g.real(&ok);
            }
            // The closing segment from the last vertex to the first is implied.
            if (vs.size() >= 2) {
                // The polyline path already carries its bulges, so it bypasses the LoopBuilder.
                // Its source-object handles are skipped here because the continue jumps past the
                // common skip below. A path with fewer than two vertices falls through to that
                // code, and its empty builder yields a loop that is dropped.
                h.loops.push_back({std::move(vs)});
                if (cur.code() == 97) {
                    const int64_t n = cur.take().integer();
                    for (int64_t k = 0; k < n && cur.code() == 330; ++k)
                        cur.skip();
                }
                continue;
            }
        } else {
            // Edge path: 93 number of edges, each starting with its type (72).
            while (!cur.done() && cur.code() != 93)
                cur.skip();
            if (cur.done())
                break;
            // The loop also stops early when the next group is not an edge type (72), so a
            // malformed edge ends the whole path.
            const int64_t edges = cur.take().integer();
            for (int64_t k = 0; k < edges && !cur.done() && cur.code() == 72; ++k) {
                const int64_t type = cur.take().integer();
                if (type == 4) {
                    SplineGeom s;
                    int64_t nKnots = 0, nControl = 0;
                    // Consumes the spline's header groups in the 73..96 range, keeping only degree
                    // (94), knot count (95) and control count (96). It stops at the first knot
                    // (40).
                    while (!cur.done() && cur.code() >= 73 && cur.code() <= 96 &&
                           cur.code() != 40) {
                        const DxfGroup& g = cur.take();
                        if (g.code == 94)
                            s.degree = static_cast<int>(std::clamp<int64_t>(g.integer(), 1, 25));
                        else if (g.code == 95)
                            nKnots = g.integer();
                        else if (g.code == 96)
                            nControl = g.integer();
                    }
                    // Reads at most nKnots knots, and stops sooner if the 40 groups run out.
                    for (int64_t n = 0; n < nKnots && cur.code() == 40; ++n)
                        s.knots.push_back(cur.take().real(&ok));
                    while (!cur.done() &&
                           (cur.code() == 10 || cur.code() == 20 || cur.code() == 42)) {
                        const DxfGroup& g = cur.take();
                        if (g.code == 10)
                            s.controlPoints.push_back({g.real(&ok), 0});
                        else if (g.code == 20 && !s.controlPoints.empty())
                            s.controlPoints.back().y = g.real(&ok);
                        else if (g.code == 42)
                            s.weights.push_back(g.real(&ok));
                    }
                    (void)nControl;
                    // The 97 group is the fit-point count and is skipped; fit points are read as
                    // 11/21 pairs. The start and end tangents that follow (12/22, 13/23) are
                    // skipped.
                    if (splineFitData && cur.code() == 97) {
                        cur.skip();
                        while (!cur.done() && (cur.code() == 11 || cur.code() == 21)) {
                            const DxfGroup& g = cur.take();
                            if (g.code == 11)
                                s.fitPoints.push_back({g.real(&ok), 0});
                            else if (!s.fitPoints.empty())
                                s.fitPoints.back().y = g.real(&ok);
                        }
                        while (!cur.done() && (cur.code() == 12 || cur.code() == 22 ||
                                               cur.code() == 13 || cur.code() == 23))
                            cur.skip();
                    }
                    // The knots are dropped when they do not number control points + degree + 1 or
                    // are not in order. For example, four control points of degree 3 need exactly
                    // 8 knots.
                    if (s.knots.size() != s.controlPoints.size() + s.degree + 1 ||
                        !std::is_sorted(s.knots.begin(), s.knots.end()))
                        s.knots.clear();
                    // Weights are kept only when there is exactly one per control point.
                    if (s.weights.size() != s.controlPoints.size())
                        s.weights.clear();
                    const std::vector<Point> pts = splinePoints(s);
                    if (pts.size() >= 2) {
                        std::vector<Vertex> vs;
                        // Every point but the last becomes a straight vertex, and the last point
                        // is the piece's end.
                        for (size_t n = 0; n + 1 < pts.size(); ++n)
                            vs.push_back({pts[n], 0});
                        lb.piece(vs, pts.back());
                    }
                    continue;
                }
                // Lines, arcs and elliptic arcs: their fields up to the next edge or the
                // end of the path.
                double x0 = 0, y0 = 0, x1 = 0, y1 = 0, radius = 0, a0 = 0, a1 = 0;
                // An arc or ellipse with no direction group (73) is read as counter-clockwise.
                bool ccw = true;
                // The fields end at the next edge (72), the source-boundary count (97), the next
                // path (92) or the hatch style after the paths (75).
                while (!cur.done() && cur.code() != 72 && cur.code() != 97 && cur.code() != 92 &&
                       cur.code() != 75) {
                    const DxfGroup& g = cur.take();
                    switch (g.code) {
                    case 10:
                        x0 = g.real(&ok);
                        break;
                    case 20:
                        y0 = g.real(&ok);
                        break;
                    case 11:
                        x1 = g.real(&ok);
                        break;
                    case 21:
                        y1 = g.real(&ok);
                        break;
                    // Group 40 is the radius for a circular arc and the minor-to-major ratio for
                    // an elliptic arc. For an ellipse, 11/21 hold the major axis as a vector from
                    // the centre.
                    case 40:
                        radius = g.real(&ok);
                        break;
                    case 50:
                        a0 = g.real(&ok);
                        break;
                    case 51:
                        a1 = g.real(&ok);
                        break;
                    case 73:
                        ccw = g.integer() != 0;
                        break;
                    default:
                        break;
                    }
                }
                // A line is one zero-bulge vertex that ends at (x1, y1). Edge types other than 1
                // to 4 add nothing to the loop.
                if (type == 1)
                    lb.piece({{{x0, y0}, 0}}, {x1, y1});
                else if (type == 2)
                    arcPiece(lb, {x0, y0}, radius, a0, a1, ccw);
                else if (type == 3)
                    ellipsePiece(lb, {x0, y0}, {x1, y1}, radius, a0, a1, ccw);
            }
        }
        // Source boundary objects: 97 count, then their handles.
        if (cur.code() == 97) {
            const int64_t n = cur.take().integer();
            for (int64_t k = 0; k < n && cur.code() == 330; ++k)
                cur.skip();
        }
        HatchLoop loop = lb.finish();
        if (loop.vertices.size() >= 2)
            h.loops.push_back(std::move(loop));
    }
    // The pattern after the paths.
    while (!cur.done()) {
        const DxfGroup& g = cur.take();
        if (g.code == 52)
            h.patternAngle = degToRad(g.real(&ok));
        else if (g.code == 41) {
            const double s = g.real(&ok);
            // A zero or negative scale is read as 1.
            h.patternScale = s > 0 ? s : 1;
        } else if (g.code == 78) {
            break; // the pattern's definition lines: not kept, the name identifies it
        }
    }
    // A single unparsable number anywhere in the record rejects the whole hatch.
    if (!ok || h.loops.empty())
        return false;
    if (h.solid) {
        // A solid fill has no pattern to turn or scale.
        h.patternAngle = 0;
        h.patternScale = 1;
    }
    // Vertices are moved from the object coordinate system to world coordinates. In a mirrored
    // system every arc turns the other way, so its bulge changes sign.
    if (!c.ocs.identity)
        for (HatchLoop& loop : h.loops)
            for (Vertex& v : loop.vertices) {
                v.p = c.ocs.toWorld(v.p.x, v.p.y);
                if (c.ocs.mirrored)
                    v.bulge = -v.bulge;
            }
    e.geom = std::move(h);
    return true;
}

} // namespace dvp
