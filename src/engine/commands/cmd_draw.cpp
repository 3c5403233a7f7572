// Drawing commands made of straight pieces: line, polyline (with arc segments), parallel
// lines, rectangle, polygon and point.
#include <cmath>

#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"
#include "engine/commands/intersect.h"

namespace dvp {

namespace {

// ---- Line: segment after segment until Enter ----------------------------------------------

class LineCommand : public Command {
public:
    // Prompts for the first point. askFirst is used again when undo runs out of segments.
    void start(CommandContext& c) override { askFirst(c); }

    // Each segment is added to the drawing as soon as its end is clicked, and its id and start are
    // kept so undo can erase it. A click on the current end is rejected.
    void point(CommandContext& c, Point p) override {
        if (!m_first) {
            m_first = m_last = p;
            c.reportPoint(2, p);
            askNext(c);
            return;
        }
        if (p == *m_last) {
            invalid(c);
            return;
        }
        m_segments.push_back({c.add(lineEntity(*m_last, p)), *m_last});
        m_last = p;
        c.reportPoint(static_cast<int>(m_segments.size()) + 2, p);
        askNext(c);
    }

    // Undo erases the last segment and returns to its start; with no segments it clears the first
    // point. Close needs two segments, adds the line back to the first point and finishes.
    void option(CommandContext& c, const std::string& key, std::string_view) override {
        if (key == "G") {
            if (m_segments.empty()) {
                m_first.reset();
                m_last.reset();
                askFirst(c);
                return;
            }
            c.drawing().erase(m_segments.back().id);
            m_last = m_segments.back().from;
            m_segments.pop_back();
            askNext(c);
        } else if (key == "K" && m_segments.size() >= 2) {
            c.add(lineEntity(*m_last, *m_first));
            c.reportPoint(1, *m_first);
            c.finish();
        } else {
            invalid(c);
        }
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (m_last)
            out.addSegment(*m_last, cursor);
    }

private:
    // One added segment: its entity id and its start, which becomes the current end again on undo.
    struct Piece {
        EntityId id;
        Point from;
    };
    void askFirst(CommandContext& c) { c.ask(makePrompt(c, Str::FirstPoint, Expect::Point)); }
    void askNext(CommandContext& c) {
        // Close is offered only from two segments up, when the closing line makes at least a
        // triangle.
        const bool canClose = m_segments.size() >= 2;
        Prompt p = makePrompt(c, canClose ? Str::NextPointCloseUndo : Str::NextPointUndo,
                              Expect::Point, m_last);
        if (canClose)
            addOption(c, p, Str::OptClose, "K");
        addOption(c, p, Str::OptUndo, "G");
        c.ask(std::move(p));
    }

    std::optional<Point> m_first, m_last;
    std::vector<Piece> m_segments;
};

// ---- Polyline: line and arc segments, closed or open -----------------------------------------

// Bulge of an arc that leaves `from` in direction `tangent` and ends at `to`.
double tangentBulge(Point from, double tangent, Point to) {
    // phi is the turn from the tangent to the chord, wrapped into [-π, π]. The arc's included
    // angle is twice that, and the bulge, tan(included/4), equals tan(phi/2). Example: from (0,0)
    // heading east (0) to (0,2), phi = π/2 and the bulge is 1, a half circle.
    double phi = std::atan2(to.y - from.y, to.x - from.x) - tangent;
    while (phi > kPi)
        phi -= 2 * kPi;
    while (phi < -kPi)
        phi += 2 * kPi;
    return std::tan(phi / 2);
}

// Direction in which a path of vertices arrives at its last vertex.
double endTangent(const std::vector<Vertex>& v) {
    // With no previous segment the direction is 0, so the first arc leaves eastward.
    if (v.size() < 2)
        return 0;
    const Vertex& a = v[v.size() - 2];
    const Point b = v.back().p;
    const double chord = std::atan2(b.y - a.p.y, b.x - a.p.x);
    // An arc with included angle θ ends turned θ/2 from its chord.
    return chord + 2 * std::atan(a.bulge);
}

void previewPath(const std::vector<Vertex>& v, bool closed, Preview& out) {
    const size_t n = v.size();
    // An open path of n vertices has n-1 segments and a closed one n; zero vertices give none.
    const size_t count = closed ? n : (n ? n - 1 : 0);
    for (size_t i = 0; i < count; ++i) {
        const Vertex& a = v[i];
        const Point b = v[(i + 1) % n].p;
        // A segment for which bulgeArc gives an arc is drawn as that arc, otherwise as a straight
        // line.
        if (auto arc = bulgeArc(a.p, b, a.bulge))
            out.arcs.push_back(*arc);
        else
            out.addSegment(a.p, b);
    }
}

class PolylineCommand : public Command {
public:
    void start(CommandContext& c) override { askNext(c); }

