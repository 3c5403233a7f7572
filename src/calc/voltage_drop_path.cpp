// Reading the critical circuit from the drawing (see voltage_drop_path.h).
#include "calc/voltage_drop_path.h"

#include <algorithm>
#include <map>

#include "calc/voltage_drop_command.h"
#include "model/numbers.h"
#include "schedule/count_numbering.h"
#include "topology/board_walk.h"
#include "topology/circuit_number.h"
#include "topology/downstream_power.h"
#include "topology/trace_state.h"
#include "topology/trace_view.h"

namespace dvp {

std::optional<CriticalPath> collectCriticalPath(Cad& cad, Interaction& ui, EntityId socket) {
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    CriticalPath out;
    const Point at = cad.cadInsertPoint(socket);
    const auto power = view.firstAttribute(socket);
    out.circuit.socketPower =
        static_cast<int64_t>(roundHalfEven(parseLeadingNumber(power.value_or(""))));

    // What touches the socket: a line to trace, or a junction box sitting on it (which the
    // circuit-number lookup refuses with its message).
    EntityId line;
    for (EntityId e : view.select(std::vector<Point>{{at.x - 0.2, at.y - 0.2},
                                                     {at.x + 0.2, at.y - 0.2},
                                                     {at.x + 0.2, at.y + 0.2},
                                                     {at.x - 0.2, at.y + 0.2},
                                                     {at.x - 0.2, at.y - 0.2}},
                                  {socket})) {
        if (!view.isLine(e) && !view.isBlock(e))
            continue;
        const CircuitNumberOutcome number = LinyeNoBul(cad, e, ui, countListEntryCounter());
        if (number.number == 0)
            return std::nullopt;
        if (view.isLine(e) && !line) {
            line = e;
            out.circuitNumber = number.number;
        }
    }
    cad.cadUnselectAll();
    if (!line) {
        ui.message(kEmptyPathMessage);
        return std::nullopt;
    }

    TraceState state;
    ucundangit(cad, state, line, at, 0, true, std::to_string(line.value));
    parsePath(state);
    if (state.pathList.empty() || !state.foundBoard) {
        ui.message(kEmptyPathMessage);
        cad.cadUnselectAll();
        return std::nullopt;
    }
    out.board = state.foundBoard;

    // Walk the chain: each junction box is the next node, each line adds its length to the
    // segment its branch number names; segments are numbered in order of first appearance.
    std::vector<int> order;
    std::map<int, double> lengths;
    EntityId previous;
    for (uint32_t h : state.pathList) {
        const EntityId e{h};
        if (view.isFeed(e)) {
            const int k = static_cast<int>(out.circuit.branchPowers.size()) + 1;
            buatgucu(cad, state, e, previous, k);
            out.circuit.branchPowers.push_back(state.powerAt(k));
        } else if (view.isLine(e)) {
            const int tag = cad.cadEntityTag(e);
            if (tag != 0) {
                if (std::find(order.begin(), order.end(), tag) == order.end())
                    order.push_back(tag);
                lengths[tag] += view.length(e);
            }
        }
        previous = e;
    }
    for (int tag : order)
        out.circuit.segmentUnits.push_back(lengths[tag]);
    // One segment more than junction boxes: the last runs into the board.
    out.circuit.segmentUnits.resize(out.circuit.branchPowers.size() + 1, 0);
    cad.cadUnselectAll();
    return out;
}

}  // namespace dvp
