// Leading a guide line into what feeds it: a free output of a board (or a box treated as
// one), a free terminal of a terminal box, and the connection of a bell transformer. Each
// works out the lines from the guide's start, nested so that the routes of different outputs
// never cross.
#pragma once

#include "engine/cad.h"
#include "symbols/pen_plan.h"
#include "symbols/pen_symbols.h"

namespace dvp {

inline constexpr const char* kBoardFullMessage =
    "Pano dolu. Panonun linye sayısını arttırınız.Unutulmuş priz hattını çekme adlı video "
    "yardıma bakabilirsiniz.";
inline constexpr const char* kTerminalsFullMessage =
    "Klemens dolu.Diğer taraf boş ise o taraftan deneyin.";

// The board has 10·sx outputs along its edge, filled from the end nearer to the guide's
// start; the first whose probe 17 units off the axis finds nothing is taken.
PenPlan planBoardLead(const Cad& cad, const PenItem& guide, const PenItem& board);
// Four terminals on the normal of the chosen end, six along the row 20 units off the axis.
PenPlan planTerminalLead(const Cad& cad, const PenItem& guide, const PenItem& box);
// The line jogs 10 units back from the transformer's axis and runs parallel to it to the
// connection point.
PenPlan planBellLead(const PenItem& guide, const PenItem& transformer);

} // namespace dvp
