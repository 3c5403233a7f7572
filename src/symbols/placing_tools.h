// The toolbar tools of the electrical symbols as state machines driven by the engine's
// events: the placing tools (`priz`, `Pano`, `Aplik`, `Anahtar`, `zayif`, `buat`), the
// special selection `sec` (hover information, grips), the special move `oztasi` (drag and
// re-snap to the wall) and the push `ittir`; and the corrections made when a symbol is
// added while a placing tool is down.
#pragma once

#include <functional>
#include <string>

#include "engine/cad.h"
#include "engine/events.h"
#include "engine/shape.h"
#include "engine/transfer.h"
#include "model/program_state.h"
#include "symbols/symbol_placer.h"

namespace dvp {

// What the tools ask of the window around them.
struct SymbolToolHooks {
    // A double-click on an entity with the tool down: edit it (the selections dialog).
    std::function<void(EntityId)> edit;
    // The outline the next paint shows over the drawing (empty: none).
    std::function<void(const Primitives&)> outline;
    // The status box `Text3` (hover information of `sec`).
    std::function<void(const std::string&)> information;
    // Whether the quick picker is shown: no preview is drawn meanwhile.
    std::function<bool()> pickerShown;
};

// One placing tool toggle; `name` is the toggle's (`priz`, `Pano`, `Aplik`, `Anahtar`,
// `zayif`, `buat`).
class PlacingTool : public EventSink {
public:
    PlacingTool(std::string name, Cad& cad, ProgramState& state, SymbolPlacer& placer,
                SymbolToolHooks hooks);
    void onEngineEvent(const EngineEvent& e) override;
    // Switching the toggle on and off (the steps each tool takes).
    void switchedOn();
    void switchedOff();
    const std::string& name() const { return m_name; }

private:
    void press(const EngineEvent& e);
    void release(const EngineEvent& e);
    void preview(const EngineEvent& e);

    std::string m_name;
    Cad& m_cad;
    ProgramState& m_state;
    SymbolPlacer& m_placer;
    SymbolToolHooks m_hooks;
};

// `sec`: hover information and grips by the attribute's visibility; double-click editing.
class SelectTool : public EventSink {
public:
    SelectTool(Cad& cad, SymbolToolHooks hooks);
    void onEngineEvent(const EngineEvent& e) override;
    void switchedOn();
    void switchedOff();
    // The information shown for the entity: the first attribute's value, or for a circuit-send
    // feed the text of its feed record.
    std::string informationOf(EntityId e) const;

private:
    Cad& m_cad;
    SymbolToolHooks m_hooks;
};

// `ittir`: a release over a socket, wall luminaire or board moves it 5 units in the push
// direction.
class PushTool : public EventSink {
public:
    PushTool(Cad& cad, ProgramState& state);
    void onEngineEvent(const EngineEvent& e) override;
    // Pushes one reference; false when it is not of a pushable kind.
    bool push(EntityId ref);

private:
    Cad& m_cad;
    ProgramState& m_state;
};

// `oztasi`: a press on a symbol selects it and drags it; on release it is moved and snapped
// to the wall again (boards 10 off the wall turned n − 90°, sockets and wall luminaires 5 off
// facing the room). Other symbols stay where the move put them.
class SpecialMoveTool : public EventSink {
public:
    SpecialMoveTool(Cad& cad, Cad& scratch, Clipboard& clipboard, ProgramState& state,
                    SymbolPlacer& placer, SymbolToolHooks hooks);
    void onEngineEvent(const EngineEvent& e) override;
    void switchedOn();
    void switchedOff();
    // Snaps a moved reference to the wall around its insertion point; false when it is not of
    // a kind that snaps or no wall was found.
    bool resnap(EntityId ref);

private:
    Cad& m_cad;
    Cad& m_scratch;
    Clipboard& m_clipboard;
    ProgramState& m_state;
    SymbolPlacer& m_placer;
    SymbolToolHooks m_hooks;
    EntityId m_dragged;
    Point m_from;
};

// The corrections when the engine reports a new block reference: switches and weak-current
// symbols rounded and snapped to 45°, the bell transformer turned about and moved onto its
// connection, the plain switch moved 2.4 for the pen, and the layer's look for symbols added
// by the placing tools (not by the junction-box tool).
class SymbolCorrections : public EventSink {
public:
    SymbolCorrections(Cad& cad, std::function<std::string()> activeTool);
    void onEngineEvent(const EngineEvent& e) override;

private:
    Cad& m_cad;
    std::function<std::string()> m_activeTool;
};

} // namespace dvp
