// Multi-line symbols: where one drawn line carries several circuits and fans out into them.
// The lines leaving a symbol are the installation lines its exit line (shifted outwards)
// crosses, in the engine's order; counting, numbering and schedules all use that order.
#pragma once

#include <optional>
#include <vector>

#include "topology/trace_view.h"

namespace dvp {

// The fence that finds a multi-line symbol's circuits: the first straight line of its block
// whose midpoint lies at distance 3 (rounded) from the insertion point, carried into the
// drawing, moved 2 units further away from the insertion point and lengthened by 1 unit at
// each end. Nothing when the block has no such line.
std::optional<Segment> multiLineExitFence(const TraceView& view, EntityId symbol);

// The installation lines the exit fence crosses, in the engine's order.
std::vector<EntityId> multiLineBranches(const TraceView& view, EntityId symbol);

// `cokluhatdallari`: the lines leaving the multi-line symbol that stands at vertex 0 of
// `line` (insertion point within 2.4 of it, layer not locked, name beginning "cokluhat",
// compared exactly); empty when there is none or when more than one other entity touches
// that vertex. Run it on an installation view so that numbering and counting agree.
std::vector<EntityId> cokluhatdallari(const TraceView& view, EntityId line);

// `cokluhatsirasi`: the 1-based position of `line` among the lines leaving the multi-line
// symbol at its last vertex; 0 when there is no symbol there or the line is not among them.
int cokluhatsirasi(const TraceView& view, EntityId line);

// The multi-line symbol at the last vertex of `line` (the same rule as `cokluhatsirasi`),
// or 0.
EntityId multiLineSymbolAtEnd(const TraceView& view, EntityId line);

} // namespace dvp
