// Leading a guide line into boards, terminal boxes and bell transformers (see pen_leads.h).
#include "symbols/pen_leads.h"

#include <cmath>

#include "engine/selection.h"
#include "model/geometry_helpers.h"

namespace dvp {

namespace {

constexpr double kQuarterTurn = kPi / 2;
// Shorter than this a line or a guide has no direction.
constexpr double kNoLength = 1e-9;

// Whether the probe square p ± 1 holds anything but the entities named.
bool occupied(const Cad& cad, Point p, EntityId own, EntityId guide) {
    // The probe square is 2 wide. Anything in it other than the symbol and the guide itself marks
    // the spot as taken.
    for (EntityId e : queryRect(cad.drawing(), Box::around(p, 1)))
        if (e != own && e != guide)
            return true;
    return false;
}

// The end of a symbol's axis (half-length `half`) nearer to `from`; on a tie the −θ end.
Point nearerEnd(const PenItem& s, double half, Point from) {
    const Point plus = s.insert + unitVector(s.rotation) * half;
    const Point minus = s.insert - unitVector(s.rotation) * half;
    // Only a strictly nearer plus end wins, so a tie gives the minus end.
    return distance(plus, from) < distance(minus, from) ? plus : minus;
}

void addLine(PenPlan& plan, Point a, Point b) {
    // Rounding comes before the length test, so a segment that collapses to a point after rounding
    // is dropped.
    a = round2(a);
    b = round2(b);
    if (distance(a, b) > kNoLength)
        plan.lines.push_back({a, b});
}

// Every lead plan ends at the symbol, replaces the guide line and asks for guide conversion at the
// rounded entry point.
PenPlan drawn(const PenItem& symbol, Point entry) {
    PenPlan plan;
    plan.outcome = PenPlan::Outcome::Draw;
    plan.replaceGuide = true;
    plan.chain = PenPlan::Chain::End;
    plan.convertSymbol = symbol.id;
    plan.convertAt = round2(entry);
    return plan;
}

} // namespace

PenPlan planBoardLead(const Cad& cad, const PenItem& guide, const PenItem& board) {
    // At scaleX 1 a board has 10 outputs along a 50-long body, probed at 2.5, 7.5, ... 47.5 from
    // the near end and 17 to its side. The first free one is used.
    const int outputs = static_cast<int>(std::lround(10 * board.scaleX));
    const double half = 25 * board.scaleX;
    if (outputs < 1 || !(half > 0) || distance(guide.start, guide.end) < kNoLength)
        return PenPlan::refused(kPenWrongSelection);
    const Point n = nearerEnd(board, half, guide.start);
    const Vec inward = (board.insert - n) * (1 / half);
    const Vec outward = inward * -1;
    const Vec normal = unitVector(board.rotation + kQuarterTurn);
    int k = 0;
    for (int i = 1; i <= outputs && !k; ++i) {
        const Point probe = n + normal * 17 + inward * (2.5 + 5 * (i - 1));
        if (!occupied(cad, probe, board.id, guide.id))
            k = i;
    }
    if (!k)
        return PenPlan::refused(kBoardFullMessage);
    const auto x = lineCrossing(guide.start, guide.end, n, n + normal * 12);
    if (!x)
        return PenPlan::refused(kPenWrongSelection);
    // For output k the lead steps 5k outward past the end, 12 + 5k to the side, back inward to the
    // output, then down to 12. For k = 2: out 10, along 7.5, side 22. Each later output runs 5
    // further out.
    const double out = 5.0 * k;
    const double along = 2.5 + 5 * (k - 1);
    const Point p1 = *x + outward * out;
    const Point p2 = n + outward * out + normal * (12 + out);
    const Point p3 = n + inward * along + normal * (12 + out);
    const Point p4 = n + inward * along + normal * 12;
    PenPlan plan = drawn(board, p4);
    addLine(plan, guide.start, p1);
    addLine(plan, p1, p2);
    addLine(plan, p2, p3);
    addLine(plan, p3, p4);
    return plan;
}

PenPlan planTerminalLead(const Cad& cad, const PenItem& guide, const PenItem& box) {
    const double half = 15 * box.scaleX;
    if (!(half > 0) || distance(guide.start, guide.end) < kNoLength)
        return PenPlan::refused(kPenWrongSelection);
    const Point n = nearerEnd(box, half, guide.start);
    const Vec normal = unitVector(box.rotation + kQuarterTurn);
    const Vec into = (box.insert - n) * (1 / half);
    // Ten terminals: 1 to 4 lie along the near end at 2.5 to 17.5 across, and 5 to 10 lie 20
    // across at 2.5 to 27.5 inward, within the 30-long box at scaleX 1.
    auto terminal = [&](int k) {
        return k <= 4 ? n + normal * (2.5 + 5 * (k - 1))
                      : n + normal * 20 + into * (2.5 + 5 * (k - 5));
    };
    int k = 0;
    for (int i = 1; i <= 10 && !k; ++i)
        if (!occupied(cad, terminal(i), box.id, guide.id))
            k = i;
    if (!k)
        return PenPlan::refused(kTerminalsFullMessage);
    // For terminals 1 to 4 the guide is cut where it crosses the end side. The chosen terminal
    // only says that one is free; the entry is the crossing.
    if (k <= 4) {
        const auto x = lineCrossing(guide.start, guide.end, n, n + normal * 20);
        if (!x)
            return PenPlan::refused(kPenWrongSelection);
        PenPlan plan = drawn(box, *x);
        addLine(plan, guide.start, *x);
        return plan;
    }
    const Point p = terminal(k);
    // The bend sits as far beyond the terminal row as the terminal is inward. Terminal 5 bends at
    // 22.5 across, terminal 6 at 27.5.
    const Point q = p + normal * (2.5 + 5 * (k - 5));
    PenPlan plan = drawn(box, p);
    addLine(plan, guide.start, q);
    addLine(plan, q, p);
    return plan;
}

PenPlan planBellLead(const PenItem& guide, const PenItem& transformer) {
    const Point i = transformer.insert;
    const Point tt = transformer.target;
    if (distance(guide.start, guide.end) < kNoLength)
        return PenPlan::refused(kPenWrongSelection);
    const auto x = lineCrossing(guide.start, guide.end, i, tt);
    if (!x)
        return PenPlan::refused(kPenWrongSelection);
    // The lead steps 10 from the crossing back toward the guide's start, runs parallel to the
    // transformer's rotation for the crossing-to-target distance, then joins the target.
    const double beta = roundedAngle(*x, guide.start);
    const Point x2 = polarPoint(beta, 10, *x);
    const double l = distance(*x, tt);
    const Point y = x2 + unitVector(transformer.rotation) * l;
    PenPlan plan = drawn(transformer, tt);
    addLine(plan, guide.start, x2);
    addLine(plan, x2, y);
    addLine(plan, y, tt);
    return plan;
}

} // namespace dvp
