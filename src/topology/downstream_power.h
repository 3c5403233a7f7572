// Socket power downstream of a point (`ucgucu`, `buatgucu`): walking away from the board
// from a line's far end or through a feed symbol, adding the power of every socket met into
// the trace state's power at a point. Lines on the trace's path list are never entered, so
// the walk does not turn back towards the board.
#pragma once

#include <string>

#include "engine/cad.h"
#include "topology/trace_state.h"

namespace dvp {

// `ucgucu`: from the far end of `line` (reached at `arrival`).
void ucgucu(Cad& cad, TraceState& state, EntityId line, Point arrival, int point);
// `buatgucu`: around a feed symbol (the terminal box by its outline), `arrivedOn` excluded
// when given. Feed symbols found there are not followed.
void buatgucu(Cad& cad, TraceState& state, EntityId feed, EntityId arrivedOn, int point);

} // namespace dvp
