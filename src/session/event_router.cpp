// Engine event routing of the main window.
#include "session/event_router.h"

#include <algorithm>
#include <exception>

#include "engine/commands/command_names.h"
#include "engine/text_case.h"
#include "model/table_writer.h"
#include "topology/feed_tools.h"

namespace dvp {

namespace {
// Virtual-key codes of the two letters whose sequence types Enter.
constexpr int kKeyP = 'P';
constexpr int kKeyR = 'R';
} // namespace

EventRouter::EventRouter(Cad& cad, ProgramState& state, Interaction& ui, RouterHost& host)
    : m_cad(cad), m_state(state), m_ui(ui), m_host(host) {}

void EventRouter::registerTool(const std::string& toggleName, EventSink* tool) {
    m_tools[toggleName] = tool;
}

void EventRouter::unregisterTool(const std::string& toggleName) {
    m_tools.erase(toggleName);
}

void EventRouter::addListener(EventSink* listener) {
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void EventRouter::removeListener(EventSink* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
}

void EventRouter::registerPointAction(const std::string& code, PointActionTrigger trigger,
                                      std::function<void(Point)> action) {
    m_actions[code] = {trigger, std::move(action)};
}

void EventRouter::requestPointAction(const std::string& code, const std::string& message) {
    m_state.pendingPointAction = code;
    m_ui.message(message);
    m_cad.cadCancelCommand();
    auto it = m_actions.find(code);
    if (it != m_actions.end() && it->second.trigger == PointActionTrigger::CommandPoint)
        m_cad.cadRunCommand(cmd::Line);
}

void EventRouter::onEngineEvent(const EngineEvent& e) {
    switch (e.type) {
    case EventType::DrawingProgress:
        if (e.state == 0)
            m_host.showCaption("Çiziliyor: 0%");
        else if (e.state == 1)
            m_host.showCaption("Çiziliyor: " + std::to_string(e.percent) + "%");
        else
            m_host.refreshCaption();
        break;
    case EventType::FileProgress: {
        const std::string what = e.saving ? "Kaydediliyor: " : "Yükleniyor: ";
        if (e.state == 0) {
            m_host.showCaption(what + "0%");
        } else if (e.state == 1) {
            // Only files big enough to report on the way get a progress bar as well.
            const std::string text = what + std::to_string(e.percent) + "%";
            m_host.showCaption(text);
            m_ui.progress(text, e.percent);
        } else {
            // A negative percent: the operation ended, the bar goes.
            m_ui.progress({}, -1);
            m_host.refreshCaption();
        }
        break;
    }
    case EventType::MouseMove:
        mouseMove(e);
        return;
    case EventType::MouseDown:
        mouseDown(e);
        return;
    case EventType::MouseUp:
        mouseUp(e);
        return;
    case EventType::KeyDown:
        keyDown(e);
        return;
    case EventType::CommandStart:
        m_host.setToolFramesEnabled(false);
        if (equalsIgnoreCase(e.command, cmd::Trim) || equalsIgnoreCase(e.command, cmd::Extend))
            m_host.setCrosshair(true);
        break;
    case EventType::CommandPoint:
        commandPoint(e);
        return;
    case EventType::CommandEnd:
        m_host.setToolFramesEnabled(true);
        break;
    case EventType::EntityPicked:
        entityPicked(e);
        break;
    case EventType::EntityEdit:
        m_state.editedEntity = e.entity;
        break;
    case EventType::ScheduleAction:
        if (m_state.pendingPointAction == "11")
            runPendingAction(PointActionTrigger::CommandPoint, m_lastCommandPoint);
        break;
    case EventType::SelectionChanged:
        m_selectionChangedFlag = true;
        // The engine reports the picked entity before the click selects it; a feed symbol that
        // has become the only selected entity is taken here.
        noteOnlySelectedFeed(m_cad, m_state);
        m_host.selectionChanged();
        break;
    case EventType::Repaint:
        m_host.repaintView();
        break;
    case EventType::DoubleClick:
    case EventType::EntityAdded:
        break;
    }
    forward(e);
}

void EventRouter::mouseMove(const EngineEvent& e) {
    if (e.button == button::Middle)
        return;
    m_host.showCoordinates(e.world);
    m_host.raiseToolWindows();
    forward(e);
}

void EventRouter::mouseDown(const EngineEvent& e) {
    m_consumed = false;
    if (e.button == button::Middle)
        return;
    if ((e.button == button::Left || e.button == button::Right) &&
        runPendingAction(PointActionTrigger::MouseDown, e.world)) {
        m_consumed = true;
        m_host.refreshCaption();
        return;
    }
    if (e.button == button::Left)
        m_state.pickedEntity = m_cad.cadPickedEntity();
    else
        m_host.releaseTools();
    forward(e);
    m_host.refreshCaption();
}

void EventRouter::mouseUp(const EngineEvent& e) {
    if (e.button == button::Middle)
        return;
    m_host.syncModeLabels();
    m_host.refreshCaption();
    forward(e);
}

void EventRouter::keyDown(const EngineEvent& e) {
    m_consumed = false;
    const int previous = m_previousKey;
    m_previousKey = e.key;
    // F3, F7, F8, F9 and F11 are the engine's own toggles; the window re-reads the modes after
    // the engine took the key.
    switch (e.key) {
    case key::Delete:
        // Several entities with a feed symbol among them: refused with a message.
        m_consumed = refuseFeedDeletion(m_cad, m_ui);
        break;
    case kKeyR:
        if (previous == kKeyP) {
            m_cad.cadSetPrompt(" ");
            m_consumed = true;
        }
        break;
    default:
        break;
    }
    forward(e);
}

void EventRouter::commandPoint(const EngineEvent& e) {
    m_lastCommandPoint = e.world;
    auto it = m_actions.find(m_state.pendingPointAction);
    if (it != m_actions.end() && it->second.trigger == PointActionTrigger::CommandPoint) {
        // Enter ends the line command that took the point.
        m_cad.cadSetPrompt(" ");
        runPendingAction(PointActionTrigger::CommandPoint, e.world);
    }
    forward(e);
}

void EventRouter::entityPicked(const EngineEvent& e) {
    notePickedFeed(m_cad, m_state, e.entity);
}

bool EventRouter::runPendingAction(PointActionTrigger trigger, Point p) {
    auto it = m_actions.find(m_state.pendingPointAction);
    if (it == m_actions.end() || it->second.trigger != trigger)
        return false;
    const auto action = it->second.run;
    // The code is cleared whatever the action does; errors inside it are not shown.
    m_state.pendingPointAction.clear();
    // The table origin holds the point in whole units before the action runs; a point whose
    // coordinates do not fit is refused with a message, and nothing is drawn from it.
    if (!setTableOrigin(m_state.tableOrigin, p, m_ui))
        return true;
    try {
        action(p);
    } catch (const std::exception&) {
    }
    return true;
}

void EventRouter::forward(const EngineEvent& e) {
    // Errors raised inside the tools' event handlers are swallowed, as the engine did.
    const std::string active = m_host.activeTool();
    if (!active.empty()) {
        auto it = m_tools.find(active);
        if (it != m_tools.end() && it->second) {
            try {
                it->second->onEngineEvent(e);
            } catch (const std::exception&) {
            }
        }
    }
    const auto listeners = m_listeners; // a listener may remove itself
    for (EventSink* l : listeners) {
        try {
            l->onEngineEvent(e);
        } catch (const std::exception&) {
        }
    }
}

} // namespace dvp
