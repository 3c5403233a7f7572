// The board detail (`panodetayi`, button `SSCommand19`, pending point action "13"): one row
// per circuit of a board, upwards from the picked lower-left corner, with its breaker, cable,
// fuse, line length, power, consumer count, remark and consumer symbol, and the board itself
// drawn along the rows.
#pragma once

#include "model/data_paths.h"
#include "schedule/schedule_command.h"

namespace dvp {

// The rows of the detail of a counted board whose block is `boardBlock`.
TablePlot plotBoardDetail(const ScheduleBoard& board, const std::string& boardBlock,
                          const ScheduleSettings& settings);

// `SSCommand19`: with a selection, remembers the board and asks for the detail's lower-left
// corner (pending action "13"); without one, the message. True when a point is awaited.
bool ssCommand19(Cad& cad, Interaction& ui, ProgramState& state, const PointRequest& request = {});

// `panodetayi`: counts the board on the drawing (its total is not stored) and draws the
// detail at `origin` as one undo step. The symbols come from the symbol library when the
// drawing does not define them (`paths` not given: only the drawing's own blocks).
bool panodetayi(Cad& cad, Interaction& ui, EntityId board, const TableOrigin& origin,
                const ScheduleSettingsSource& settings, const DataPaths* paths = nullptr);

} // namespace dvp
