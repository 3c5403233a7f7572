// The electrical pen `kalem` as a toolbar tool driven by the engine's events: a left press
// with one entity selected runs the pen step, a release deselects what is not electrical, a
// mouse move shows the press's lines in green, and a straight line added while the pen is
// down that ends on a luminaire goes to the light layer.
#pragma once

#include <functional>

#include "engine/cad.h"
#include "engine/events.h"
#include "engine/interaction.h"
#include "engine/shape.h"
#include "model/program_state.h"
#include "symbols/pen_step.h"

namespace dvp {

inline constexpr const char* kPenPolylineMessage =
    "Lütfen seçtiginiz hat parçasını silip yeniden çiziniz.";

// The preview of one press: the lines (green, 2 pixels) and the symbol outlines (3 pixels).
struct PenPreview {
    Primitives lines;
    Primitives symbols;
    bool empty() const { return lines.empty() && symbols.empty(); }
};

struct PenHooks {
    // The preview over the drawing changed (empty: none).
    std::function<void(const PenPreview&)> preview;
    RouteCopy routeCopy;
    // The press belongs to the pen: the engine does not pick with it.
    std::function<void()> takePress;
    // Shift ended the chain in a junction box: the switch tool becomes the active one.
    std::function<void()> switchTool;
};

class PenTool : public EventSink {
public:
    PenTool(Cad& cad, ProgramState& state, Interaction& ui, PenHooks hooks);
    void onEngineEvent(const EngineEvent& e) override;
    void switchedOn();
    void switchedOff();

    // The pen step for a press at g with `picked` under the cursor (the selection holds the
    // chain end).
    PenOutcome press(Point g, EntityId picked, bool shift);
    // What a press at g would draw.
    PenPreview previewAt(Point g, EntityId picked, bool shift);

private:
    void release();
    void move(const EngineEvent& e);
    void lineAdded(EntityId line);
    Primitives outlineOfBox(Point at, double rotation) const;

    Cad& m_cad;
    ProgramState& m_state;
    Interaction& m_ui;
    PenHooks m_hooks;
};

} // namespace dvp
