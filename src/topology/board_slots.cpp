// Board slots and the circuits of a board (see board_slots.h).
#include "topology/board_slots.h"

#include <cmath>
#include <map>

#include "engine/numbers.h"
#include "topology/multi_line.h"

namespace dvp {

namespace {
constexpr double kEdgeOffset = 13; // the counting line's distance from the axis (× sy)
constexpr double kHalfLength = 25; // half the edge length (× sx)
constexpr double kSlotWidth = 5;
} // namespace

// p1 lies 13·sy towards θ+90° and then 25·sx along θ from the insertion point, and p2 lies 50·sx
// back along θ+180°; at sx = 1 the edge is 50 long with 10 slots, and at sx = 0.85 the 42.5 / 5 =
// 8.5 rounds half-even to 8 slots.
BoardEdge boardEdge(const TraceView& view, EntityId board) {
    const Point ins = view.insertPoint(board);
    const double th = view.rotation(board);
    const double sx = view.xScale(board), sy = view.yScale(board);
    BoardEdge edge;
    edge.p1 =
        ins + unitVector(th + kPi / 2) * (kEdgeOffset * sy) + unitVector(th) * (kHalfLength * sx);
    edge.p2 = edge.p1 + unitVector(th + kPi) * (2 * kHalfLength * sx);
    // A mirrored board (negative x scale) has as many slots as its unmirrored twin.
    edge.slots = static_cast<int>(roundHalfEven(std::abs(2 * kHalfLength * sx) / kSlotWidth));
    return edge;
}

int slotOf(const TraceView& view, const BoardEdge& edge, EntityId line) {
    auto slotAt = [&](Point p) {
        // The distance is straight-line from p1 divided by the slot width and rounded half-even:
        // 12.5 gives 2.5 and so slot 2, 17.5 gives slot 4, and anything under 2.5 (or exactly 2.5)
        // gives 0.
        const double s = roundHalfEven(distance(p, edge.p1) / kSlotWidth);
        return s >= 1 && s <= edge.slots ? static_cast<int>(s) : 0;
    };
    // The last vertex decides when it falls in a slot, and vertex 0 is tried only when it does
    // not.
    if (int s = slotAt(view.lastVertex(line)))
        return s;
    return slotAt(view.firstVertex(line));
}

BoardCircuits boardCircuits(const TraceView& view, EntityId board) {
    BoardCircuits out;
    const BoardEdge edge = boardEdge(view, board);
    const Point fence[2] = {edge.p1, edge.p2};
    std::map<int, EntityId> bySlot;
    // A two-point fence probes along the counting line itself, and the board's own entity is left
    // out.
    for (EntityId id : view.probePolygon(fence, {board})) {
        if (!view.isLine(id) || !isCircuitLayer(view.layerName(id), view.nameMatch()))
            continue;
        const int slot = slotOf(view, edge, id);
        // One circuit-layer line outside every slot ends the whole count, and the result then
        // carries only foreignLine, with every list empty.
        if (slot == 0) {
            out.foreignLine = id;
            return out;
        }
        bySlot[slot] = id;
    }
    // The map hands the slots back in ascending order, so the output follows slot numbers whatever
    // order the probe found the lines in.
    for (const auto& [slot, line] : bySlot) {
        out.boardLines.push_back(line);
        out.slots.push_back(slot);
        const std::vector<EntityId> branches = cokluhatdallari(view, line);
        // A line with no bundle branches stands as its own circuit with branch 0, while a bundle's
        // lines are numbered 1, 2, … in the order cokluhatdallari returns them.
        if (branches.empty()) {
            out.circuits.push_back({line, line, slot, 0});
            continue;
        }
        for (size_t i = 0; i < branches.size(); ++i)
            out.circuits.push_back({branches[i], line, slot, static_cast<int>(i) + 1});
    }
    return out;
}

} // namespace dvp
