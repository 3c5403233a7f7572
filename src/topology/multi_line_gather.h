// The multi-line tool `teklicokluhat`: the user draws a line across several parallel
// installation lines; they are cut back to it and a multi-line symbol ("cokluhat1",
// "cokluhat2", ...) is put where they end, so that one drawn line from the symbol to the board
// carries all their circuits. The symbol's block holds two lines: the exit line along the
// cut, whose shifted copy finds the circuits when tracing, and a parallel line 3 units
// towards the supply, whose midpoint is the insertion point.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"

namespace dvp {

inline constexpr const char* kMultiLineTool = "teklicokluhat";
inline constexpr const char* kMultiLinePrompt =
    "Tek hat olarak göstereceğiniz hatları kesen bir çizgi çizin.";

struct MultiLineGathering {
    EntityId symbol; // the multi-line symbol; 0 when the cutter crossed no installation line
    std::string blockName;
    // The gathered lines, cut back to the cutter, in the engine's order.
    std::vector<EntityId> lines;
};

// "cokluhat1", or the first of cokluhat2, cokluhat3 ... that the drawing has no block of.
std::string nextMultiLineBlockName(const Drawing& d);

// The gathering for the cutter drawn from `start` to `end`: every straight line and polyline
// on an installation layer that the cutter crosses is cut back to it (the part beyond the
// cutter, towards the supply, goes); the exit line is drawn from `end` to the cut end nearest
// to `start`, its copy 3 units towards the supply, and both become a new block inserted at
// the copy's midpoint, on the layer of the gathered lines. Runs in the caller's undo step.
MultiLineGathering gatherMultiLine(Cad& cad, Point start, Point end);

// The tool behind the toggle. Switching it on prepares the view, says what to draw and starts
// the engine's line command; the first line drawn while the toggle is down is the cutter and
// releases the toggle, and the next mouse release gathers the lines it crosses as one undo
// step (the cutter itself goes). It listens to every event, since the gathering comes after
// the toggle is up.
class MultiLineTool : public EventSink {
public:
    // `releaseButton` puts the toggle up.
    MultiLineTool(Cad& cad, Interaction& ui, std::function<void()> releaseButton);

    void press();
    // The toggle went up before a cutter was drawn.
    void released() { m_armed = false; }
    EntityId cutterLine() const { return m_cutter; }
    const MultiLineGathering& lastGathering() const { return m_last; }

    void onEngineEvent(const EngineEvent& event) override;

private:
    void gather();

    Cad& m_cad;
    Interaction& m_ui;
    std::function<void()> m_releaseButton;
    bool m_armed = false;
    EntityId m_cutter;
    MultiLineGathering m_last;
};

} // namespace dvp