    void point(CommandContext& c, Point p) override {
        if (!m_v.empty() && p == m_v.back().p) {
            invalid(c);
            return;
        }
        // In arc mode the previous vertex's bulge is set so the new segment leaves tangent to the
        // one arriving there. endTangent is read before the new vertex is pushed.
        if (!m_v.empty() && m_arcMode)
            m_v.back().bulge = tangentBulge(m_v.back().p, endTangent(m_v), p);
        m_v.push_back({p, 0});
        c.reportPoint(static_cast<int>(m_v.size()) + 1, p);
        askNext(c);
    }

    void option(CommandContext& c, const std::string& key, std::string_view) override {
        // These two keys switch arc mode on and off. askNext offers whichever one switches away
        // from the current mode.
        if (key == "Y" || key == "Ç") {
            m_arcMode = key == "Y";
            askNext(c);
        } else if (key == "G") {
            if (!m_v.empty())
                m_v.pop_back();
            // The bulge of the new last vertex described the removed segment, so it is cleared.
            if (!m_v.empty())
                m_v.back().bulge = 0;
            askNext(c);
        } else if ((key == "K" || key == "P") && canClose()) {
            // In arc mode the closing segment is also a tangent arc, bending from the last vertex
            // back to the first.
            if (m_arcMode)
                m_v.back().bulge = tangentBulge(m_v.back().p, endTangent(m_v), m_v.front().p);
            c.add(polylineEntity(m_v, true));
            c.reportPoint(1, m_v.front().p);
            c.finish();
        } else {
            invalid(c);
        }
    }

    // Enter keeps an open polyline when at least two vertices exist, and finishes either way.
    void enter(CommandContext& c) override {
        if (m_v.size() >= 2)
            c.add(polylineEntity(m_v, false));
        c.finish();
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        previewPath(m_v, false, out);
        if (m_v.empty())
            return;
        // The arc shown follows the same tangent rule as point(). When the cursor sits on the last
        // vertex or no arc results, a straight segment is shown.
        if (m_arcMode && !(cursor == m_v.back().p)) {
            const double b = tangentBulge(m_v.back().p, endTangent(m_v), cursor);
            if (auto arc = bulgeArc(m_v.back().p, cursor, b)) {
                out.arcs.push_back(*arc);
                return;
            }
        }
        out.addSegment(m_v.back().p, cursor);
    }

    std::optional<ContextMenuKind> contextMenu() const override {
        return ContextMenuKind::PolylineDrawing;
    }

private:
    bool canClose() const {
        // Three vertices close into an area. Two do so only when an arc is involved: arc mode for
        // the closing segment, or a bulge on the first segment.
        return m_v.size() >= 3 || (m_v.size() == 2 && (m_arcMode || m_v[0].bulge != 0));
    }
    void askNext(CommandContext& c) {
        if (m_v.empty()) {
            c.ask(makePrompt(c, Str::FirstPoint, Expect::Point));
            return;
        }
        Prompt p = makePrompt(c, m_arcMode ? Str::PlineArcNext : Str::PlineNext, Expect::Point,
                              m_v.back().p);
        addOption(c, p, m_arcMode ? Str::OptLine : Str::OptArc, m_arcMode ? "Ç" : "Y");
        addOption(c, p, Str::OptClose, "K");
        addOption(c, p, Str::OptCompletePolygon, "P");
        addOption(c, p, Str::OptUndo, "G");
        c.ask(std::move(p));
    }

