// Placing symbols against walls and at line ends (see symbol_placer.h).
#include "symbols/symbol_placer.h"

#include <cmath>
#include <initializer_list>

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/cp1254.h"
#include "model/element_kind.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "symbols/junction_cut.h"
#include "symbols/pen_guide_conversion.h"
#include "symbols/placing_messages.h"
#include "symbols/placing_snaps.h"
#include "symbols/symbol_labels.h"

namespace dvp {

namespace {

// 90° in radians, used for the board and feed rotation n − 90°, for the perpendicular probe in
// placeJunction and for the feed block's offset in placeOnWall.
constexpr double kQuarterTurn = kPi / 2;
// The bell transformer connects to light and socket lines; the other weak-current symbols to
// the bell, fire-alarm, loudspeaker and data lines.
const std::vector<std::string_view> kBellTransformerLines = {layer::kLighting, layer::kSocket};
// Chosen by placeWeakCurrent and the `zayif` preview for every weak-current block except the bell
// transformer.
const std::vector<std::string_view> kWeakCurrentLines = {layer::kBell, layer::kFireAlarm,
                                                         layer::kLoudspeaker, layer::kData};
// The switch line-end snap, in placeSwitch and in the `Anahtar` preview without Shift, looks only
// at segments on these two layers.
const std::vector<std::string_view> kSwitchLines = {layer::kLighting, layer::kWalls};

// The per-tool parameters placeOnWall applies: `guard` endings make a click on such a block do
// nothing, `offset` goes to searchWall, and `conflict` with `conflictDistance` goes to
// nearReference; a null `conflictMessage` skips the conflict check entirely, as for the wall
// switch.
struct WallRule {
    std::initializer_list<std::string_view> guard; // a picked block with these endings
    double offset;                                 // from the wall
    bool boardTurn;                                // rotation n − 90° (boards, feeds)
    std::initializer_list<std::string_view> conflict;
    double conflictDistance;
    const char* conflictMessage;
};

// The rules are function-local statics, built once on first call; the return after the switch only
// runs for a value outside the enum and then falls back to the socket rule.
const WallRule& ruleOf(WallTool tool) {
    static const WallRule socket{{"Priz"}, 5, false, {"Priz"}, 10, kSocketBelowMessage};
    static const WallRule board{{"Panosu", "Kutusu"}, 10, true, {"Panosu"}, 22, kBoardBelowMessage};
    static const WallRule wallLuminaire{{"Armatür"}, 5,  false,
                                        {"Armatür"}, 20, kWallLuminaireBelowMessage};
    static const WallRule wallSwitch{{"Armatür"}, 5, false, {}, 0, nullptr};
    static const WallRule feed{{"Besleme"}, 5, true, {"Besleme"}, 6, kFeedBelowMessage};
    switch (tool) {
    case WallTool::Socket:
        return socket;
    case WallTool::Board:
        return board;
    case WallTool::WallLuminaire:
        return wallLuminaire;
    case WallTool::Switch:
        return wallSwitch;
    case WallTool::Feed:
        return feed;
    }
    return socket;
}

// std::fmod keeps the sign of its argument, so a negative remainder is lifted by 2π; −π/2 gives
// 3π/2.
double fullTurn(double a) {
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

// n − 90° in whole degrees, in [0°, 360°).
double boardRotation(double normal) {
    // Rounds to whole degrees before folding: a normal of 0 gives −90°, radians −π/2, folded to
    // 3π/2 (270°); a normal of π/2 gives 0.
    return fullTurn(roundHalfEven((normal - kQuarterTurn) * 180 / kPi) * kPi / 180);
}

// Both coordinates go through roundHalfEven with a second argument of 2; placeOnWall checks the
// result for finiteness again afterwards.
Point rounded(Point p) {
    return {roundHalfEven(p.x, 2), roundHalfEven(p.y, 2)};
}

// A NaN or infinite coordinate in either axis makes the point unusable; every placing routine
// returns early on such a click.
bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Yields an empty string when the id names no entity or the entity is not an insert, which
// pickedIs treats as "not a block".
std::string blockNameOf(const Cad& cad, EntityId e) {
    const Entity* ent = cad.drawing().entity(e);
    const auto* ins = ent ? ent->tryAs<InsertGeom>() : nullptr;
    return ins ? cad.cadBlockName(ins->block) : std::string();
}

// True when the picked block's name ends in any of the endings; an empty list, a non-insert or a
// missing entity gives false.
bool pickedIs(const Cad& cad, EntityId picked, std::initializer_list<std::string_view> endings) {
    const std::string name = blockNameOf(cad, picked);
    if (name.empty())
        return false;
    for (std::string_view e : endings)
        if (blockNameEndsWith(name, e))
            return true;
    return false;
}

// Unlike the ending tests elsewhere, the trimmed name must equal the whole bell-transformer name,
// ignoring letter case.
bool isBellTransformer(std::string_view name) {
    return equalsIgnoreCase(trimBlanks(name), "Zil Trafosu zyf");
}

// A zero, negative or non-finite view scale makes placeOnWall refuse the click with the no-walls
// message.
bool viewScaleUsable(const Cad& cad) {
    const double s = cad.view().scale();
    return std::isfinite(s) && s > 0;
}

} // namespace

// The block is looked up first so a missing block returns a null id before any insert; the layer
// is changed only when the drawing yields a nonzero id for the symbols layer, otherwise the
// reference stays where cadInsertBlock put it.
EntityId insertSymbolOnLayer(Cad& cad, const std::string& block, Point at, double rotation,
                             bool layerStyle) {
    if (!cad.cadBlockByName(block))
        return {};
    const EntityId ref = cad.cadInsertBlock(block, at.x, at.y, 1, rotation);
    if (!ref)
        return {};
    if (const LayerId l = cad.cadLayerId(layer::kSymbols))
        cad.cadSetEntityLayer(ref, l);
    if (layerStyle)
        applyLayerStyle(cad, ref);
    return ref;
}

// Only references are kept, so the drawing, the interaction and the program state must outlive the
// placer.
SymbolPlacer::SymbolPlacer(Cad& cad, Interaction& ui, ProgramState& state)
    : m_cad(cad), m_ui(ui), m_state(state) {}

// Returns a reference into ProgramState, so a caller holding it sees later changes of the current
// symbol; the final return is reached only for a value outside the enum.
const std::string& SymbolPlacer::currentSymbol(WallTool tool) const {
    switch (tool) {
    case WallTool::Socket:
        return m_state.currentSocketName;
    case WallTool::Board:
        return m_state.currentPanelName;
    case WallTool::WallLuminaire:
        return m_state.currentWallLuminaireName;
    case WallTool::Switch:
        return m_state.currentSwitchName;
    case WallTool::Feed:
        return m_state.currentFeedName;
    }
    return m_state.currentSocketName;
}

// Shows the message before cancelling the running command; convertGuidesAt does the same two steps
// in the opposite order.
void SymbolPlacer::refuse(const char* message) {
    m_ui.message(message);
    m_cad.cadCancelCommand();
}

EntityId SymbolPlacer::insertSymbol(const std::string& block, Point at, double rotation,
                                    bool layerStyle) {
    return insertSymbolOnLayer(m_cad, block, at, rotation, layerStyle);
}

EntityId SymbolPlacer::placeOnWall(WallTool tool, Point c, EntityId picked) {
    const WallRule& rule = ruleOf(tool);
    const NearbyGeometry& cache = m_state.nearbyGeometry;
    // Clicking on an existing symbol of the same kind places nothing and shows no message.
    if (pickedIs(m_cad, picked, rule.guard))
        return {};
    // A click that cannot be measured (no usable view scale, a point outside the numbers)
    // is refused like a click far from any wall.
    if (cache.nearSegments.empty() || !finite(c) || !viewScaleUsable(m_cad)) {
        refuse(kNoWallsMessage);
        return {};
    }
    // Placing searches from 1 in steps of 1 out to 150 with the tool's own offset, while the
    // preview uses 2, 5 and 60 (1, 1 and 150 for feeds) with offset 5, so a placed symbol can land
    // where no preview was shown.
    const WallSearch found = searchWall(cache, c, rule.offset, 1, 1, 150);
    // Only a degenerate search gets the no-walls message; any other outcome that is not Found
    // returns silently.
    if (found.outcome == WallSearch::Outcome::Degenerate) {
        refuse(kNoWallsMessage);
        return {};
    }
    if (found.outcome != WallSearch::Outcome::Found)
        return {};
    m_cad.cadUnselectAll();
    const double n = found.foot.normal;
    Point s = found.foot.at;
    // Only sockets are moved by alignBackToBack; the conflict check below then uses the aligned
    // point.
    if (tool == WallTool::Socket)
        s = alignBackToBack(cache, s, n);
    // For example a board refuses when nearReference finds a "Panosu" reference within 22 of the
    // snapped point; a negative index means none was found.
    if (rule.conflictMessage &&
        nearReference(cache, s, rule.conflictDistance, rule.conflict) >= 0) {
        refuse(rule.conflictMessage);
        return {};
    }
    // Boards and feeds turn n − 90°, so their rotation lies in whole degrees; sockets, wall
    // luminaires and wall switches take the normal unchanged.
    const double rotation = rule.boardTurn ? boardRotation(n) : n;
    const std::string& block = currentSymbol(tool);
    // With rotation n − 90°, the direction rotation − 90° is n − 180°, so this feed block moves
    // 2.5 units against the inward normal, back toward the wall (up to the whole-degree rounding).
    if (tool == WallTool::Feed && equalsIgnoreCase(trimBlanks(block), "Klemens Kutusu Besleme"))
        s = vuPolarPoint(s, rotation - kQuarterTurn, 2.5);
    // Rounding happens after every offset, and the rounded point is checked again before anything
    // is inserted.
    s = rounded(s);
    if (!finite(s)) {
        refuse(kNoWallsMessage);
        return {};
    }
    // The insert and the attribute edits form one undoable step named "Sembol"; a failed insert
    // cancels it.
    Transaction tr(m_cad.drawing(), "Sembol");
    const EntityId ref = insertSymbol(block, s, rotation, true);
    if (!ref) {
        tr.cancel();
        return {};
    }
    // Only the first attribute is adjusted; a block without attributes is inserted unchanged.
    const EntityId attr = m_cad.cadFirstAttrib(ref);
    if (attr && tool == WallTool::Board) {
        // The board's name stands 45 units into the room, along the inward normal, whatever
        // the wall's direction.
        m_cad.cadSetAttribAngle(attr, 0);
        m_cad.cadSetAttribPoint(attr, vuPolarPoint(s, n, 45));
        m_cad.cadSetAttribHidden(attr, false);
        m_cad.cadSetAttribTag(attr, "");
    } else if (attr && tool == WallTool::WallLuminaire) {
        m_cad.cadSetAttribAngle(attr, 0);
        // The distance follows the socket-label rule on the normal: a normal of π (180°) puts the
        // label 85 units out, a normal of 0 puts it 45.
        m_cad.cadSetAttribPoint(attr, vuPolarPoint(s, n, socketLabelDistance(n)));
        m_cad.cadSetAttribHidden(attr, false);
    }
    m_cad.cadRedraw();
    return ref;
}

// Succeeds unless the guide conversion reports overflow; on overflow the command is cancelled
// first and the message shown after.
bool SymbolPlacer::convertGuidesAt(EntityId symbol, Point at) {
    if (!convertGuideLines(m_cad, m_state, symbol, at).overflow)
        return true;
    m_cad.cadCancelCommand();
    m_ui.message(kGuideOverflowMessage);
    return false;
}

EntityId SymbolPlacer::placeSwitch(Point c, EntityId picked) {
    if (pickedIs(m_cad, picked, {"Anahtar"}) || !finite(c))
        return {};
    const NearbyGeometry& cache = m_state.nearbyGeometry;
    std::optional<LineEnd> end;
    // Radii 5, 10, …, 55; each round first tries a feed end, then overwrites `end` with the
    // segment-end result, and the loop stops at the first radius that yields one.
    for (double r = 5; r < 60 && !end; r += 5) {
        LineEnd viaFeed;
        if (auto f = feedEndAt(cache, c, r, {layer::kLighting, layer::kBell}, viaFeed)) {
            // A refused feed end aborts the whole placing rather than trying a larger radius.
            if (*f == LineEndOutcome::Refused)
                return {};
            end = viaFeed;
            break;
        }
        end = segmentEndAt(cache, c, r, kSwitchLines);
    }
    if (!end)
        return {};
    Transaction tr(m_cad.drawing(), "Anahtar");
    const EntityId ref =
        insertSymbol(m_state.currentSwitchName, end->at, snapAngleToAxes(end->rotation), true);
    // A failed insert or a guide conversion that overflows cancels the transaction; guides are
    // converted only when the end lies on a guide line.
    if (!ref)
        tr.cancel();
    else if (end->onGuide && !convertGuidesAt(ref, end->at))
        tr.cancel();
    // Redraw and command cancel run whether or not a symbol was placed.
    m_cad.cadRedraw();
    m_cad.cadCancelCommand();
    return ref;
}

EntityId SymbolPlacer::placeWeakCurrent(Point c, EntityId picked) {
    if (pickedIs(m_cad, picked, {"zyf"}) || !finite(c))
        return {};
    const NearbyGeometry& cache = m_state.nearbyGeometry;
    const std::string& block = m_state.currentWeakCurrentName;
    // The bell transformer joins light and socket lines, every other weak-current block the
    // weak-current lines.
    const auto& lines = isBellTransformer(block) ? kBellTransformerLines : kWeakCurrentLines;
    // Excludes segments on the texts layer from the wall search, so text frames are not taken for
    // walls.
    const SegmentFilter notText = [](const NearSegment& s) {
        return !cacheLayerIs(s.layerName, layer::kTexts);
    };
    // Radii 1 to 59 in steps of 1; at each radius a feed end or line end wins before any wall is
    // considered.
    for (double r = 1; r < 60; r += 1) {
        std::optional<LineEnd> end;
        LineEnd viaFeed;
        if (auto f = feedEndAt(cache, c, r, {layer::kLighting, layer::kBell}, viaFeed)) {
            if (*f == LineEndOutcome::Refused)
                return {};
            end = viaFeed;
        } else {
            end = segmentEndAt(cache, c, r, lines);
        }
        if (end) {
            Transaction tr(m_cad.drawing(), "Zayıf Akım");
            const EntityId ref = insertSymbol(block, end->at, snapAngleToAxes(end->rotation), true);
            if (!ref)
                tr.cancel();
            m_cad.cadRedraw();
            m_cad.cadCancelCommand();
            return ref;
        }
        // The wall fallback starts only at radius 16, so a line end up to 15 away always beats a
        // nearer wall.
        if (r <= 15)
            continue;
        bool degenerate = false;
        const auto wall = wallAt(cache, c, r, 5, notText, &degenerate);
        if (degenerate) {
            refuse(kNoWallsMessage);
            return {};
        }
        if (!wall)
            continue;
        // Another weak-current symbol within 10 of the wall point refuses the click with a message
        // instead of stacking symbols.
        if (nearReference(cache, wall->at, 10, {"zyf"}) >= 0) {
            refuse(kSymbolBelowMessage);
            return {};
        }
        Transaction tr(m_cad.drawing(), "Zayıf Akım");
        // A wall placement rounds the point and uses the raw wall normal, whereas a line-end
        // placement keeps the point and snaps the angle to the axes.
        const EntityId ref = insertSymbol(block, rounded(wall->at), wall->normal, true);
        if (!ref)
            tr.cancel();
        m_cad.cadRedraw();
        m_cad.cadCancelCommand();
        return ref;
    }
    return {};
}

// The point comes from, in order, a picked feed block's insertion point, the crossing of a picked
// polyline with a short probe through the click, or a search of the neighbourhood cache; it is
// then checked for nearby feeds and luminaires before the lines are cut and the feed inserted.
EntityId SymbolPlacer::placeJunction(Point c, EntityId picked) {
    const NearbyGeometry& cache = m_state.nearbyGeometry;
    const Drawing& d = m_cad.drawing();
    std::optional<Point> p;
    bool nothing = false;
    bool fromGuide = false; // the point lies on a line of the guide layer
    if (!finite(c))
        return {};
    const Entity* pe = d.entity(picked);
    if (pe && pe->kind() == EntityKind::Insert &&
        blockNameEndsWith(blockNameOf(m_cad, picked), "Besleme")) {
        p = m_cad.cadInsertPoint(picked);
    } else if (pe && pe->kind() == EntityKind::Polyline) {
        const auto& verts = pe->as<PolylineGeom>().vertices;
        const Layer* l = d.layer(pe->layer);
        const std::string layer = l ? l->name : std::string();
        // Stops at the first crossing found or once a crossing on the "sembol" layer has set
        // `nothing`.
        for (size_t i = 0; i + 1 < verts.size() && !p && !nothing; ++i) {
            const Point a = verts[i].p, b = verts[i + 1].p;
            // Zero-length segments have no direction for the probe and are skipped.
            if (vuGetDist(a, b) < 1e-9)
                continue;
            const double angle = vuGetAngle(a, b);
            // The probe runs 2 units to each side of the click, perpendicular to the segment, so
            // it only crosses segments passing within 2 of the click.
            const auto x = segmentCrossing(a, b, vuPolarPoint(c, angle - kQuarterTurn, 2),
                                           vuPolarPoint(c, angle + kQuarterTurn, 2));
            if (!x)
                continue;
            if (isJunctionLineLayer(firstCharacters(layer, kNearLayerNameLength))) {
                p = rounded(*x);
                fromGuide = equalsIgnoreCase(layer, layer::kWalls);
            } else if (equalsIgnoreCase(layer, "sembol"))
                nothing = true;
        }
    }
    if (nothing)
        return {};
    // The radius grows 1, 2, 3, 4, 5, then 6 jumps to 11, 12 to 17, 18 to 23, and so on below 150;
    // segment endpoints on junction layers are tried before references at each radius.
    for (double r = 1; !p && r < 150;) {
        for (const NearSegment& s : cache.nearSegments) {
            if (!isJunctionLineLayer(s.layerName))
                continue;
            if (vuGetDist({s.x1, s.y1}, c) < r)
                p = Point{s.x1, s.y1};
            else if (vuGetDist({s.x2, s.y2}, c) < r)
                p = Point{s.x2, s.y2};
            if (p) {
                fromGuide = cacheLayerIs(s.layerName, layer::kWalls);
                break;
            }
        }
        if (p)
            break;
        // A click within 3 of a socket or luminaire reference is refused with a message rather
        // than snapped onto that symbol.
        if (nearReference(cache, c, 3, {"Priz", "atür"}) >= 0) {
            refuse(kJunctionHereMessage);
            return {};
        }
        // Otherwise the first socket or luminaire reference found within the current radius gives
        // its insertion point.
        if (const int i = nearReference(cache, c, r, {"Priz", "atür"}); i >= 0) {
            const ElementRecord& ref = cache.nearInserts[static_cast<size_t>(i)];
            p = Point{ref.x, ref.y};
            break;
        }
        r += 1;
        if (r > 5)
            r += 5;
    }
    if (!p)
        return {};
    // A feed within 3, or an "Armatür" reference within 30 (with "Aplik Armatür" passed as the
    // second ending list), cancels the command quietly with no message.
    if (nearReference(cache, *p, 3, {"Besleme"}) >= 0 ||
        nearReference(cache, *p, 30, {"Armatür"}, {"Aplik Armatür"}) >= 0) {
        m_cad.cadUnselectAll();
        m_cad.cadCancelCommand();
        return {};
    }
    // Checked before the transaction, so a missing feed block leaves the lines uncut.
    if (!m_cad.cadBlockByName(m_state.currentFeedName))
        return {};
    Transaction tr(m_cad.drawing(), "Buat");
    // The lines at the point are cut with both radii before the feed is inserted, all inside the
    // "Buat" step.
    cutLinesAtJunction(m_cad, *p, 2.5);
    cutLinesAtJunction(m_cad, *p, 1);
    // Rotation 0 and no layer style, unlike the other placings.
    const EntityId ref = insertSymbol(m_state.currentFeedName, *p, 0, false);
    // Guides are converted only when the point came from a segment on the walls layer; an overflow
    // cancels the whole step.
    if (ref && fromGuide && !convertGuidesAt(ref, *p))
        tr.cancel();
    m_cad.cadUnselectAll();
    m_cad.cadRedraw();
    return ref;
}

// Computes without messages, transactions or command cancels; an empty cache or a non-finite click
// gives no placement.
std::optional<Placement> SymbolPlacer::previewPlacement(const std::string& tool, Point c,
                                                        bool shift) const {
    const NearbyGeometry& cache = m_state.nearbyGeometry;
    if (!finite(c) || (cache.nearSegments.empty() && cache.nearInserts.empty()))
        return std::nullopt;
    // The preview's wall snap always uses offset 5 and skips the guard, the conflict check and the
    // feed block's 2.5 shift that placeOnWall applies.
    auto onWall = [&](WallTool t, double start, double step,
                      double limit) -> std::optional<Placement> {
        const WallSearch found = searchWall(cache, c, 5, start, step, limit);
        if (found.outcome != WallSearch::Outcome::Found)
            return std::nullopt;
        const double n = found.foot.normal;
        Point s = found.foot.at;
        if (t == WallTool::Socket)
            s = alignBackToBack(cache, s, n);
        return Placement{currentSymbol(t), rounded(s), ruleOf(t).boardTurn ? boardRotation(n) : n};
    };
    // Starts at radius 5 for both tools; a refused feed end ends the preview, and a found one wins
    // over a segment end at the same radius.
    auto lineEnd = [&](const std::string& block, const std::vector<std::string_view>& layers,
                       double step) -> std::optional<Placement> {
        for (double r = 5; r < 60; r += step) {
            LineEnd e;
            if (auto f = feedEndAt(cache, c, r, {layer::kLighting, layer::kBell}, e)) {
                if (*f == LineEndOutcome::Refused)
                    return std::nullopt;
                return Placement{block, e.at, snapAngleToAxes(e.rotation)};
            }
            if (auto end = segmentEndAt(cache, c, r, layers))
                return Placement{block, end->at, snapAngleToAxes(end->rotation)};
        }
        return std::nullopt;
    };
    if (tool == "priz")
        return onWall(WallTool::Socket, 2, 5, 60);
    if (tool == "Pano")
        return onWall(WallTool::Board, 2, 5, 60);
    if (tool == "Aplik")
        return onWall(WallTool::WallLuminaire, 2, 5, 60);
    if (tool == "Anahtar")
        return shift ? onWall(WallTool::Switch, 2, 5, 60)
                     : lineEnd(m_state.currentSwitchName, kSwitchLines, 5);
    // Unlike placeWeakCurrent, the preview starts at radius 5 and has no wall fallback.
    if (tool == "zayif") {
        const std::string& block = m_state.currentWeakCurrentName;
        return lineEnd(block, isBellTransformer(block) ? kBellTransformerLines : kWeakCurrentLines,
                       1);
    }
    // Mirrors placeJunction's cache search (radius 5, 6, 11, 17, …) without the picked-entity
    // cases, the 3-unit refusal or the feed and luminaire conflict checks.
    if (tool == "buat") {
        if (shift)
            return onWall(WallTool::Feed, 1, 1, 150);
        for (double r = 5; r < 150;) {
            for (const NearSegment& s : cache.nearSegments) {
                if (!isJunctionLineLayer(s.layerName))
                    continue;
                if (vuGetDist({s.x1, s.y1}, c) < r)
                    return Placement{m_state.currentFeedName, {s.x1, s.y1}, 0};
                if (vuGetDist({s.x2, s.y2}, c) < r)
                    return Placement{m_state.currentFeedName, {s.x2, s.y2}, 0};
            }
            if (const int i = nearReference(cache, c, r, {"Priz", "atür"}); i >= 0) {
                const ElementRecord& ref = cache.nearInserts[static_cast<size_t>(i)];
                return Placement{m_state.currentFeedName, {ref.x, ref.y}, 0};
            }
            r += 1;
            if (r > 5)
                r += 5;
        }
    }
    // Any other tool name, and a `buat` search that finds nothing, give no placement.
    return std::nullopt;
}

// Builds a temporary insert transform at the placement; only lines, polylines, arcs and circles of
// the block are collected, so attributes and texts are left out, and an unknown block gives an
// empty result.
Primitives SymbolPlacer::outlineOf(const Placement& p) const {
    Primitives out;
    const Drawing& d = m_cad.drawing();
    const BlockId id = d.blockByName(p.block);
    const Block* blk = d.block(id);
    if (!blk)
        return out;
    InsertGeom ins;
    ins.block = id;
    ins.position = p.at;
    ins.rotation = p.rotation;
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
