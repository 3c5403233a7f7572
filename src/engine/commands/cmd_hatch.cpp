// Hatching: a pattern name (SOLID fills), then closed boundaries picked from the drawing
// (closed polylines, circles, rectangles, ellipses) or drawn point by point.
#include <cmath>

#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"
#include "engine/shape.h"
#include "engine/text_case.h"

namespace dvp {

namespace {

constexpr const char* kSolid = "SOLID";

// The boundary loop an entity gives, or nothing when it does not enclose an area.
std::optional<HatchLoop> loopOf(const Entity& e) {
    HatchLoop loop;
    if (const auto* p = e.tryAs<PolylineGeom>()) {
        std::vector<Vertex> v = p->vertices;
        bool closed = p->closed;
        // An open polyline of at least three vertices whose last vertex repeats the first counts
        // as closed. The duplicate is dropped.
        if (!closed && v.size() >= 3 && v.front().p == v.back().p) {
            v.pop_back();
            closed = true;
        }
        // Two straight vertices enclose nothing, but two bulged ones can, as the circle loop below
        // shows.
        if (!closed || v.size() < 2 || (v.size() == 2 && v[0].bulge == 0 && v[1].bulge == 0))
            return std::nullopt;
        loop.vertices = std::move(v);
    } else if (const auto* c = e.tryAs<CircleGeom>()) {
        // Two half circles: a bulge of 1 is a 180° arc.
        loop.vertices = {{{c->centre.x + c->radius, c->centre.y}, 1},
                         {{c->centre.x - c->radius, c->centre.y}, 1}};
    } else if (const auto* r = e.tryAs<RectangleGeom>()) {
        for (Point k : rectangleCorners(*r))
            loop.vertices.push_back({k, 0});
    } else if (const auto* el = e.tryAs<EllipseGeom>()) {
        // Only a full ellipse, sweeping within 1e-9 of 2π, encloses an area.
        if (std::abs(el->end - el->start) < 2 * kPi - 1e-9)
            return std::nullopt;
        std::vector<Point> pts = ellipsePoints(*el);
        // The last sampled point is dropped before the samples become straight-edged vertices.
        pts.pop_back();
        for (Point q : pts)
            loop.vertices.push_back({q, 0});
    } else {
        return std::nullopt;
    }
    return loop;
}

// Steps run Pattern, then Boundary, then Draw. Either a selection or a drawn polygon of at least
// three points ends in one hatch entity.
class HatchCommand : public Command {
public:
    void start(CommandContext& c) override {
        Prompt p = makePrompt(c, Str::HatchPattern, Expect::Text);
        // The prompt shows the current pattern, so Enter can keep it.
        p.text = fillText(p.text, {m_pattern});
        c.ask(std::move(p));
    }

    void text(CommandContext& c, const std::string& t) override {
        // Pattern names are ASCII words of the pattern file ("ANSI31"): upper-case them the
        // ASCII way, so that "ansi31" does not become "ANSİ31".
        m_pattern = std::string(trimBlanks(t));
        for (char& ch : m_pattern)
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
        askBoundary(c);
    }

    void enter(CommandContext& c) override {
        // Enter keeps the pattern at the first prompt. While drawing, it completes with three or
        // more points and cancels with fewer. At the boundary prompt it ends without a hatch.
        switch (m_step) {
        case Step::Pattern:
            askBoundary(c);
            break;
        case Step::Draw:
            if (m_pts.size() >= 3)
                makeDrawn(c);
            else
                c.cancel();
            break;
        default:
            c.finish();
        }
    }

    void selectionDone(CommandContext& c) override {
        HatchGeom h = hatch();
        // Selected entities that give no loop are skipped silently. All loops found go into one
        // hatch.
        for (EntityId id : selectedEntities(c))
            if (auto loop = loopOf(*c.drawing().entity(id)))
                h.loops.push_back(std::move(*loop));
        if (h.loops.empty()) {
            c.say(c.text(Str::NoBoundary));
            c.finish();
            return;
        }
        add(c, std::move(h));
    }