    std::vector<Vertex> m_v;
    bool m_arcMode = false;
};

// ---- Parallel lines: two polylines at a spacing either side of the clicked path ---------------

// The path moved sideways by `d` (to the left of its direction), corners mitred.
std::vector<Vertex> offsetPath(const std::vector<Point>& p, bool closed, double d) {
    // Each segment is moved left by d, or right when d is negative. Open ends take the ends of
    // their moved segments. Other vertices take the intersection of the two moved neighbours, or
    // the end of the earlier one when lineLineParam gives none.
    const size_t n = p.size();
    std::vector<Vertex> out;
    auto shifted = [&](size_t i, size_t j) {
        const Vec dir = p[j] - p[i];
        const double len = dir.length();
        const Vec left = Vec{-dir.y, dir.x} * (d / len);
        return Segment{p[i] + left, p[j] + left};
    };
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < n;
        if (!hasPrev) {
            out.push_back({shifted(0, 1).a, 0});
            continue;
        }
        if (!hasNext) {
            out.push_back({shifted(n - 2, n - 1).b, 0});
            continue;
        }
        // Example: the path (0,0), (10,0), (10,10) with d = 1 moves its segments to y = 1 and x =
        // 9, so the middle vertex becomes (9,1).
        const Segment a = shifted((i + n - 1) % n, i), b = shifted(i, (i + 1) % n);
        const auto t = lineLineParam(a.a, a.b - a.a, b.a, b.b - b.a);
        out.push_back({t ? a.a + (a.b - a.a) * *t : a.b, 0});
    }
    return out;
}

class MultilineCommand : public Command {
public:
    void start(CommandContext& c) override { askNext(c); }

    void point(CommandContext& c, Point p) override {
        if (!m_pts.empty() && p == m_pts.back()) {
            invalid(c);
            return;
        }
        m_pts.push_back(p);
        c.reportPoint(static_cast<int>(m_pts.size()) + 1, p);
        askNext(c);
    }

    // A number is taken only while the spacing is being asked, and only when positive.
    void value(CommandContext& c, double v) override {
        if (!m_askingSpacing || v <= 0) {
            invalid(c);
            return;
        }
        m_spacing = v;
        m_askingSpacing = false;
        askNext(c);
    }

    void option(CommandContext& c, const std::string& key, std::string_view) override {
        if (key == "G" && !m_pts.empty()) {
            m_pts.pop_back();
            askNext(c);
        } else if (key == "A") {
            // The prompt shows the current spacing, which Enter then keeps.
            m_askingSpacing = true;
            Prompt p = makePrompt(c, Str::MlineSpacing, Expect::Distance);
            p.text = fillText(p.text, {numberText(m_spacing)});
            c.ask(std::move(p));
        } else if (key == "K" && m_pts.size() >= 3) {
            make(c, true);
        } else {
            invalid(c);
        }
    }

    void enter(CommandContext& c) override {
        // Enter while the spacing is asked keeps the old value and returns to the point prompt.
        if (m_askingSpacing) {
            m_askingSpacing = false;
            askNext(c);
            return;
        }
        if (m_pts.size() >= 2)
            make(c, false);
        else
            c.finish();
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (m_pts.empty() || m_askingSpacing)
            return;
        std::vector<Point> pts = m_pts;
        if (!(cursor == pts.back()))
            pts.push_back(cursor);
        if (pts.size() < 2)
            return;
        // Half the spacing to each side puts the clicked path on the centreline: a spacing of 20
        // gives offsets 10 and -10.
        for (double side : {m_spacing / 2, -m_spacing / 2})
            previewPath(offsetPath(pts, false, side), false, out);
    }

    std::optional<ContextMenuKind> contextMenu() const override {
        return ContextMenuKind::MultilineDrawing;
    }

private:
    // Adds the two offset polylines, open or closed, and finishes.
    void make(CommandContext& c, bool closed) {
        for (double side : {m_spacing / 2, -m_spacing / 2})
            c.add(polylineEntity(offsetPath(m_pts, closed, side), closed));
        c.finish();
    }
    void askNext(CommandContext& c) {
        if (m_pts.empty()) {
            Prompt p = makePrompt(c, Str::FirstPoint, Expect::Point);
            addOption(c, p, Str::OptSpacing, "A");
            c.ask(std::move(p));
            return;
        }
        Prompt p = makePrompt(c, Str::MlineNext, Expect::Point, m_pts.back());
        addOption(c, p, Str::OptClose, "K");
        addOption(c, p, Str::OptUndo, "G");
        addOption(c, p, Str::OptSpacing, "A");
        c.ask(std::move(p));
    }

