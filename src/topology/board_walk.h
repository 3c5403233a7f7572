// The walks from a line towards its board. The board-ward walk (`ucundangit`, through feed
// symbols `buattangit` and multi-line symbols `cokluhattangit`) goes through every branch it
// meets, numbering branches and junctions, summing each branch's length and stamping every
// line it passes with its branch number (the line's integer tag). The light walk
// (`yolbuluc`, `yolbulbuat`) only looks for the board and the chain of elements to it.
// Both run on the whole drawing with the main window's name comparison, keep their own
// stack, enter no element twice, and end with the engine's selection cleared.
#pragma once

#include <string>

#include "engine/cad.h"
#include "topology/trace_state.h"

namespace dvp {

// Where a walk leaves a line it reached at `arrival`: the end farther from it; nothing when
// both ends are equally far.
std::optional<Point> farEnd(Point v0, Point last, Point arrival);

// `ucundangit`: walks from the far end of `line` (reached at `arrival`); `path` ends with
// the line's handle. A new branch is opened first when `newBranch` is set.
void ucundangit(Cad& cad, TraceState& state, EntityId line, Point arrival, int junction,
                bool newBranch, const std::string& path);
// `buattangit`: continues through a feed symbol reached from `arrivedOn`.
void buattangit(Cad& cad, TraceState& state, EntityId feed, EntityId arrivedOn, int branch,
                bool newJunction, const std::string& path);
// `cokluhattangit`: continues through a multi-line symbol; opens no junction.
void cokluhattangit(Cad& cad, TraceState& state, EntityId symbol, EntityId arrivedOn, int branch,
                    bool newJunction, const std::string& path);

// `yolbuluc`: the light walk from the far end of `line`; stops at the first board.
void yolbuluc(Cad& cad, TraceState& state, EntityId line, Point arrival, const std::string& path);
// `yolbulbuat`: the light walk through a feed symbol reached from `from`.
void yolbulbuat(Cad& cad, TraceState& state, EntityId feed, EntityId from, const std::string& path);

} // namespace dvp
