// Converting guide lines at a symbol: the lines the pen drew on the guide layer are followed
// back from the symbol they reach to the symbol they start from, and that symbol decides the
// installation layer they move to (socket line, light line, telephone line, ...).
#pragma once

#include "engine/cad.h"
#include "model/program_state.h"

namespace dvp {

inline constexpr const char* kGuideOverflowMessage =
    "Hatalı bir hamle yaptınız. Son yaptığınız çizim geri alınacaktır.Tekrar doğrusunu "
    "deneyiniz.";

// How many lines one conversion may follow before it gives up.
inline constexpr int kGuideFollowLimit = 100;

struct GuideConversion {
    int converted = 0;     // lines moved to an installation layer
    bool overflow = false; // more than kGuideFollowLimit lines were followed
};

// Converts the guide lines touching `symbol` around `p`: only for boards, boxes, sockets,
// luminaires, feeds, switches and weak-current symbols. Sets `state.guideTargetLayer` from
// the deciding symbols and lists the converted lines in `state.convertedLines`. The caller
// reports an overflow and undoes its step.
GuideConversion convertGuideLines(Cad& cad, ProgramState& state, EntityId symbol, Point p);

} // namespace dvp
