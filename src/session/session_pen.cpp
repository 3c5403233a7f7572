// The electrical pen `kalem` registered with the session: its events, the preview over the
// drawing, the route copy it starts, and the switch tool it hands over to after Shift.
#include <memory>

#include "engine/commands/command_processor.h"
#include "session/session.h"
#include "symbols/pen_tool.h"
#include "topology/route_copy.h"
#include "topology/trace_state.h"

namespace dvp {

void Session::installPen() {
    auto trace = std::make_shared<TraceState>();
    m_ownedTools.push_back(trace);
    PenHooks hooks;
    hooks.preview = [this](const PenPreview& p) {
        if (p.empty() && m_penLines.empty() && m_penSymbols.empty())
            return;
        m_penLines = p.lines;
        m_penSymbols = p.symbols;
        m_view->outlineChanged();
    };
    hooks.routeCopy = [this, trace](EntityId picked, EntityId guide, Point at) {
        yolbul(m_cad, *trace, picked, guide, at, m_state.offsetDistance, m_ui);
    };
    hooks.takePress = [this] { m_processor->takePress(); };
    hooks.switchTool = [this] {
        if (hasTool("Anahtar") && !isToolDown("Anahtar"))
            toolbar("Anahtar", button::Left);
    };
    auto pen = std::make_shared<PenTool>(m_cad, m_state, m_ui, hooks);
    m_ownedTools.push_back(pen);
    addTool({.name = "kalem",
             .events = pen.get(),
             .press = [pen] { pen->switchedOn(); },
             .release = [pen] { pen->switchedOff(); }});
}

} // namespace dvp
