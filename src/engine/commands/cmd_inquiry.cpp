// Measuring: the distance between two points, the length of a polyline (or line, arc,
// circle), and the area and perimeter of clicked corners or of a closed entity. Results go to
// the command line with the program's number text ("Mesafe = 12,5").
#include <cmath>

#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"
#include "engine/shape.h"

namespace dvp {

namespace {

// Sums the straight segments between consecutive points; with closed set, the segment from the
// last point back to the first is added, but only for three or more points, since with two it
// would count the same segment twice. For a 2 by 2 square's four corners, open gives 6 and closed
// gives 8.
double pathLength(const std::vector<Point>& pts, bool closed) {
    double len = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        len += distance(pts[i], pts[i + 1]);
    if (closed && pts.size() > 2)
        len += distance(pts.back(), pts.front());
    return len;
}

// Shoelace formula: the modulo pairs the last point with the first, so the polygon is always
// treated as closed. For (0,0),(2,0),(2,2),(0,2) the cross terms are 0, 4, 4 and 0, giving 8 and
// an area of 4. The absolute value makes clockwise and counter-clockwise orders give the same
// result, and an empty list gives 0.
double polygonArea(const std::vector<Point>& pts) {
    double twice = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Point a = pts[i], b = pts[(i + 1) % pts.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

// Length of an entity along its curve; nothing for entities without one.
std::optional<double> lengthOf(Cad& cad, const Entity& e) {
    // Lines and polylines are measured by the Cad object through the entity's handle rather than
    // from the geometry here.
    if (e.tryAs<LineGeom>() || e.tryAs<PolylineGeom>())
        return cad.cadPolylineLength(e.handle);
    if (const auto* a = e.tryAs<ArcGeom>()) {
        // The sweep is brought into the range (0, 2π], so an arc whose end angle is below its
        // start still runs the positive way round. Start 3π/2 and end π/2 give −π, which becomes
        // π, so radius 2 gives about 6.283. Equal angles give a full circle.
        double sweep = a->end - a->start;
        while (sweep <= 0)
            sweep += 2 * kPi;
        return a->radius * sweep;
    }
    if (const auto* c = e.tryAs<CircleGeom>())
        return 2 * kPi * c->radius;
    if (const auto* r = e.tryAs<RectangleGeom>())
        return 2 * (r->width + r->height);
    if (const auto* el = e.tryAs<EllipseGeom>())
        return pathLength(ellipsePoints(*el, 720), false);
    if (const auto* s = e.tryAs<SplineGeom>())
        return pathLength(splinePoints(*s, 64), false);
    return std::nullopt;
}

// Area and perimeter of a closed entity; nothing when it encloses no area.
std::optional<std::pair<double, double>> areaOf(Cad& cad, const Entity& e) {
    if (const auto* p = e.tryAs<PolylineGeom>()) {
        // A polyline counts as closed either by its flag or when it has more than two vertices and
        // its last vertex lies on its first.
        const bool closed =
            p->closed || (p->vertices.size() > 2 && p->vertices.front().p == p->vertices.back().p);
        if (!closed)
            return std::nullopt;
        return std::make_pair(cad.cadPolylineArea(e.handle), cad.cadPolylineLength(e.handle));
    }
    if (const auto* c = e.tryAs<CircleGeom>())
        return std::make_pair(kPi * c->radius * c->radius, 2 * kPi * c->radius);
    if (const auto* r = e.tryAs<RectangleGeom>())
        return std::make_pair(r->width * r->height, 2 * (r->width + r->height));
    if (const auto* el = e.tryAs<EllipseGeom>()) {
        // Only a full ellipse, whose sweep is within 1e-9 of 2π, encloses an area; an elliptical
        // arc yields nothing.
        if (std::abs(el->end - el->start) < 2 * kPi - 1e-9)
            return std::nullopt;
        const double a = el->majorAxis.length();
        // The area uses the major-axis vector's length a and a minor axis of a times ratio; the
        // perimeter comes from the same 720-point sampling used for length.
        return std::make_pair(kPi * a * a * el->ratio, pathLength(ellipsePoints(*el, 720), false));
    }
    return std::nullopt;
}

void sayArea(CommandContext& c, double area, double perimeter) {
    // The AreaResult text takes the area first and then the perimeter.
    c.say(fillText(c.text(Str::AreaResult), {numberText(area), numberText(perimeter)}));
}

// Asks for two points and reports the distance, the angle, and the x and y differences between
// them. It changes nothing in the drawing.
class DistanceCommand : public Command {
public:
    void start(CommandContext& c) override {
        c.ask(makePrompt(c, Str::DistanceFirst, Expect::Point));
    }

    void point(CommandContext& c, Point p) override {
        // The first point is stored and the prompt for the second is anchored at it. The second
        // point reports the result and ends the command, so at most two points are taken.
        if (!m_first) {
            m_first = p;
            c.reportPoint(2, p);
            c.ask(makePrompt(c, Str::DistanceSecond, Expect::Point, p));
            return;
        }
        const Point a = *m_first;
        c.reportPoint(1, p);
        // The last two values are signed differences from the first point to the second: for first
        // (1,1) and second (4,5) they are 3 and 4.
        c.say(fillText(c.text(Str::DistanceResult),
                       {numberText(distance(a, p)), numberText(degrees(angleOf(a, p))),
                        numberText(p.x - a.x), numberText(p.y - a.y)}));
        c.finish();
    }

    // Enter before both points are given cancels, because there is no result to report.
    void enter(CommandContext& c) override { c.cancel(); }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        // Once the first point exists, a line from it to the cursor is drawn.
        if (m_first)
            out.addSegment(*m_first, cursor);
    }

    // Measuring only reports, so it opens no undo step. The same holds for the other two commands
    // in this file.
    bool usesUndoStep() const override { return false; }

private:
    std::optional<Point> m_first;
};

class LengthCommand : public Command {
public:
    void start(CommandContext& c) override {
        const auto& sel = c.cad().selection().items();
        // When exactly one entity is already selected and still in the drawing, it is measured at
        // once. If it has a length, the command ends without prompting; otherwise the pick prompt
        // follows the NotMeasurable message.
        if (sel.size() == 1 && c.drawing().contains(sel.front())) {
            measure(c, sel.front());
            if (m_done)
                return;
        }
        c.ask(makePrompt(c, Str::PickPolyline, Expect::EntityPick));
    }

    void pick(CommandContext& c, EntityId e, Point) override {
        // A pick that hit no entity is rejected, and the pick prompt stays open.
        if (!e) {
            invalid(c);
            return;
        }
        measure(c, e);
    }

    bool usesUndoStep() const override { return false; }

private:
    void measure(CommandContext& c, EntityId id) {
        const Entity* e = c.drawing().entity(id);
        const auto len = e ? lengthOf(c.cad(), *e) : std::nullopt;
        // An unmeasurable entity leaves the command running, so the user can pick another.
        if (!len) {
            c.say(c.text(Str::NotMeasurable));
            return;
        }
        c.say(fillText(c.text(Str::LengthResult), {numberText(*len)}));
        // Lets start tell whether measuring the preselected entity ended the command.
        m_done = true;
        c.finish();
    }

    bool m_done = false;
};

class AreaCommand : public Command {
public:
    void start(CommandContext& c) override { askNext(c); }

    void point(CommandContext& c, Point p) override {
        // A point equal to the previous one is rejected, so no zero-length edge enters the
        // polygon.
        if (!m_pts.empty() && p == m_pts.back()) {
            invalid(c);
            return;
        }
        m_pts.push_back(p);
        c.reportPoint(static_cast<int>(m_pts.size()) + 1, p);
        askNext(c);
    }

    void option(CommandContext& c, const std::string& key, std::string_view) override {
        // N (pick an entity) is offered and accepted only before any point is given. G drops the
        // last point. K and P close the polygon only once three points exist.
        if (key == "N" && m_pts.empty()) {
            // Marks that an entity is being picked, which turns off the corner preview and the
            // context menu.
            m_picking = true;
            c.ask(makePrompt(c, Str::PickClosed, Expect::EntityPick));
        } else if (key == "G" && !m_pts.empty()) {
            m_pts.pop_back();
            askNext(c);
        } else if ((key == "K" || key == "P") && m_pts.size() >= 3) {
            enter(c);
        } else {
            invalid(c);
        }
    }

    void pick(CommandContext& c, EntityId id, Point) override {
        const Entity* e = c.drawing().entity(id);
        const auto r = e ? areaOf(c.cad(), *e) : std::nullopt;
        // A missed pick or an entity that encloses no area reports NotClosed and keeps waiting for
        // another pick.
        if (!r) {
            c.say(c.text(Str::NotClosed));
            return;
        }
        sayArea(c, r->first, r->second);
        c.finish();
    }

    void enter(CommandContext& c) override {
        // Fewer than three points cannot enclose an area. With one or two points a message is
        // shown; with none the command just ends.
        if (m_pts.size() < 3) {
            if (!m_pts.empty())
                c.say(c.text(Str::TooFewPoints));
            c.finish();
            return;
        }
        // The perimeter includes the closing edge back to the first point.
        sayArea(c, polygonArea(m_pts), pathLength(m_pts, true));
        c.finish();
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (m_picking || m_pts.empty())
            return;
        // Draws the edges placed so far and the edge to the cursor. From two points on, it also
        // draws the closing edge from the cursor to the first point, so the user sees the polygon
        // that would be measured.
        for (size_t i = 0; i + 1 < m_pts.size(); ++i)
            out.addSegment(m_pts[i], m_pts[i + 1]);
        out.addSegment(m_pts.back(), cursor);
        if (m_pts.size() >= 2)
            out.addSegment(cursor, m_pts.front());
    }

    std::optional<ContextMenuKind> contextMenu() const override {
        if (!m_picking && !m_pts.empty())
            return ContextMenuKind::BoundaryDrawing;
        return std::nullopt;
    }

    bool usesUndoStep() const override { return false; }

private:
    // The first prompt offers picking an entity. Later prompts are anchored at the last point and
    // offer close, complete and undo.
    void askNext(CommandContext& c) {
        if (m_pts.empty()) {
            Prompt p = makePrompt(c, Str::AreaFirst, Expect::Point);
            addOption(c, p, Str::OptObject, "N");
            c.ask(std::move(p));
            return;
        }
        Prompt p = makePrompt(c, Str::AreaNext, Expect::Point, m_pts.back());
        addOption(c, p, Str::OptClose, "K");
        addOption(c, p, Str::OptCompletePolygon, "P");
        addOption(c, p, Str::OptUndo, "G");
        c.ask(std::move(p));
    }

    std::vector<Point> m_pts;
    bool m_picking = false;
};

} // namespace

void registerInquiryCommands(CommandRegistry& r) {
    // Each command is registered with its name text, a factory that makes a fresh command object,
    // and optionally its short aliases.
    r.add(cmd::Distance, Str::NameDistance, [] { return std::make_unique<DistanceCommand>(); },
          {"DI"});
    r.add(cmd::Length, Str::NameLength, [] { return std::make_unique<LengthCommand>(); });
    r.add(cmd::Area, Str::NameArea, [] { return std::make_unique<AreaCommand>(); }, {"AA"});
}

} // namespace dvp
