// The pen step: one left press of the electrical pen with one entity selected (the chain
// end). `planPenStep` works out what the press does from the chain end, the entity under the
// cursor and the neighbourhood cache without changing anything; `applyPenStep` draws it as
// one undo step.
#pragma once

#include <functional>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "model/nearby_geometry.h"
#include "model/program_state.h"
#include "symbols/pen_plan.h"

namespace dvp {

struct PenInput {
    Point press;       // G
    EntityId chainEnd; // A, the single selected entity
    EntityId picked;   // T, the entity under the cursor
    bool shift = false;
    bool polar = false; // polar tracking on
};

PenPlan planPenStep(const Cad& cad, const NearbyGeometry& cache, const PenInput& in);

// The route copy run when a guide line runs along the picked installation line: (picked
// line, guide line, press point).
using RouteCopy = std::function<void(EntityId, EntityId, Point)>;

struct PenOutcome {
    bool changed = false;    // the drawing changed (one undo step)
    bool switchTool = false; // the switch tool is to become the active one
};

// Draws the plan in one transaction, converts the guide lines, and leaves
// `state.penChainEnd` selected (nothing selected when the chain ended). A conversion that
// follows too many lines is reported and the whole press undone.
PenOutcome applyPenStep(Cad& cad, ProgramState& state, Interaction& ui, const PenInput& in,
                        const PenPlan& plan, const RouteCopy& routeCopy);

} // namespace dvp
