// Reading the critical circuit from the drawing (see voltage_drop_path.h).
#include "calc/voltage_drop_path.h"

#include <algorithm>

#include "calc/voltage_drop_command.h"
#include "engine/numbers.h"
#include "schedule/count_numbering.h"
#include "topology/board_walk.h"
#include "topology/circuit_number.h"
#include "topology/downstream_power.h"
#include "topology/trace_state.h"
#include "topology/trace_view.h"

namespace dvp {

std::optional<CriticalPath> collectCriticalPath(Cad& cad, Interaction& ui, EntityId socket,
                                                LabelIndex& labels,
                                                const CircuitEntryCounter& entries,
                                                int knownNumber) {
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    CriticalPath out;
    const Point at = cad.cadInsertPoint(socket);
    const auto power = view.firstAttribute(socket);
    out.circuit.socketPower =
        static_cast<int64_t>(roundHalfEven(parseLeadingNumber(power.value_or(""))));

    // What touches the socket: a line to trace, or a junction box sitting on it (which the
    // circuit-number lookup refuses with its message).
    std::vector<EntityId> touching;
    int lines = 0;
    for (EntityId e : view.select(std::vector<Point>{{at.x - 0.2, at.y - 0.2},
                                                     {at.x + 0.2, at.y - 0.2},
                                                     {at.x + 0.2, at.y + 0.2},
                                                     {at.x - 0.2, at.y + 0.2},
                                                     {at.x - 0.2, at.y - 0.2}},
                                  {socket}))
        if (view.isLine(e) || view.isBlock(e)) {
            touching.push_back(e);
            lines += view.isLine(e);
        }
    // A socket with a line going on beyond it is not the end of its circuit: the drop would
    // leave out the sockets beyond it.
    if (lines > 1) {
        ui.message(kPickLineNotSocketMessage);
        cad.cadCancelCommand();
        cad.cadUnselectAll();
        return std::nullopt;
    }
    EntityId line;
    for (EntityId e : touching) {
        if (knownNumber > 0) {
            if (view.isLine(e)) {
                line = e;
                out.circuitNumber = knownNumber;
            }
            continue;
        }
        const CircuitNumberOutcome number =
            LinyeNoBul(cad, e, ui, entries ? entries : countListEntryCounter(&labels));
        if (number.number == 0)
            return std::nullopt;
        if (view.isLine(e)) {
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

    // Walk the chain from the socket. A node is each junction box met (with the power the
    // trace finds branching off there) and each further socket wired in line at a joint of
    // two path lines (with its own power and what branches off at it), so the power each
    // segment carries includes every load beyond it. The lines between two nodes make a
    // segment.
    double segment = 0;
    Point arrival = at;
    const size_t count = state.pathList.size();
    for (size_t i = 0; i < count; ++i) {
        const EntityId e{state.pathList[i]};
        if (view.isFeed(e)) {
            out.circuit.segmentUnits.push_back(segment);
            segment = 0;
            const int k = static_cast<int>(out.circuit.branchPowers.size()) + 1;
            buatgucu(cad, state, e, i ? EntityId{state.pathList[i - 1]} : EntityId{}, k);
            out.circuit.branchPowers.push_back(state.powerAt(k));
            arrival = view.insertPoint(e);
            continue;
        }
        if (!view.isLine(e)) {
            // A multi-line symbol: the lines on both sides belong to one segment.
            arrival = view.insertPoint(e);
            continue;
        }
        segment += view.length(e);
        const auto far = farEnd(view.firstVertex(e), view.lastVertex(e), arrival);
        if (!far)
            break;
        arrival = *far;
        const bool nextIsLine = i + 1 < count && view.isLine(EntityId{state.pathList[i + 1]});
        if (!nextIsLine)
            continue;
        int64_t inLine = 0;
        bool socketHere = false;
        const int k = static_cast<int>(out.circuit.branchPowers.size()) + 1;
        for (EntityId x : view.probe(*far, 0.2, {e})) {
            if (x == socket)
                continue;
            if (view.isBlock(x) && view.nameEndsWith(x, "Priz")) {
                socketHere = true;
                inLine += static_cast<int64_t>(
                    roundHalfEven(parseLeadingNumber(view.firstAttribute(x).value_or(""))));
            }
        }
        if (!socketHere)
            continue;
        // Lines leaving the socket other than the path carry loads beyond it as well.
        for (EntityId x : view.probe(*far, 0.2, {e}))
            if (view.isLine(x) && std::find(state.pathList.begin(), state.pathList.end(),
                                            x.value) == state.pathList.end())
                ucgucu(cad, state, x, *far, k);
        out.circuit.segmentUnits.push_back(segment);
        segment = 0;
        out.circuit.branchPowers.push_back(inLine + state.powerAt(k));
    }
    out.circuit.segmentUnits.push_back(segment);
    cad.cadUnselectAll();
    return out;
}

} // namespace dvp
