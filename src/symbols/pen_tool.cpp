// The electrical pen as a toolbar tool (see pen_tool.h).
#include "symbols/pen_tool.h"

#include "engine/selection.h"
#include "engine/text_case.h"
#include "model/element_kind.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "model/nearby_geometry.h"
#include "symbols/pen_symbols.h"

namespace dvp {

namespace {

// The cache is rebuilt this far around every press and every preview, the same reach as the
// growing searches in pen_step.
constexpr double kCacheRadius = 60;
// The entity under the cursor while the mouse moves, in pixels.
constexpr double kHoverPixels = 5;
// This must name the block pen_step inserts, since the preview outline is built from this block's
// definition.
constexpr const char* kJunctionBox = "Buat ile Besleme";

} // namespace

PenTool::PenTool(Cad& cad, ProgramState& state, Interaction& ui, PenHooks hooks)
    : m_cad(cad), m_state(state), m_ui(ui), m_hooks(std::move(hooks)) {}

// Grips and object snap stay off while the pen is active; switchedOff turns object snap back on.
// Guide lines are then aimed at the socket layer, and any old chain end is cleared.
void PenTool::switchedOn() {
    // New lines land on the guide layer until a conversion moves them.
    m_cad.cadSetCurrentLayerByName(layer::kWalls);
    m_cad.cadSetParam("grips", 0);
    m_cad.cadSetObjectSnapOn(false);
    m_state.guideTargetLayer = layer::kSocket;
    m_state.penChainEnd = {};
    m_cad.cadUnselectAll();
    m_cad.cadRedraw();
    m_cad.cadSetPrompt("");
}

void PenTool::switchedOff() {
    m_cad.cadSetObjectSnapOn(true);
    if (m_hooks.preview)
        m_hooks.preview({});
}

void PenTool::onEngineEvent(const EngineEvent& e) {
    switch (e.type) {
    case EventType::MouseDown:
        // A step needs exactly one selected entity, the chain end. The takePress hook runs before
        // the step is planned.
        if (e.button != button::Left || m_cad.cadSelectedCount() != 1)
            break;
        if (m_hooks.takePress)
            m_hooks.takePress();
        press(e.world, m_cad.cadPickedEntity(), e.shift);
        break;
    case EventType::MouseUp:
        if (e.button == button::Left)
            release();
        break;
    case EventType::MouseMove:
        move(e);
        break;
    case EventType::EntityAdded:
        lineAdded(e.entity);
        break;
    default:
        break;
    }
}

// Clears the preview and checks the selection again, because press is also callable directly. It
// plans and applies, and runs the switchTool hook only when the plan asked for it (Shift).
PenOutcome PenTool::press(Point g, EntityId picked, bool shift) {
    if (m_hooks.preview)
        m_hooks.preview({});
    if (m_cad.cadSelectedCount() != 1)
        return {};
    PenInput in;
    in.press = g;
    in.chainEnd = m_cad.cadSelectedEntity(0);
    in.picked = picked;
    in.shift = shift;
    in.polar = m_cad.cadPolarOn();
    // This is stored before planning, so a refused press (Chain::Keep) leaves this entity as the
    // chain end.
    m_state.penChainEnd = in.chainEnd;
    NearbyGeometry& cache = m_state.nearbyGeometry;
    buildNearbyGeometry(cache, m_cad, g.x, g.y, kCacheRadius);
    const PenPlan plan = planPenStep(m_cad, cache, in);
    const PenOutcome out = applyPenStep(m_cad, m_state, m_ui, in, plan, m_hooks.routeCopy);
    if (out.switchTool && m_hooks.switchTool)
        m_hooks.switchTool();
    return out;
}

// Runs the same planning as press but changes nothing. Only a Draw plan is shown; Nothing, Refused
// and RouteCopy show an empty preview. It overwrites the shared nearbyGeometry on every move.
PenPreview PenTool::previewAt(Point g, EntityId picked, bool shift) {
    PenPreview out;
    if (m_cad.cadSelectedCount() != 1)
        return out;
    PenInput in;
    in.press = g;
    in.chainEnd = m_cad.cadSelectedEntity(0);
    in.picked = picked;
    in.shift = shift;
    in.polar = m_cad.cadPolarOn();
    NearbyGeometry& cache = m_state.nearbyGeometry;
    buildNearbyGeometry(cache, m_cad, g.x, g.y, kCacheRadius);
    const PenPlan plan = planPenStep(m_cad, cache, in);
    if (plan.outcome != PenPlan::Outcome::Draw)
        return out;
    out.lines.segments = plan.lines;
    // The box is previewed at the plan's rotation, from the block's own geometry.
    if (plan.box)
        out.symbols = outlineOfBox(*plan.box, plan.boxRotation);
    return out;
}

// After a left press, an entity under the cursor that lies off the electrical layers is
// deselected. It therefore cannot become the single selection that the next press takes as its
// chain end.
void PenTool::release() {
    if (m_cad.cadSelectedCount() == 0)
        return;
    const EntityId under = m_cad.cadPickedEntity();
    const PenItem it = penItem(m_cad, under);
    if (it.kind != PenEntity::None && !isPenElectricalLayer(it.layer))
        m_cad.cadSelectEntity(under, false);
}

// A polyline chain end is turned away on hover, before any press: it is unselected and the message
// is shown. The hover tolerance is 5 pixels in world units, e.g. 2.5 at a view scale of 2; a
// non-positive scale picks nothing.
void PenTool::move(const EngineEvent& e) {
    if (m_state.previewsOff) {
        if (m_hooks.preview)
            m_hooks.preview({});
        return;
    }
    if (m_cad.cadSelectedCount() == 1 &&
        penItem(m_cad, m_cad.cadSelectedEntity(0)).kind == PenEntity::Polyline) {
        // A chain cannot continue from an installation polyline.
        m_cad.cadUnselectAll();
        m_ui.message(kPenPolylineMessage);
        return;
    }
    const double scale = m_cad.view().scale();
    const EntityId under =
        scale > 0 ? pickEntity(m_cad.drawing(), e.world, kHoverPixels / scale) : EntityId{};
    const PenPreview p = previewAt(e.world, under, e.shift);
    if (m_hooks.preview)
        m_hooks.preview(p);
}

// A new line with an end exactly on a Luminaire's insertion point is moved to the lighting layer
// and restyled. Wall luminaires do not qualify, and the first match ends the search.
void PenTool::lineAdded(EntityId line) {
    const Drawing& d = m_cad.drawing();
    const Entity* ent = d.entity(line);
    if (!ent || ent->kind() != EntityKind::Line)
        return;
    for (Point end : {m_cad.cadLineStart(line), m_cad.cadLineEnd(line)}) {
        for (EntityId id : d.queryBox(Box::around(end, 2))) {
            const Entity* e = d.entity(id);
            const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
            // The 2-unit box query only narrows the candidates; the end must equal the insertion
            // point exactly.
            if (!ins || !(ins->position == end))
                continue;
            const PenItem it = penItem(m_cad, id);
            if (elementKindOf(it.block) != ElementKind::Luminaire)
                continue;
            m_cad.cadSetEntityLayer(line, m_cad.cadLayerId(layer::kLighting));
            applyLayerStyle(m_cad, line);
            return;
        }
    }
}

// Places the junction box definition at `at` and `rotation` with the default InsertGeom scale.
// Only line, polyline, arc and circle children are collected; a missing block gives an empty
// preview.
Primitives PenTool::outlineOfBox(Point at, double rotation) const {
    Primitives out;
    const Drawing& d = m_cad.drawing();
    const BlockId id = d.blockByName(kJunctionBox);
    const Block* blk = d.block(id);
    if (!blk)
        return out;
    InsertGeom ins;
    ins.block = id;
    ins.position = at;
    ins.rotation = rotation;
    const Affine xf = Affine::forInsert(ins, blk->base);
    for (const Entity& child : blk->entities) {
        switch (child.kind()) {
        case EntityKind::Line:
        case EntityKind::Polyline:
        case EntityKind::Arc:
        case EntityKind::Circle:
            collectPrimitives(d, child, out, xf);
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace dvp
