// The tools of the electrical toolbar that exist so far, registered with the session: the
// circuit number (`linyenum`), the cross-section (`kesit`) and the count button `kes`, with the
// count's menu entry `mnusecpanlin` and its list window.
#include <memory>

#include "engine/commands/command_processor.h"
#include "schedule/count_command.h"
#include "schedule/count_numbering.h"
#include "session/session.h"
#include "symbols/forms/mesaj_form.h"
#include "topology/board_entries.h"
#include "topology/number_tool.h"
#include "topology/section_tool.h"

namespace dvp {

void Session::installTools() {
    // The number written is the count's list position of the circuit (bundles included).
    auto number = std::make_shared<CircuitNumberTool>(m_cad, m_ui, countListEntryCounter());
    auto section = std::make_shared<SectionTool>(m_cad, m_ui, m_state);
    m_ownedTools.push_back(number);
    m_ownedTools.push_back(section);
    addTool({.name = "linyenum",
             .events = number.get(),
             .press = [number] { number->press(); },
             .rightPress = [number] { number->switchFrame(); }});
    addTool({.name = "kesit",
             .events = section.get(),
             .press = [section] { section->press(); },
             .rightPress = [section] { section->askLightingText(); }});

    // "Linyeleri Say": counts the first selected entity as a board and shows the list.
    auto count = [this] {
        CountCommandContext ctx;
        ctx.caption = m_state.caption();
        ctx.saveIfModified = [this] { return m_docs.saveDrawing && m_docs.saveDrawing(); };
        const CountResult r = countSelectedBoard(m_cad, m_ui, ctx);
        m_view->repaint();
        if (r.outcome != CountResult::Outcome::Listed)
            return;
        MesajForm list;
        list.showList(r.list);
        showForm(list);
    };
    m_menus.bind("mnusecpanlin", [count](int) { count(); });
    // The button `kes` releases the tools (`yedek`) first.
    addTool({.name = "kes",
             .press =
                 [this, count] {
                     releaseAllTools();
                     count();
                 },
             .pushButton = true});
}

void Session::installPointActions() {}

void Session::installBoardEntries() {
    // `SSCommand18`: the board entries of the selected board; its right button rewrites the
    // circuit-send labels.
    addTool({.name = "SSCommand18",
             .press =
                 [this] {
                     boardEntriesCommand(m_cad, m_ui, m_state);
                     m_view->repaint();
                 },
             .rightPress =
                 [this] {
                     sendLabelRewriteCommand(m_cad, m_ui);
                     m_view->repaint();
                 },
             .pushButton = true});
}

} // namespace dvp
