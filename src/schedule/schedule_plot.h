// The load schedule drawn as a ruled table: the header of either variant, the rows and the
// totals row with the board's demand, the frame with the board label, and under a main
// board's schedule the summary of the building.
#pragma once

#include "schedule/schedule_table.h"
#include "schedule/table_plot.h"

namespace dvp {

// The header (two rows of 20 under the origin), with the title "YÜKLEME CETVELİ" above it
// when placed by its own command. On layer "0".
void plotScheduleHeader(TablePlot& plot, int variant, bool withTitle);

// The whole schedule of one board: a main board's header first (variant 1, the origin moved
// down by 50 and then by 40), the rows, the totals, the frame and, for a main board of
// variant 1 with a simultaneity factor other than 1, the building summary.
TablePlot plotSchedule(const ScheduleTable& table);

// The rows, totals and frame of `table` from the plot's present origin; returns the y of the
// totals row.
int plotScheduleBody(TablePlot& plot, const ScheduleTable& table);

// The building summary under the totals row at `totalsY` (methods 1 to 3).
void plotBuildingSummary(TablePlot& plot, int totalsY, const ScheduleTable& table);

inline constexpr const char* kScheduleTitle = "YÜKLEME CETVELİ";

} // namespace dvp
