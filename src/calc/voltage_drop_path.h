// The critical circuit of the voltage-drop calculation, read from the drawing: the trace from
// the selected socket back to its board, the junction boxes met on the way with the power
// branching off at each, and the lengths of the segments between them.
#pragma once

#include <optional>

#include "calc/voltage_drop.h"
#include "engine/cad.h"
#include "engine/interaction.h"
#include "topology/circuit_number.h"
#include "topology/label_index.h"

namespace dvp {

struct CriticalPath {
    CriticalCircuit circuit;
    EntityId board;        // the critical board the trace reached
    int circuitNumber = 0; // the number the count lists the circuit under
};

// Traces from `socket`. Nothing (after the message that says why, or silently when no
// circuit number is found) when the circuit cannot be followed.
// `labels` serves the circuit-number lookup's walks.
// `entries` counts each board's list entries for the circuit number; by default the count's
// own counter on `labels` (a caller tracing many sockets may pass one that remembers).
// `knownNumber`: the circuit's number when the caller has it from the count (no search).
std::optional<CriticalPath> collectCriticalPath(Cad& cad, Interaction& ui, EntityId socket,
                                                LabelIndex& labels,
                                                const CircuitEntryCounter& entries = {},
                                                int knownNumber = 0);

} // namespace dvp
