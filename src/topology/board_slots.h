// The circuit slots of a board: its circuits leave through the edge parallel to its axis,
// 12 to 13 units (times the y scale) off the axis on the +90° side, 50·sx long and centred on
// the insertion point, in slots of 5 units numbered from the +θ end. The circuits of a
// board, in the order the count lists them and the circuit-number tool numbers them.
#pragma once

#include <vector>

#include "topology/trace_view.h"

namespace dvp {

struct BoardEdge {
    Point p1;      // the +θ end of the counting line, 13·sy off the axis
    Point p2;      // its −θ end
    int slots = 0; // 50·sx / 5
};

BoardEdge boardEdge(const TraceView& view, EntityId board);

// The slot (1 … slots) a line at the board occupies: by its last vertex, or by vertex 0 when
// the last vertex is outside the slots; 0 when both are outside.
int slotOf(const TraceView& view, const BoardEdge& edge, EntityId line);

struct BoardCircuit {
    EntityId line;      // the circuit's line: the board line, or a line of its bundle
    EntityId boardLine; // the line in the slot
    int slot = 0;
    int branch = 0; // 1-based position in the bundle; 0 for a line that is one circuit
};

struct BoardCircuits {
    // A line on a circuit layer crossing the edge whose ends both lie outside the slots.
    EntityId foreignLine;
    std::vector<EntityId> boardLines;   // occupied slots in slot order
    std::vector<int> slots;             // their slot numbers
    std::vector<BoardCircuit> circuits; // bundles split into their lines
};

// Steps of the count: the lines on "elkisikhat", "elkprizhat" or a riser layer crossing the
// counting line (the board excluded), put in their slots (a later line in an occupied slot
// replaces the earlier one), and each multi-line bundle replaced by its lines. Run it on an
// installation view.
BoardCircuits boardCircuits(const TraceView& view, EntityId board);

} // namespace dvp
