// The circuit-number tool (toolbar toggle `linyenum`): the user picks an installation line
// and draws a short leader from it; the number of the line's circuit is written in a circle
// or a square beyond the leader's end. A state machine driven by the engine's events.
#pragma once

#include "engine/cad.h"
#include "engine/events.h"
#include "engine/interaction.h"
#include "topology/circuit_number.h"

namespace dvp {

// The two label frames (the ribbons `linyenum1` and `linyenum2` of the toggle).
enum class NumberFrame { Circle, Square };

class CircuitNumberTool : public EventSink {
public:
    // `entries` tells, per circuit of a board, how many list entries the count makes of it
    // (see count_numbering.h); without it every circuit is one entry.
    CircuitNumberTool(Cad& cad, Interaction& ui, CircuitEntryCounter entries = {});

    // The toggle goes down: grips and object snap off, "elkmetin" and the text style
    // "Elektrik" current, the selection cleared, the engine's line command started.
    void press();
    // The right button on the toggle switches between the circle and the square.
    void switchFrame();
    NumberFrame frame() const { return m_frame; }

    // Mouse release: the entity under the cursor becomes the line to number. Entity added:
    // a leader line was drawn; the number is written at its end.
    void onEvent(const EngineEvent& event);
    void onEngineEvent(const EngineEvent& event) override { onEvent(event); }

    EntityId line() const { return m_line; }
    // The number written by the last leader (0 when none was found).
    int lastNumber() const { return m_lastNumber; }

private:
    void label(EntityId leader);
    void restartLine();

    Cad& m_cad;
    Interaction& m_ui;
    CircuitEntryCounter m_entries;
    NumberFrame m_frame = NumberFrame::Circle;
    EntityId m_line;
    int m_lastNumber = 0;
};

} // namespace dvp
