// The pen step (see pen_step.h).
#include "symbols/pen_step.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/undo.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "symbols/junction_cut.h"
#include "symbols/pen_guide_conversion.h"
#include "symbols/pen_leads.h"
#include "symbols/pen_symbols.h"
#include "symbols/placing_snaps.h"

namespace dvp {

namespace {

constexpr double kNoLength = 1e-9;
constexpr double kFeedEdge = 2.4;
constexpr double kWallOffset = 5;
// The growing search around the press: from 2 by 5 while below 60.
constexpr double kSearchStart = 2, kSearchStep = 5, kSearchLimit = 60;
// A crossing this close to an end of the picked segment is moved onto that end.
constexpr double kEndPull = 2.5;
constexpr const char* kJunctionBox = "Buat ile Besleme";

double degrees(double radians) {
    return radians * 180 / kPi;
}

// Step 6: a direction within 15° of an axis is turned onto it, the length shortened by the
// cosine of the turn.
Point straighten(Point s, Point e) {
    const double alpha = degrees(roundedAngle(s, e));
    double d = std::fmod(alpha, 90.0);
    if (d > 15)
        d = std::abs(d - 90);
    if (!(d < 15))
        return e;
    const double axis = snapAngleToAxes(roundedAngle(s, e));
    return round2(s + unitVector(axis) * (distance(s, e) * std::cos(d * kPi / 180)));
}

// The segment of `line` in the cache that the growing perpendicular through g meets first.
std::optional<Segment> pickedSegment(const NearbyGeometry& cache, Point g, EntityId line) {
    for (double r = kSearchStart; r < kSearchLimit; r += kSearchStep) {
        for (const NearSegment& s : cache.nearSegments) {
            if (s.entity != line)
                continue;
            const Point a{s.x1, s.y1}, b{s.x2, s.y2};
            if (distance(a, b) < kNoLength)
                continue;
            const double angle = vuGetAngle(a, b);
            const Point p1 = polarPoint(angle - kPi / 2, static_cast<float>(r), g);
            const Point p2 = polarPoint(angle + kPi / 2, static_cast<float>(r), g);
            if (segmentCrossing(a, b, p2, p1))
                return Segment{a, b};
        }
    }
    return std::nullopt;
}

// The wall 5 units off which a line ends: the nearest segment of the cache that is not part
// of `own` (the symbol the line starts from, or the guide being turned).
std::optional<WallFoot> wallNear(const NearbyGeometry& cache, Point g, EntityId own) {
    const SegmentFilter notOwn = [own](const NearSegment& s) { return s.entity != own; };
    const WallSearch w =
        searchWall(cache, g, kWallOffset, kSearchStart, kSearchStep, kSearchLimit, notOwn);
    if (w.outcome != WallSearch::Outcome::Found)
        return std::nullopt;
    return w.foot;
}

PenPlan drawPlan() {
    PenPlan p;
    p.outcome = PenPlan::Outcome::Draw;
    return p;
}

// Steps 5–11: a line from S to E between symbols, or from a symbol to a free point.
PenPlan chainStep(const PenItem& a, const PenItem& t, Point s, Point e, const PenInput& in) {
    e = round2(e);
    if (in.polar)
        e = straighten(s, e);
    if (isFeed(a) && !isTerminalBox(a) && distance(s, e) > kFeedEdge)
        s = s + (e - s) * (kFeedEdge / distance(s, e));
    if (isFeed(t) && distance(s, e) > kFeedEdge)
        e = e + (s - e) * (kFeedEdge / distance(s, e));
    if (distance(s, e) < kNoLength)
        return {};
    PenPlan plan = drawPlan();
    if (isLuminaire(a))
        if (auto cut = outlineExit(a, e, false))
            s = *cut;
    const bool target = t.kind == PenEntity::Symbol;
    if (in.shift) {
        plan.box = e;
        plan.switchTool = true;
        plan.chain = PenPlan::Chain::End;
        plan.convertAtBox = true;
        plan.convertAt = e;
    } else {
        if (isLuminaire(t))
            if (auto cut = outlineExit(t, s, false))
                e = *cut;
        plan.chain = target ? PenPlan::Chain::Target : PenPlan::Chain::NewLine;
        if (target) {
            plan.convertSymbol = t.id;
            plan.convertAt = t.target;
            if (isBellTransformer(t))
                plan.chain = PenPlan::Chain::End;
        }
    }
    plan.lines.push_back({s, e});
    return plan;
}

// Case b: a guide line meeting an installation line: a junction box at the crossing, or the
// route copy when the guide runs along it.
PenPlan guideMeetsLine(const NearbyGeometry& cache, const PenItem& a, const PenItem& t,
                       const PenInput& in) {
    const auto seg = pickedSegment(cache, in.press, t.id);
    if (!seg)
        return PenPlan::refused(kPenWrongSelection);
    const auto x = lineCrossing(a.start, a.end, seg->a, seg->b);
    PenPlan plan;
    plan.chain = PenPlan::Chain::End;
    if (!x) {
        plan.outcome = PenPlan::Outcome::RouteCopy;
        return plan;
    }
    const Point at = round2(*x);
    if (distance(a.start, at) < kNoLength)
        return PenPlan::refused(kPenWrongSelection);
    plan.outcome = PenPlan::Outcome::Draw;
    plan.lines.push_back({a.start, at});
    plan.replaceGuide = true;
    plan.box = at;
    plan.convertAtBox = true;
    plan.convertAt = at;
    return plan;
}

// Case c: a line from a symbol to an installation line ends in a junction box on it.
PenPlan symbolMeetsLine(const NearbyGeometry& cache, const PenItem& a, const PenItem& t, Point s,
                        const PenInput& in) {
    const auto seg = pickedSegment(cache, in.press, t.id);
    if (!seg)
        return PenPlan::refused(kPenWrongSelection);
    // Straightened first, so that the box still sits on the picked line.
    const Point toward = in.polar ? straighten(s, in.press) : in.press;
    const auto crossing = lineCrossing(s, toward, seg->a, seg->b);
    if (!crossing)
        return PenPlan::refused(kPenWrongSelection);
    Point x = *crossing;
    if (distance(x, seg->a) < kEndPull)
        x = seg->a;
    else if (distance(x, seg->b) < kEndPull)
        x = seg->b;
    x = round2(x);
    if (distance(s, x) < kNoLength)
        return PenPlan::refused(kPenWrongSelection);
    PenPlan plan = drawPlan();
    Point from = s;
    if (isLuminaire(a))
        if (auto cut = outlineExit(a, x, true))
            from = *cut;
    plan.lines.push_back({from, x});
    plan.box = x;
    if (isLuminaire(a))
        plan.boxRotation = roundHalfEven(degrees(a.rotation)) * kPi / 180;
    else if (in.polar)
        plan.boxRotation = roundedAngle(s, x);
    plan.switchTool = in.shift;
    plan.chain = PenPlan::Chain::End;
    plan.convertAtBox = true;
    plan.convertAt = x;
    return plan;
}

} // namespace

PenPlan planPenStep(const Cad& cad, const NearbyGeometry& cache, const PenInput& in) {
    const PenItem a = penItem(cad, in.chainEnd);
    PenItem t = penItem(cad, in.picked);
    // What lies off the electrical layers, or is the chain end itself, is no target.
    if (t.kind != PenEntity::None && (!isPenElectricalLayer(t.layer) || t.id == a.id))
        t = {};
    const bool tLine = t.kind == PenEntity::Line || t.kind == PenEntity::Polyline;
    switch (a.kind) {
    case PenEntity::Symbol: {
        const Point s = a.insert;
        if (t.kind == PenEntity::Symbol)
            return chainStep(a, t, s, t.target, in);
        if (tLine)
            return symbolMeetsLine(cache, a, t, s, in);
        PenItem none;
        const auto wall = wallNear(cache, in.press, a.id);
        return chainStep(a, none, s, wall ? wall->at : in.press, in);
    }
    case PenEntity::Line: {
        if (distance(a.start, a.end) < kNoLength)
            return PenPlan::refused(kPenWrongSelection);
        if (tLine)
            return guideMeetsLine(cache, a, t, in);
        if (t.kind == PenEntity::Symbol) {
            if (isTerminalBox(t))
                return planTerminalLead(cad, a, t);
            if (isBoardOrBox(t))
                return planBoardLead(cad, a, t);
            if (isBellTransformer(t))
                return planBellLead(a, t);
            Point e = t.target;
            if (isFeed(t) && distance(a.start, e) > kFeedEdge)
                e = e + (a.start - e) * (kFeedEdge / distance(a.start, e));
            e = round2(e);
            if (distance(a.start, e) < kNoLength)
                return {};
            PenPlan plan = drawPlan();
            plan.lines.push_back({a.start, e});
            plan.replaceGuide = true;
            plan.chain = PenPlan::Chain::Target;
            plan.convertSymbol = t.id;
            plan.convertAt = t.target;
            return plan;
        }
        // An L-route: along the guide to the line 5 units off the nearest wall, then along
        // that line to the point nearest the press.
        const auto wall = wallNear(cache, in.press, a.id);
        if (!wall)
            return {};
        const double along = wall->normal + kPi / 2;
        double diff = std::abs(vuGetAngle(a.start, a.end) - along);
        diff = roundHalfEven(std::fmod(diff, 2 * kPi), 2);
        Point c = wall->at;
        if (diff != 0 && diff != 3.14 && diff != 6.28) {
            const auto x = lineCrossing(a.start, a.end, wall->at, wall->at + unitVector(along));
            if (!x)
                return PenPlan::refused(kPenWrongSelection);
            c = *x;
        }
        PenPlan plan = drawPlan();
        const Point s = round2(a.start), cr = round2(c), w = round2(wall->at);
        if (distance(s, cr) > kNoLength)
            plan.lines.push_back({s, cr});
        if (distance(cr, w) > kNoLength)
            plan.lines.push_back({cr, w});
        if (plan.lines.empty())
            return {};
        plan.replaceGuide = true;
        plan.chain = PenPlan::Chain::End;
        return plan;
    }
    case PenEntity::Polyline: {
        PenItem none;
        return chainStep(a, t.kind == PenEntity::Symbol ? t : none, a.end,
                         t.kind == PenEntity::Symbol ? t.target : in.press, in);
    }
    default:
        return {};
    }
}

PenOutcome applyPenStep(Cad& cad, ProgramState& state, Interaction& ui, const PenInput& in,
                        const PenPlan& plan, const RouteCopy& routeCopy) {
    PenOutcome out;
    cad.cadCancelCommand();
    switch (plan.outcome) {
    case PenPlan::Outcome::Nothing:
        return out;
    case PenPlan::Outcome::Refused:
        ui.message(plan.message);
        cad.cadCancelCommand();
        return out;
    case PenPlan::Outcome::RouteCopy: {
        const size_t before = cad.drawing().history().size();
        if (routeCopy)
            routeCopy(in.picked, in.chainEnd, in.press);
        cad.cadCancelCommand();
        out.changed = cad.drawing().history().size() != before;
        state.penChainEnd = {};
        cad.cadUnselectAll();
        cad.cadRedraw();
        return out;
    }
    case PenPlan::Outcome::Draw:
        break;
    }
    Drawing& d = cad.drawing();
    Transaction tr(d, "Elektrik Kalemi");
    // New lines land on the current layer, the guide layer while the pen is down.
    EntityId last;
    for (const Segment& s : plan.lines)
        last = cad.cadAddLine(s.a.x, s.a.y, s.b.x, s.b.y);
    if (plan.replaceGuide)
        cad.cadEraseEntity(in.chainEnd);
    EntityId box;
    if (plan.box) {
        cutLinesAtJunction(cad, *plan.box, 2.5);
        cutLinesAtJunction(cad, *plan.box, 1);
        box = cad.cadInsertBlock(kJunctionBox, plan.box->x, plan.box->y, 1, plan.boxRotation);
        if (box)
            cad.cadSetEntityLayer(box, cad.cadLayerId(layer::kSymbols));
    }
    switch (plan.chain) {
    case PenPlan::Chain::Keep:
        break;
    case PenPlan::Chain::NewLine:
        state.penChainEnd = d.contains(last) ? last : EntityId{};
        break;
    case PenPlan::Chain::Target:
        state.penChainEnd = plan.convertSymbol;
        break;
    case PenPlan::Chain::End:
        state.penChainEnd = {};
        break;
    }
    const EntityId convertAt = plan.convertAtBox ? box : plan.convertSymbol;
    if (convertAt) {
        const GuideConversion c = convertGuideLines(cad, state, convertAt, plan.convertAt);
        if (c.overflow) {
            tr.cancel();
            state.penChainEnd = {};
            cad.cadUnselectAll();
            cad.cadCancelCommand();
            ui.message(kGuideOverflowMessage);
            cad.cadRedraw();
            return out;
        }
    }
    out.changed = true;
    out.switchTool = plan.switchTool;
    cad.cadUnselectAll();
    if (state.penChainEnd && !plan.switchTool)
        cad.cadSelectEntity(state.penChainEnd);
    cad.cadCancelCommand();
    cad.cadRedraw();
    return out;
}

} // namespace dvp
