// What the circuit-number tool needs from the count: how many list entries each circuit of a
// board makes (a circuit whose label names several boards is listed once per board), so
// that the number written on a line is the number under which the count lists its circuit.
#pragma once

#include <vector>

#include "engine/cad.h"
#include "topology/circuit_number.h"

namespace dvp {

// Walks every circuit of the board without showing anything or changing the drawing; a
// circuit whose walk stops makes one entry.
std::vector<int> countListEntries(Cad& cad, EntityId board);

// The counter the circuit-number tool takes.
inline CircuitEntryCounter countListEntryCounter() {
    return countListEntries;
}

}  // namespace dvp
