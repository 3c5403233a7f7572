// The multi-line tool (see multi_line_gather.h).
#include "topology/multi_line_gather.h"

#include "engine/commands/command_names.h"
#include "engine/selection.h"
#include "engine/undo.h"
#include "model/element_kind.h"
#include "model/geometry_helpers.h"
#include "model/layer_table.h"
#include "topology/line_queries.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

// The exit line's copy lies this far towards the supply; its midpoint is the base point.
constexpr double kExitOffset = 3;
// A line is cut back by trimming it at a point this far before the end of the crossed segment.
constexpr double kTrimPickBack = 1;
// Larger than any distance in a drawing: the start of the search for the nearest line end.
constexpr double kFarAway = 32000;

Vec unit(Vec v) {
    const double len = v.length();
    return len > 0 ? v * (1 / len) : Vec{};
}

Entity straight(Point a, Point b, LayerId layer) {
    Entity e;
    e.layer = layer;
    e.geom = LineGeom{a, b};
    return e;
}

} // namespace

std::string nextMultiLineBlockName(const Drawing& d) {
    // The number grows without limit; names of other forms never stop the search.
    for (int n = 1;; ++n) {
        std::string name = std::string(kMultiLinePrefix) + std::to_string(n);
        if (!d.blockByName(name))
            return name;
    }
}

MultiLineGathering gatherMultiLine(Cad& cad, Point start, Point end) {
    MultiLineGathering out;
    Drawing& d = cad.drawing();
    const EntityId cutter = cad.cadAddLine(start.x, start.y, end.x, end.y);
    const TraceView view(d, TraceScope::WholeDrawing);
    const Point fence[] = {start, end};
    Vec supply;
    LayerId layer;
    for (EntityId id : queryPolygon(d, fence)) {
        const Entity* e = d.entity(id);
        if (id == cutter || !e ||
            (e->kind() != EntityKind::Line && e->kind() != EntityKind::Polyline))
            continue;
        const Layer* l = d.layer(e->layer);
        if (!l || !isInstallationLayer(l->name, NameMatch::IgnoreCase))
            continue;
        const std::optional<int> seg = hangiparca(view, id, start, end);
        if (!seg)
            continue;
        const Point s = view.vertex(id, *seg - 1), t = view.vertex(id, *seg);
        const Vec along = unit(t - s);
        // Trimmed at a point before the end of the crossed segment, so the part beyond the
        // cutter goes; a crossing closer to that end than the point is trimmed between the two.
        Point pick = t - along * kTrimPickBack;
        if (const auto x = segmentCrossing(s, t, start, end); x && distance(*x, t) <= kTrimPickBack)
            pick = *x + (t - *x) * 0.5;
        cad.cadTrimAt(id, cutter, pick);
        supply = along;
        layer = e->layer;
        out.lines.push_back(id);
    }
    cad.cadEraseEntity(cutter);
    if (out.lines.empty())
        return out;

    // The exit line runs along the cut from the cutter's end to the cut end nearest its start.
    Point nearest = end;
    double best = kFarAway;
    for (EntityId id : out.lines) {
        const Point last = view.lastVertex(id);
        if (const double dist = distance(last, start); dist < best) {
            best = dist;
            nearest = last;
        }
    }
    const Point a2 = end + supply * kExitOffset, b2 = nearest + supply * kExitOffset;
    const Point base{(a2.x + b2.x) / 2, (a2.y + b2.y) / 2};
    Block block;
    block.name = nextMultiLineBlockName(d);
    block.base = base;
    block.entities = {straight(end, nearest, layer), straight(a2, b2, layer)};
    const BlockId id = d.addBlock(std::move(block));
    out.blockName = cad.cadBlockName(id);
    const LayerId current = d.currentLayer();
    cad.cadSetCurrentLayer(layer);
    out.symbol = cad.cadInsertBlockId(id, base.x, base.y, 1, 0);
    cad.cadSetCurrentLayer(current);
    cad.cadRedraw();
    return out;
}

MultiLineTool::MultiLineTool(Cad& cad, Interaction& ui, std::function<void()> releaseButton)
    : m_cad(cad), m_ui(ui), m_releaseButton(std::move(releaseButton)) {}

void MultiLineTool::press() {
    m_cutter = {};
    m_armed = true;
    m_cad.cadSetParam("grips", 0);
    m_cad.cadSetObjectSnapOn(false);
    m_cad.cadUnselectAll();
    m_cad.cadRedraw();
    m_ui.message(kMultiLinePrompt);
    m_cad.cadCancelCommand();
    m_cad.cadRunCommand(cmd::Line);
}

void MultiLineTool::onEngineEvent(const EngineEvent& event) {
    switch (event.type) {
    case EventType::EntityAdded:
        if (m_armed && m_cad.drawing().entity(event.entity) &&
            m_cad.drawing().entity(event.entity)->kind() == EntityKind::Line) {
            m_armed = false;
            m_cutter = event.entity;
            if (m_releaseButton)
                m_releaseButton();
        }
        break;
    case EventType::MouseUp:
        if (m_cutter && event.button == button::Left)
            gather();
        break;
    default:
        break;
    }
}

void MultiLineTool::gather() {
    const Entity* e = m_cad.drawing().entity(m_cutter);
    m_cutter = {};
    if (!e)
        return;
    const LineGeom cut = e->as<LineGeom>();
    // The line command goes, and the cutter it drew with it; the gathering is one step.
    m_cad.cadCancelCommand();
    Transaction tr(m_cad.drawing(), "Tek Hat");
    m_last = gatherMultiLine(m_cad, cut.a, cut.b);
}

} // namespace dvp
