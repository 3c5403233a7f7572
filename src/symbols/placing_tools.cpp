// The symbol tools (see placing_tools.h).
#include "symbols/placing_tools.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/selection.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/element_kind.h"
#include "model/feed_label.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "model/layers.h"
#include "model/nearby_geometry.h"
#include "symbols/placing_snaps.h"

namespace dvp {

namespace {

constexpr double kQuarterTurn = kPi / 2;
constexpr double kPushStep = 5;
// Pick aperture of the hover information, in pixels.
constexpr double kHoverPixels = 3;

// Returns an empty string for a missing entity or for one that is not a block reference. Callers
// treat the empty name as "not a symbol".
std::string blockNameOf(const Cad& cad, EntityId e) {
    const Entity* ent = cad.drawing().entity(e);
    const auto* ins = ent ? ent->tryAs<InsertGeom>() : nullptr;
    return ins ? cad.cadBlockName(ins->block) : std::string();
}

// Anahtar counts as a wall tool only with shift, matching press, where shift sends it to
// placeOnWall.
bool isWallTool(const std::string& tool, bool shift) {
    return tool == "priz" || tool == "Pano" || tool == "Aplik" || (tool == "Anahtar" && shift);
}

// Common steps of switching a placing tool on: grips off and the prompt cleared.
void commonSteps(Cad& cad) {
    cad.cadSetParam("grips", 0);
    cad.cadSetPrompt("");
}

} // namespace

// ---- Placing tools ---------------------------------------------------------------------------

PlacingTool::PlacingTool(std::string name, Cad& cad, ProgramState& state, SymbolPlacer& placer,
                         SymbolToolHooks hooks)
    : m_name(std::move(name)), m_cad(cad), m_state(state), m_placer(placer),
      m_hooks(std::move(hooks)) {}

// Only Pano and Anahtar change the current layer. Pano also turns object snap off and sets the
// electrical text style, and switchedOff turns snap back on for Pano only.
void PlacingTool::switchedOn() {
    commonSteps(m_cad);
    if (m_name == "Pano") {
        m_cad.cadSetObjectSnapOn(false);
        m_cad.cadSetCurrentLayerByName(layer::kTexts);
        useElectricalTextStyle(m_cad);
    } else if (m_name == "Anahtar") {
        m_cad.cadSetCurrentLayerByName(layer::kLighting);
    }
}

void PlacingTool::switchedOff() {
    if (m_name == "Pano")
        m_cad.cadSetObjectSnapOn(true);
    // Clearing the outline keeps a stale preview from staying on screen after the tool is switched
    // off.
    if (m_hooks.outline)
        m_hooks.outline({});
}

void PlacingTool::onEngineEvent(const EngineEvent& e) {
    switch (e.type) {
    case EventType::MouseDown:
        if (e.button == button::Left)
            press(e);
        break;
    case EventType::MouseUp:
        if (e.button == button::Left)
            release(e);
        break;
    case EventType::MouseMove:
        preview(e);
        break;
    case EventType::DoubleClick:
        if (m_hooks.edit && m_cad.cadPickedEntity())
            m_hooks.edit(m_cad.cadPickedEntity());
        break;
    default:
        break;
    }
}

// Most tools rebuild the neighbourhood cache around the click with their own radius before
// placing: 60 for sockets and boards, 50 for shifted switches and junction boxes. Plain switches
// and weak-current symbols reuse the cache that the last mouse move built at radius 60, so their
// placing depends on preview having run at a nearby point.
void PlacingTool::press(const EngineEvent& e) {
    NearbyGeometry& cache = m_state.nearbyGeometry;
    const Point c = e.world;
    const EntityId picked = m_cad.cadPickedEntity();
    // Clearing the preview first means no outline stays while the placing changes the drawing.
    if (m_hooks.outline)
        m_hooks.outline({});
    if (m_name == "priz") {
        buildNearbyGeometry(cache, m_cad, c.x, c.y, 60);
        m_placer.placeOnWall(WallTool::Socket, c, picked);
        m_cad.cadCancelCommand();
    } else if (m_name == "Pano") {
        buildNearbyGeometry(cache, m_cad, c.x, c.y, 60);
        m_placer.placeOnWall(WallTool::Board, c, picked);
        m_cad.cadRedraw();
    } else if (m_name == "Anahtar") {
        if (e.shift) {
            buildNearbyGeometry(cache, m_cad, c.x, c.y, 50);
            m_placer.placeOnWall(WallTool::Switch, c, picked);
        } else {
            // The cache of the last mouse move.
            m_placer.placeSwitch(c, picked);
        }
        m_cad.cadCancelCommand();
    } else if (m_name == "zayif") {
        m_placer.placeWeakCurrent(c, picked);
        m_cad.cadCancelCommand();
    } else if (m_name == "buat") {
        buildNearbyGeometry(cache, m_cad, c.x, c.y, 50);
        if (e.shift)
            m_placer.placeOnWall(WallTool::Feed, c, picked);
        else
            m_placer.placeJunction(c, picked);
    }
}

// Aplik places on release rather than on press, with a wider 150-unit cache. priz, Pano and buat
// only tidy up on release.
void PlacingTool::release(const EngineEvent& e) {
    if (m_name == "Aplik") {
        NearbyGeometry& cache = m_state.nearbyGeometry;
        buildNearbyGeometry(cache, m_cad, e.world.x, e.world.y, 150);
        m_placer.placeOnWall(WallTool::WallLuminaire, e.world, m_cad.cadPickedEntity());
    } else if (m_name == "priz" || m_name == "Pano") {
        m_cad.cadSetPrompt("");
    } else if (m_name == "buat") {
        m_cad.cadSetPrompt("");
        m_cad.cadUnselectAll();
        m_cad.cadRedraw();
    }
}

// The previewsOff and picker checks come before the cache rebuild, so in those cases the line-end
// tools keep whatever cache the last rebuild left.
void PlacingTool::preview(const EngineEvent& e) {
    // "Canlandırmaları Kapat" switches off the wall tools' previews; the line-end tools build
    // the cache their next press uses, so theirs always run.
    if (m_state.previewsOff && isWallTool(m_name, e.shift))
        return;
    if (m_hooks.pickerShown && m_hooks.pickerShown())
        return;
    buildNearbyGeometry(m_state.nearbyGeometry, m_cad, e.world.x, e.world.y, 60);
    // The cache is already built at this point even without an outline hook, because the next
    // press of the line-end tools reads it.
    if (!m_hooks.outline)
        return;
    const auto where = m_placer.previewPlacement(m_name, e.world, e.shift);
    // When no placement is possible at this point, an empty Primitives clears the preview.
    m_hooks.outline(where ? m_placer.outlineOf(*where) : Primitives{});
}

// ---- sec -------------------------------------------------------------------------------------

SelectTool::SelectTool(Cad& cad, SymbolToolHooks hooks) : m_cad(cad), m_hooks(std::move(hooks)) {}

void SelectTool::switchedOn() {
    m_cad.cadUnselectAll();
    m_cad.cadSetObjectSnapOn(false);
}

void SelectTool::switchedOff() {
    m_cad.cadSetParam("grips", 0);
}

// Non-references show nothing. A block whose trimmed name matches "Linye Gonderme ile Besleme" in
// any case shows its feed label, or nothing when there is none. Any other reference shows its
// first attribute's value, or nothing when it has no attributes.
std::string SelectTool::informationOf(EntityId e) const {
    const std::string name = blockNameOf(m_cad, e);
    if (name.empty())
        return {};
    if (equalsIgnoreCase(trimBlanks(name), "Linye Gonderme ile Besleme"))
        return readFeedLabel(m_cad, e).value_or(std::string());
    const EntityId attr = m_cad.cadFirstAttrib(e);
    return attr ? m_cad.cadAttribValue(attr) : std::string();
}

void SelectTool::onEngineEvent(const EngineEvent& e) {
    switch (e.type) {
    case EventType::MouseMove: {
        const double scale = m_cad.view().scale();
        // The pick aperture is 3 pixels turned into world units: at scale 2 it is 1.5 units. A
        // zero, negative or NaN scale would make that meaningless, so hover is skipped.
        if (!(scale > 0))
            break;
        const EntityId under = pickEntity(m_cad.drawing(), e.world, kHoverPixels / scale);
        const std::string info = informationOf(under);
        // Empty information leaves the status box as it was instead of clearing it.
        if (!info.empty() && m_hooks.information)
            m_hooks.information(info);
        break;
    }
    case EventType::MouseDown: {
        if (e.button != button::Left)
            break;
        const EntityId picked = m_cad.cadPickedEntity();
        if (blockNameOf(m_cad, picked).empty())
            break;
        // Grips are turned on only when the first attribute is visible. A reference without
        // attributes leaves the grips setting unchanged.
        if (const EntityId attr = m_cad.cadFirstAttrib(picked))
            m_cad.cadSetParam("grips", m_cad.cadAttribHidden(attr) ? 0 : 1);
        break;
    }
    case EventType::DoubleClick:
        if (m_hooks.edit && m_cad.cadPickedEntity())
            m_hooks.edit(m_cad.cadPickedEntity());
        break;
    default:
        break;
    }
}

// ---- ittir -----------------------------------------------------------------------------------

PushTool::PushTool(Cad& cad, ProgramState& state) : m_cad(cad), m_state(state) {}

// The direction starts from the insertion angle, plus a quarter turn for names ending in "Panosu".
// "Geri" then adds π, "Yana İleri" subtracts π/2 and "Yana Geri" adds π/2; any other value keeps
// it. For example, a socket at angle 0 pushed "Geri" moves by (−5, 0).
bool PushTool::push(EntityId ref) {
    const std::string name = blockNameOf(m_cad, ref);
    const bool board = blockNameEndsWith(name, "Panosu");
    if (name.empty() ||
        !(board || blockNameEndsWith(name, "Priz") || blockNameEndsWith(name, "Aplik Armatür")))
        return false;
    double d = m_cad.cadInsertAngle(ref) + (board ? kQuarterTurn : 0);
    const std::string& how = m_state.currentPushDirection;
    if (how == "Geri")
        d += kPi;
    else if (how == "Yana İleri")
        d -= kQuarterTurn;
    else if (how == "Yana Geri")
        d += kQuarterTurn;
    // The move runs inside a named transaction, so each push is one undo step that ends when tr
    // leaves scope.
    Transaction tr(m_cad.drawing(), "İt");
    m_cad.cadMoveEntity(ref, kPushStep * std::cos(d), kPushStep * std::sin(d));
    return true;
}

void PushTool::onEngineEvent(const EngineEvent& e) {
    if (e.type != EventType::MouseUp || e.button != button::Left)
        return;
    if (!push(m_cad.cadPickedEntity()))
        return;
    // The selection is cleared and the view redrawn only after a successful push.
    m_cad.cadUnselectAll();
    m_cad.cadRedraw();
}

// ---- oztasi ----------------------------------------------------------------------------------

SpecialMoveTool::SpecialMoveTool(Cad& cad, Cad& scratch, Clipboard& clipboard, ProgramState& state,
                                 SymbolPlacer& placer, SymbolToolHooks hooks)
    : m_cad(cad), m_scratch(scratch), m_clipboard(clipboard), m_state(state), m_placer(placer),
      m_hooks(std::move(hooks)) {}

// Resetting m_dragged keeps a drag begun before the switch from carrying over.
void SpecialMoveTool::switchedOn() {
    m_cad.cadSetParam("grips", 0);
    m_cad.cadUnselectAll();
    m_cad.cadSetObjectSnapOn(false);
    m_dragged = {};
}

void SpecialMoveTool::switchedOff() {
    m_cad.cadSetObjectSnapOn(true);
    m_dragged = {};
    if (m_hooks.outline)
        m_hooks.outline({});
}

// The cache is rebuilt within 150 of the new insertion point through the scratch drawing. The wall
// is then searched from r = 5 in steps of 5 below 150, ignoring the symbol's own segments. Boards
// stand 10 off the wall, the others 5.
bool SpecialMoveTool::resnap(EntityId ref) {
    const std::string name = blockNameOf(m_cad, ref);
    const bool board = blockNameEndsWith(name, "Panosu");
    if (name.empty() ||
        !(board || blockNameEndsWith(name, "Priz") || blockNameEndsWith(name, "Aplik Armatür")))
        return false;
    const Point at = m_cad.cadInsertPoint(ref);
    NearbyGeometry& cache = m_state.nearbyGeometry;
    buildNearbyGeometryViaScratch(cache, m_cad, m_scratch, m_clipboard, at.x, at.y, 150);
    // The moved symbol's own lines are no wall.
    const SegmentFilter notItself = [ref](const NearSegment& s) { return s.entity != ref; };
    const WallSearch found = searchWall(cache, at, board ? 10 : 5, 5, 5, 150, notItself);
    // Without a wall the reference keeps the plain move, which is still part of the caller's
    // transaction.
    if (found.outcome != WallSearch::Outcome::Found)
        return false;
    const double n = found.foot.normal;
    double rotation = n;
    if (board) {
        // A board's rotation is n minus 90°, rounded to whole degrees and kept non-negative. For
        // example, n = 0 gives −90°, which becomes 270° (3π/2).
        rotation = roundHalfEven((n - kQuarterTurn) * 180 / kPi) * kPi / 180;
        if (rotation < 0)
            rotation += 2 * kPi;
    }
    const Point s{roundHalfEven(found.foot.at.x, 2), roundHalfEven(found.foot.at.y, 2)};
    m_cad.cadSetInsertPoint(ref, s);
    m_cad.cadSetInsertAngle(ref, rotation);
    return true;
}

void SpecialMoveTool::onEngineEvent(const EngineEvent& e) {
    switch (e.type) {
    case EventType::MouseDown: {
        if (e.button != button::Left)
            break;
        const EntityId picked = m_cad.cadPickedEntity();
        m_dragged = {};
        // A press on nothing, or on an id the drawing no longer holds, starts no drag.
        if (!picked || !m_cad.drawing().entity(picked))
            break;
        m_cad.cadUnselectAll();
        m_cad.cadSelectEntity(picked);
        m_dragged = picked;
        m_from = e.world;
        break;
    }
    case EventType::MouseMove: {
        // The outline is shown only while the left button is held. It sits at the insertion point
        // shifted by the mouse offset since the press and keeps the current rotation.
        if (!m_dragged || !m_hooks.outline || !(e.button & button::Left))
            break;
        const std::string name = blockNameOf(m_cad, m_dragged);
        if (name.empty())
            break;
        const Point at = m_cad.cadInsertPoint(m_dragged);
        m_hooks.outline(
            m_placer.outlineOf({name,
                                {at.x + e.world.x - m_from.x, at.y + e.world.y - m_from.y},
                                m_cad.cadInsertAngle(m_dragged)}));
        break;
    }
    case EventType::MouseUp: {
        if (e.button != button::Left || !m_dragged)
            break;
        const EntityId moved = m_dragged;
        // The drag is cleared before any early break, so a later release cannot reuse it.
        m_dragged = {};
        if (m_hooks.outline)
            m_hooks.outline({});
        if (!m_cad.drawing().entity(moved))
            break;
        const double dx = e.world.x - m_from.x, dy = e.world.y - m_from.y;
        // A click without movement neither moves nor re-snaps, so no transaction is opened.
        if (dx == 0 && dy == 0)
            break;
        // The move and the re-snap share one transaction and undo together.
        Transaction tr(m_cad.drawing(), "Özel Taşıma");
        m_cad.cadMoveEntity(moved, dx, dy);
        resnap(moved);
        m_cad.cadRedraw();
        break;
    }
    default:
        break;
    }
}

// ---- Corrections on entity-added -------------------------------------------------------------

SymbolCorrections::SymbolCorrections(Cad& cad, std::function<std::string()> activeTool)
    : m_cad(cad), m_activeTool(std::move(activeTool)) {}

void SymbolCorrections::onEngineEvent(const EngineEvent& e) {
    if (e.type != EventType::EntityAdded)
        return;
    // Without an active-tool hook the tool name is empty, so only the styling list below is
    // checked, and it matches nothing.
    const std::string tool = m_activeTool ? m_activeTool() : std::string();
    const std::string name = blockNameOf(m_cad, e.entity);
    if (name.empty())
        return;
    if (tool == "zayif" || tool == "Anahtar") {
        const double rotation = m_cad.cadInsertAngle(e.entity);
        if (equalsIgnoreCase(trimBlanks(name), "Zil Trafosu zyf")) {
            // Turned about so that its connection point, 38 units along its rotation, comes to
            // where the symbol was put.
            m_cad.cadRotateEntity(e.entity, m_cad.cadInsertPoint(e.entity), kPi);
            m_cad.cadMoveEntity(e.entity, 38 * std::cos(rotation), 38 * std::sin(rotation));
            // The rotation is written afterwards, folded into [0, 2π). For example, rotation 3π/2
            // plus π gives 5π/2, which fmod turns into π/2.
            const double turned = std::fmod(rotation + kPi, 2 * kPi);
            m_cad.drawing().modify(e.entity, [&](Entity& x) {
                x.as<InsertGeom>().rotation = turned < 0 ? turned + 2 * kPi : turned;
            });
        } else {
            // The angle is rounded to whole degrees, then snapped to the nearest multiple of 45°
            // when within 0.08 rad of it. 43° is 2° (0.035 rad) away and becomes 45°; 40° is 5°
            // (0.087 rad) away and stays 40°.
            double degrees = roundHalfEven(rotation * 180 / kPi);
            const double nearest = std::round(degrees / 45) * 45;
            if (std::abs(degrees - nearest) * kPi / 180 < 0.08)
                degrees = nearest;
            m_cad.cadSetInsertAngle(e.entity, degrees * kPi / 180);
        }
    } else if (tool == "kalem" && equalsIgnoreCase(trimBlanks(name), "Adi Anahtar")) {
        const double rotation = m_cad.cadInsertAngle(e.entity);
        // A plain switch added while kalem is the active tool moves 2.4 along its own rotation.
        m_cad.cadMoveEntity(e.entity, 2.4 * std::cos(rotation), 2.4 * std::sin(rotation));
    }
    // Layer styling runs after the corrections above, and only for these six tools; buat and any
    // other tool leave the new reference's look unchanged.
    static const char* const kStyled[] = {"priz", "Pano", "Aplik", "Anahtar", "zayif", "kalem"};
    for (const char* t : kStyled)
        if (tool == t) {
            applyLayerStyle(m_cad, e.entity);
            break;
        }
}

} // namespace dvp