    std::vector<Point> m_pts;
    double m_spacing = 20; // drawing units: a 20 cm wall at the scale 1/50
    bool m_askingSpacing = false;
};

// ---- Rectangle: two opposite corners ----------------------------------------------------------

RectangleGeom rectangleFrom(Point a, Point b) {
    // Centre at the midpoint, width and height from the coordinate differences, and rotation 0:
    // corners (0,0) and (4,-2) give centre (2,-1) and a 4 by 2 rectangle.
    return {{(a.x + b.x) / 2, (a.y + b.y) / 2}, std::abs(b.x - a.x), std::abs(b.y - a.y), 0};
}

class RectangleCommand : public Command {
public:
    void start(CommandContext& c) override {
        c.ask(makePrompt(c, Str::CornerFirst, Expect::Point));
    }

    void point(CommandContext& c, Point p) override {
        if (!m_first) {
            m_first = p;
            c.reportPoint(2, p);
            Prompt pr = makePrompt(c, Str::CornerOther, Expect::Point, p);
            pr.dragRelease = true;
            c.ask(std::move(pr));
            return;
        }
        const RectangleGeom r = rectangleFrom(*m_first, p);
        // Corners sharing an x or a y give a flat rectangle, which is rejected.
        if (r.width <= 0 || r.height <= 0) {
            invalid(c);
            return;
        }
        Entity e;
        e.geom = r;
        c.add(std::move(e));
        c.reportPoint(1, p);
        c.finish();
    }

    void enter(CommandContext& c) override { c.cancel(); }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (!m_first)
            return;
        const auto k = rectangleCorners(rectangleFrom(*m_first, cursor));
        for (size_t i = 0; i < 4; ++i)
            out.addSegment(k[i], k[(i + 1) % 4]);
    }

private:
    std::optional<Point> m_first;
};

// ---- Polygon: n sides around a centre, inscribed in or circumscribed about a circle -----------

class PolygonCommand : public Command {
public:
    void start(CommandContext& c) override { askSides(c); }

    void value(CommandContext& c, double v) override {
        if (m_step == Step::Sides) {
            // Counts outside 3 to 1024 only print a message and keep asking. Inside that range the
            // value is truncated, so 5.7 gives 5.
            if (v < 3 || v > 1024) {
                c.say(c.text(Str::PolygonSidesRange));
                return;
            }
            m_sides = static_cast<int>(v);
            m_step = Step::Centre;
            c.ask(makePrompt(c, Str::PolygonCentre, Expect::Point));
        } else if (m_step == Step::Radius && v > 0) {
            // A typed radius: the bottom edge lies horizontal.
            make(c, v, -kPi / 2 + kPi / m_sides, false);
        } else {
            invalid(c);
        }
    }

    void point(CommandContext& c, Point p) override {
        if (m_step == Step::Centre) {
            m_centre = p;
            c.reportPoint(2, p);
            m_step = Step::Mode;
            Prompt pr = makePrompt(c, Str::PolygonMode, Expect::None);
            // The prompt shows the current mode's key, which Enter accepts.
            pr.text = fillText(pr.text, {m_inscribed ? "İ" : "D"});
            addOption(c, pr, Str::OptInscribed, "İ");
            addOption(c, pr, Str::OptCircumscribed, "D");
            c.ask(std::move(pr));
        } else if (m_step == Step::Radius) {
            const double r = distance(m_centre, p);
            if (r <= 0) {
                invalid(c);
                return;
            }
            c.reportPoint(1, p);
            // A clicked point fixes both the size and the turn of the polygon.
            make(c, r, angleOf(m_centre, p), true);
        } else {
            invalid(c);
        }
    }

