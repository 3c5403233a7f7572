// Feeding-line and riser walks (see feeding_line.h).
#include "topology/feeding_line.h"

#include <cmath>
#include <unordered_set>

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "model/element_record.h"
#include "topology/board_walk.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

// Probe sizes in drawing units, passed to TraceView::probe at the places named beside them.
constexpr double kBoardProbe = 1;      // around a board's insertion point
constexpr double kLineEndProbe = 0.5;  // at the far end of a feeding line
constexpr double kRiserEndProbe = 0.2; // at the end of a riser line
constexpr double kMultiProbe = 1;      // around a multi-line symbol
constexpr double kFeedProbe = 2.46;    // around the feed symbol a riser starts at
// In beslemeucundangit, a line end within this distance of the arrival point counts as the end the
// walk came in by.
constexpr double kLeaveDistance = 2.5; // a riser goes on from the end this far away

// Only lines count. A block on a circuit layer is never taken as the next stretch of a feeding
// line.
bool onFeedingLayer(const TraceView& v, EntityId id) {
    return v.isLine(id) && isCircuitLayer(v.layerName(id), NameMatch::IgnoreCase);
}

} // namespace

// The power is the entity's tag written as decimal text. The demand is the tag of its first
// attribute.
BoardPowerText storedBoardPower(const Cad& cad, EntityId board) {
    const TraceView v(cad.drawing(), TraceScope::WholeDrawing);
    return {std::to_string(v.tag(board)), v.firstAttributeTag(board)};
}

FeedingLine ucundakinibul(Cad& cad, EntityId line, Point arrival, Interaction& ui) {
    const TraceView v(cad.drawing(), TraceScope::WholeDrawing);
    FeedingLine out;
    std::unordered_set<EntityId> seen;
    double length = 0;
    // A line met a second time ends the loop. The result then keeps the length walked but has no
    // label.
    while (seen.insert(line).second) {
        // The running sum is rounded at each addition. For example, 2.5 gives 2, then 2 + 3.5
        // gives 6. Storing the length each round means any break keeps the distance walked so far.
        length = roundHalfEven(length + v.length(line));
        out.length = static_cast<int>(length);
        const auto far = farEnd(v.firstVertex(line), v.lastVertex(line), arrival);
        if (!far)
            break;
        // The current line is left out of the probe. A branch or a dead end, meaning anything
        // other than exactly one touching entity, stops the walk without a label.
        const std::vector<EntityId> found = v.probe(*far, kLineEndProbe, {line});
        if (found.size() != 1)
            break;
        const EntityId e = found.front();
        if (onFeedingLayer(v, e)) {
            line = e;
            arrival = *far;
            continue;
        }
        // Only blocks named ending with "Besleme" or "Panosu" give a label. Any other entity ends
        // the walk with an empty label.
        if (v.isBlock(e) && (v.nameEndsWith(e, "Besleme") || v.nameEndsWith(e, "Panosu"))) {
            if (const auto label = v.firstAttribute(e)) {
                out.label = *label;
                out.element = e;
            } else {
                ui.message(kJunctionBoxFeedsBoardMessage);
                out.label = kErrorLabel;
            }
        }
        break;
    }
    cad.cadUnselectAll();
    return out;
}

FeedingLine panocikisinibul(Cad& cad, EntityId board, Interaction& ui) {
    const TraceView v(cad.drawing(), TraceScope::WholeDrawing);
    FeedingLine out;
    // The selection is cleared before any check, so the early returns also leave nothing selected.
    cad.cadUnselectAll();
    if (!v.isBlock(board))
        return out;
    const ElementRecord rec = elementRecordOf(cad, board, false);
    if (!blockNameEndsWith(trimBlanks(rec.blockName), "Panosu", NameMatch::IgnoreCase))
        return out;
    // A board without an attribute gives an empty label, and the messages then start with a blank
    // name.
    const std::string label = v.firstAttribute(board).value_or("");
    const Point ins{rec.x, rec.y};
    std::vector<EntityId> lines;
    for (EntityId e : v.probe(ins, kBoardProbe, {board}))
        if (onFeedingLayer(v, e))
            lines.push_back(e);
    if (lines.size() >= 2) {
        ui.message(label + kBoardLineFeedsBoardTail);
        out.label = kErrorLabel;
    } else if (lines.empty()) {
        ui.message(label + kNoLineFeedsBoardTail);
        out.label = kErrorLabel;
    } else {
        // The board's insertion point is the arrival point, so the walk heads for the end away
        // from the board.
        out = ucundakinibul(cad, lines.front(), ins, ui);
    }
    // The command is cancelled on every path past the board checks, including after a successful
    // walk.
    cad.cadCancelCommand();
    return out;
}

