// What the circuit-number tool needs from the count: how many list entries each circuit of a
// board makes (a circuit whose label names several boards is listed once per board), so
// that the number written on a line is the number under which the count lists its circuit.
#pragma once

#include <vector>

#include "engine/cad.h"
#include "topology/circuit_number.h"
#include "topology/label_index.h"

namespace dvp {

// Walks every circuit of the board without showing anything or changing the drawing; a
// circuit whose walk stops makes one entry. `labels`: the drawing's label index when one is
// kept (otherwise one is built for the call).
std::vector<int> countListEntries(Cad& cad, EntityId board, LabelIndex* labels = nullptr);

// The counter the circuit-number tool takes.
inline CircuitEntryCounter countListEntryCounter(LabelIndex* labels = nullptr) {
    return [labels](Cad& cad, EntityId board) { return countListEntries(cad, board, labels); };
}

} // namespace dvp