    void option(CommandContext& c, const std::string& key, std::string_view) override {
        if (m_step != Step::Mode) {
            invalid(c);
            return;
        }
        // Any key other than the one offered with OptInscribed selects circumscribed.
        m_inscribed = key == "İ";
        askRadius(c);
    }

    // Enter accepts the current side count at the first step and the current mode at the third. At
    // other steps it cancels.
    void enter(CommandContext& c) override {
        if (m_step == Step::Sides) {
            m_step = Step::Centre;
            c.ask(makePrompt(c, Str::PolygonCentre, Expect::Point));
        } else if (m_step == Step::Mode) {
            askRadius(c);
        } else {
            c.cancel();
        }
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        // Only the radius step shows the polygon; a cursor on the centre would give a zero radius.
        if (m_step != Step::Radius || cursor == m_centre)
            return;
        const auto v = vertices(distance(m_centre, cursor), angleOf(m_centre, cursor), true);
        previewPath(v, true, out);
    }

private:
    enum class Step { Sides, Centre, Mode, Radius };

    void askSides(CommandContext& c) {
        Prompt p = makePrompt(c, Str::PolygonSides, Expect::Integer);
        p.text = fillText(p.text, {std::to_string(m_sides)});
        c.ask(std::move(p));
    }
    void askRadius(CommandContext& c) {
        m_step = Step::Radius;
        c.ask(makePrompt(c, Str::PolygonRadius, Expect::Distance, m_centre));
    }
    // `angle` points at the first vertex, or at the middle of the first edge when the point
    // was clicked on a circumscribed polygon's edge.
    std::vector<Vertex> vertices(double r, double angle, bool fromPoint) const {
        // For a circumscribed polygon, r is the distance to the edge middles, so the vertex radius
        // is r / cos(π/n): a square with r = 10 has its vertices about 14.14 out. A clicked
        // direction is turned half a step so that it meets an edge middle.
        const double step = 2 * kPi / m_sides;
        double vr = r, a0 = angle;
        if (!m_inscribed) {
            vr = r / std::cos(kPi / m_sides);
            if (fromPoint)
                a0 = angle + kPi / m_sides;
        }
        std::vector<Vertex> v;
        for (int i = 0; i < m_sides; ++i)
            v.push_back({polar(m_centre, a0 + step * i, vr), 0});
        return v;
    }
    void make(CommandContext& c, double r, double angle, bool fromPoint) {
        c.add(polylineEntity(vertices(r, angle, fromPoint), true));
        c.finish();
    }

    Step m_step = Step::Sides;
    // Default side count, shown in the first prompt and kept when Enter is pressed there.
    int m_sides = 4;
    bool m_inscribed = true;
    Point m_centre;
};

// ---- Point: one point entity per click until Enter ----------------------------------------------

class PointCommand : public Command {
public:
    void start(CommandContext& c) override {
        c.ask(makePrompt(c, Str::PointPrompt, Expect::Point));
    }
    // Each click adds one point entity; point() never finishes the command.
    void point(CommandContext& c, Point p) override {
        Entity e;
        e.geom = PointGeom{p};
        c.add(std::move(e));
        c.reportPoint(1, p);
    }
};

} // namespace

// Registers the straight-piece commands under their ids, names and aliases.
void registerDrawCommands(CommandRegistry& r) {
    r.add(cmd::Line, Str::NameLine, [] { return std::make_unique<LineCommand>(); }, {"L"});
    r.add(cmd::Polyline, Str::NamePolyline, [] { return std::make_unique<PolylineCommand>(); },
          {"PL"});
    r.add(cmd::Multiline, Str::NameMline, [] { return std::make_unique<MultilineCommand>(); },
          {"ML"});
    r.add(cmd::Rectangle, Str::NameRectangle, [] { return std::make_unique<RectangleCommand>(); },
          {"REC", "RECTANGLE"});
    r.add(cmd::Polygon, Str::NamePolygon, [] { return std::make_unique<PolygonCommand>(); },
          {"POL"});
    r.add(cmd::DrawPoint, Str::NamePoint, [] { return std::make_unique<PointCommand>(); }, {"PO"});
}

} // namespace dvp