RiserLength beslemeucundangit(Cad& cad, EntityId line, double length, Point arrival,
                              const BoardPowerOf& powerOf) {
    const TraceView v(cad.drawing(), TraceScope::WholeDrawing);
    RiserLength out;
    out.length = length;
    std::unordered_set<EntityId> seen;
    for (;;) {
        // A ring is reported as −5, and the accumulated length is discarded.
        if (!seen.insert(line).second) {
            out.length = -5; // the riser runs in a ring: it branches somewhere
            break;
        }
        // The length is added before the end checks, so every code below overwrites the sum.
        out.length += v.length(line);
        const Point v0 = v.firstVertex(line), vn = v.lastVertex(line);
        Point next;
        // Vertex 0 is preferred when both ends are farther than 2.5 from the arrival point. When
        // both are within 2.5, nothing leads on and the result is −1.
        if (distance(arrival, v0) > kLeaveDistance)
            next = v0;
        else if (distance(arrival, vn) > kLeaveDistance)
            next = vn;
        else {
            out.length = -1;
            break;
        }
        // The probe includes the current line itself, so the normal case is that line plus one
        // other entity. More than two means a branch.
        std::vector<EntityId> found = v.probe(next, kRiserEndProbe);
        if (found.size() > 2) {
            out.length = -5;
            break;
        }
        if (found.empty()) {
            out.length = -1;
            break;
        }
        // If nothing but the current line touched the end, the walk stopped at a dead end and
        // gives −2.
        std::erase(found, line);
        if (found.empty()) {
            out.length = -2;
            break;
        }
        const EntityId e = found.front();
        if (v.isLine(e)) {
            line = e;
            arrival = next;
            continue;
        }
        if (v.isBoard(e)) {
            out.boardLabel = v.firstAttribute(e).value_or("");
            // A supplied powerOf wins. Without one, the stored tags are read.
            const BoardPowerText p = powerOf ? powerOf(e) : storedBoardPower(cad, e);
            out.boardPower = p.power;
            out.boardDemand = p.demand;
            break;
        }
        if (v.isMultiLine(e)) {
            const Point ins = v.insertPoint(e);
            const std::vector<EntityId> beyond = v.probe(ins, kMultiProbe, {e});
            // The walk goes through the symbol only when exactly one entity other than the symbol
            // touches its insertion point and that entity is a line not yet walked. Otherwise the
            // walk ends with the length so far.
            if (beyond.size() == 1 && v.isLine(beyond.front()) && !seen.count(beyond.front())) {
                line = beyond.front();
                arrival = ins;
                continue;
            }
            break; // the walk ends with the length so far
        }
        out.length = -2;
        break;
    }
    cad.cadUnselectAll();
    return out;
}

namespace {

// Whether a riser label's first field names the board: every item before a "," or the "="
// is compared with the name, ignoring case.
bool riserLabelNames(std::string_view label, const std::string& boardName) {
    std::string name;
    // The first two characters are skipped. For "T:A,B=…" and board "b", the item "A" fails at
    // ",", then "B" matches at "=". Text after "=", or a last item with no separator after it, is
    // never compared.
    for (char c : label.substr(std::min<size_t>(2, label.size()))) {
        if (c == ',' || c == '=') {
            if (equalsIgnoreCase(name, boardName))
                return true;
            name.clear();
            if (c == '=')
                return false;
            continue;
        }
        name += c;
    }
    return false;
}

} // namespace

RiserLength kolonhattibeslemeboyu(Cad& cad, const std::string& boardName,
                                  const BoardPowerOf& powerOf) {
    const TraceView v(cad.drawing(), TraceScope::WholeDrawing);
    RiserLength out;
    EntityId feed;
    // The first feed symbol in engine order whose label starts with "T" (ignoring case) and names
    // the board is taken. The `!feed` condition stops the loop there.
    for (EntityId id = cad.cadFirstEntity(); id && !feed; id = cad.cadNextEntity(id)) {
        if (!v.isBlock(id) || !v.nameEndsWith(id, "Besleme"))
            continue;
        const std::string label = v.firstAttribute(id).value_or("");
        if (startsWithIgnoreCase(label, "T") && riserLabelNames(label, boardName))
            feed = id;
    }
    if (!feed)
        return out; // 0
    const Point ins = v.insertPoint(feed);
    // The probe also returns the feed symbol itself, so two hits mean the symbol and one other
    // entity.
    std::vector<EntityId> found = v.probe(ins, kFeedProbe);
    if (found.size() > 2)
        out.length = -5;
    else if (found.empty())
        out.length = -1;
    else if (found.size() == 1)
        out.length = 0;
    if (found.size() != 2) {
        cad.cadUnselectAll();
        return out;
    }
    std::erase(found, feed);
    if (found.size() != 1 || !v.isLine(found.front())) {
        out.length = -2;
        cad.cadUnselectAll();
        return out;
    }
    out = beslemeucundangit(cad, found.front(), 0, ins, powerOf);
    // Only positive lengths are rounded, so the codes and 0 pass through unchanged. For example,
    // 12.5 becomes 12.
    if (out.length > 0)
        out.length = roundHalfEven(out.length);
    return out;
}

} // namespace dvp
