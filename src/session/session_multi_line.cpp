// The multi-line tool `teklicokluhat` in the session: its toggle, and the tool listening to
// every event, since the gathering runs on the mouse release after the toggle went up.
#include <memory>

#include "session/session.h"
#include "topology/multi_line_gather.h"

namespace dvp {

void Session::installMultiLine() {
    auto tool = std::make_shared<MultiLineTool>(m_cad, m_ui,
                                                [this] { setToolDown(kMultiLineTool, false); });
    m_ownedTools.push_back(tool);
    addTool({.name = kMultiLineTool,
             .press = [tool] { tool->press(); },
             .release = [tool] { tool->released(); },
             .tip = "Tek Hat Olarak Göster"});
    m_router->addListener(tool.get());
}

} // namespace dvp