    void option(CommandContext& c, const std::string& key, std::string_view) override {
        if (m_step == Step::Boundary && key == "Ç") {
            m_step = Step::Draw;
            askPoint(c);
        } else if (m_step == Step::Draw && key == "G" && !m_pts.empty()) {
            m_pts.pop_back();
            askPoint(c);
        } else if (m_step == Step::Draw && (key == "K" || key == "P") && m_pts.size() >= 3) {
            makeDrawn(c);
        } else {
            invalid(c);
        }
    }

    void point(CommandContext& c, Point p) override {
        // Points count only while drawing, and a point equal to the previous one is refused.
        if (m_step != Step::Draw || (!m_pts.empty() && p == m_pts.back())) {
            invalid(c);
            return;
        }
        m_pts.push_back(p);
        // Step numbers start at 2 for the first drawn point, since the count is taken after the
        // push.
        c.reportPoint(static_cast<int>(m_pts.size()) + 1, p);
        askPoint(c);
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (m_step != Step::Draw || m_pts.empty())
            return;
        // Shows the fixed edges and a rubber band to the cursor. Once two points exist, it also
        // shows the closing edge back to the first point.
        for (size_t i = 0; i + 1 < m_pts.size(); ++i)
            out.addSegment(m_pts[i], m_pts[i + 1]);
        out.addSegment(m_pts.back(), cursor);
        if (m_pts.size() >= 2)
            out.addSegment(cursor, m_pts.front());
    }

    std::optional<ContextMenuKind> contextMenu() const override {
        if (m_step == Step::Draw)
            return ContextMenuKind::BoundaryDrawing;
        return std::nullopt;
    }

    bool clearsSelection() const override { return true; }

private:
    enum class Step { Pattern, Boundary, Draw };

    HatchGeom hatch() const {
        HatchGeom h;
        // An empty pattern, such as blank input, falls back to SOLID. Only the exact upper-case
        // name SOLID sets the solid flag, which the upper-casing in text() makes reachable from
        // "solid".
        h.pattern = m_pattern.empty() ? kSolid : m_pattern;
        h.solid = h.pattern == kSolid;
        return h;
    }
    void add(CommandContext& c, HatchGeom h) {
        Entity e;
        e.geom = std::move(h);
        c.add(std::move(e));
        // Adding the hatch always ends the command.
        c.finish();
    }
    void makeDrawn(CommandContext& c) {
        HatchGeom h = hatch();
        HatchLoop loop;
        for (Point p : m_pts)
            loop.vertices.push_back({p, 0});
        h.loops.push_back(std::move(loop));
        add(c, std::move(h));
    }
    void askBoundary(CommandContext& c) {
        m_step = Step::Boundary;
        Prompt p = makePrompt(c, Str::HatchBoundary, Expect::Selection);
        addOption(c, p, Str::OptDraw, "Ç");
        c.ask(std::move(p));
    }
    void askPoint(CommandContext& c) {
        // The first point has no base point or options. Later points rubber-band from the last
        // point and offer close, complete and undo.
        if (m_pts.empty()) {
            c.ask(makePrompt(c, Str::FirstPoint, Expect::Point));
            return;
        }
        Prompt p = makePrompt(c, Str::BoundaryNext, Expect::Point, m_pts.back());
        addOption(c, p, Str::OptClose, "K");
        addOption(c, p, Str::OptCompletePolygon, "P");
        addOption(c, p, Str::OptUndo, "G");
        c.ask(std::move(p));
    }

    Step m_step = Step::Pattern;
    std::string m_pattern = kSolid;
    std::vector<Point> m_pts;
};

} // namespace

void registerHatchCommand(CommandRegistry& r) {
    r.add(cmd::Hatch, Str::NameHatch, [] { return std::make_unique<HatchCommand>(); }, {"H"});
}

} // namespace dvp
