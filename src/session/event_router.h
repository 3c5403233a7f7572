// Routing of the engine events of the drawing view: the main window's own handling (status
// bar, caption, pending point actions, releasing the tools, the Delete guard for feed
// symbols, the P-R key sequence) and the hand-over of each event to the active tool and to the
// listeners that later work registers (placing, lines, mirror repair, ...).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/events.h"
#include "engine/interaction.h"
#include "model/program_state.h"

namespace dvp {

// What the router needs of the window around the view.
class RouterHost {
public:
    virtual ~RouterHost() = default;
    virtual void refreshCaption() = 0;
    virtual void showCaption(const std::string& text) = 0;
    // Mouse position in drawing units for Text1/Text2; Text3 is cleared.
    virtual void showCoordinates(Point world) = 0;
    virtual void releaseTools() = 0;
    // Re-reads the four mode states from the engine into the status labels.
    virtual void syncModeLabels() = 0;
    virtual void setToolFramesEnabled(bool enabled) = 0;
    virtual void setCrosshair(bool on) = 0;
    virtual bool crosshair() const = 0;
    // Brings the tool windows `Layer` and `kapak` to the front when they are shown.
    virtual void raiseToolWindows() = 0;
    virtual void repaintView() = 0;
    virtual void selectionChanged() = 0;
    // The name of the tool toggle that is down, empty when none.
    virtual std::string activeTool() const = 0;
};

// When a pending point action takes its point.
enum class PointActionTrigger { MouseDown, CommandPoint };

class EventRouter : public EventSink {
public:
    EventRouter(Cad& cad, ProgramState& state, Interaction& ui, RouterHost& host);

    // A tool receives the events while its toggle is down.
    void registerTool(const std::string& toggleName, EventSink* tool);
    void unregisterTool(const std::string& toggleName);
    // A listener receives every event, after the window's own handling.
    void addListener(EventSink* listener);
    void removeListener(EventSink* listener);

    // The action run by the next point of its trigger while `code` is pending.
    void registerPointAction(const std::string& code, PointActionTrigger trigger,
                             std::function<void(Point)> action);
    bool hasPointAction(const std::string& code) const { return m_actions.count(code) > 0; }
    bool hasPointAction(const std::string& code, PointActionTrigger trigger) const {
        auto it = m_actions.find(code);
        return it != m_actions.end() && it->second.trigger == trigger;
    }
    // Sets the pending point action, tells the user what to click and cancels the engine
    // command; an action taken by the command-point event then starts the line command,
    // whose first point is the one picked.
    void requestPointAction(const std::string& code, const std::string& message);

    void onEngineEvent(const EngineEvent& e) override;

    // Whether the last mouse press or key was taken by the window (a pending point action ran,
    // Delete was refused); the engine command is then cancelled, which keeps the engine from
    // acting on it.
    bool consumed() const { return m_consumed; }
    // Set by the selection-changed event; the paste command's state reads and clears it.
    bool selectionChangedFlag() const { return m_selectionChangedFlag; }
    void clearSelectionChangedFlag() { m_selectionChangedFlag = false; }

private:
    void mouseMove(const EngineEvent& e);
    void mouseDown(const EngineEvent& e);
    void mouseUp(const EngineEvent& e);
    void keyDown(const EngineEvent& e);
    void commandPoint(const EngineEvent& e);
    void entityPicked(const EngineEvent& e);
    bool runPendingAction(PointActionTrigger trigger, Point p);
    void forward(const EngineEvent& e);

    Cad& m_cad;
    ProgramState& m_state;
    Interaction& m_ui;
    RouterHost& m_host;
    std::map<std::string, EventSink*> m_tools;
    std::vector<EventSink*> m_listeners;
    struct Action {
        PointActionTrigger trigger;
        std::function<void(Point)> run;
    };
    std::map<std::string, Action> m_actions;
    Point m_lastCommandPoint;
    int m_previousKey = 0;
    bool m_consumed = false;
    bool m_selectionChangedFlag = false;
};

} // namespace dvp
