// The electrical symbols' toolbar tools registered with the session: the placing tools
// (`priz`, `Pano`, `Aplik`, `Anahtar`, `zayif`, `buat`), `sec`, `oztasi` and `ittir`, the
// quick picker on each button's right press, the text-to-feed case of `buat`, and the
// corrections made when a symbol is added.
#include <memory>

#include "session/session.h"
#include "symbols/placing_tools.h"
#include "symbols/symbol_catalogue.h"
#include "symbols/symbol_placer.h"
#include "topology/feed_tools.h"

namespace dvp {

namespace {

// The program-state value holding a tool's current symbol.
std::string* currentNameOf(ProgramState& st, const std::string& tool) {
    if (tool == "priz")
        return &st.currentSocketName;
    if (tool == "Pano")
        return &st.currentPanelName;
    if (tool == "lamba")
        return &st.currentLuminaireName;
    if (tool == "Aplik")
        return &st.currentWallLuminaireName;
    if (tool == "buat")
        return &st.currentFeedName;
    if (tool == "Anahtar")
        return &st.currentSwitchName;
    if (tool == "zayif")
        return &st.currentWeakCurrentName;
    if (tool == "ittir")
        return &st.currentPushDirection;
    return nullptr;
}

} // namespace

void Session::installSymbols() {
    SymbolToolHooks hooks;
    hooks.edit = [this](EntityId e) { editSymbol(e); };
    hooks.outline = [this](const Primitives& p) { setToolOutline(p); };
    hooks.information = [this](const std::string& text) { m_view->showInformation(text); };
    hooks.pickerShown = [this] { return openForm("secim") != nullptr; };

    auto placer = std::make_shared<SymbolPlacer>(m_cad, m_ui, m_state);
    m_ownedTools.push_back(placer);

    // The quick picker of a tool: its list, the current symbol preselected; choosing an entry
    // makes it current and presses the button (the wall luminaire's entry presses none).
    auto picker = [this](const std::string& tool) {
        std::string* current = currentNameOf(m_state, tool);
        if (!current)
            return;
        std::vector<std::string> items;
        std::string caption;
        if (tool == "ittir") {
            items = pushDirections();
            caption = "İtme Yönleri";
        } else {
            QuickPicker qp;
            if (!quickPickerOf(tool, qp))
                return;
            items = catalogueNames(m_cad, qp.list);
            caption = qp.caption;
        }
        if (tool == "Aplik")
            setToolDown("Aplik", false);
        showPickList(caption, std::move(items), *current, [this, tool](const std::string& chosen) {
            if (std::string* value = currentNameOf(m_state, tool))
                *value = chosen;
            if (tool == "Aplik" || !hasTool(tool) || isToolDown(tool))
                return;
            toolbar(tool, button::Left);
        });
    };

    for (const char* name : {"priz", "Pano", "Aplik", "Anahtar", "zayif", "buat"}) {
        auto tool = std::make_shared<PlacingTool>(name, m_cad, m_state, *placer, hooks);
        m_ownedTools.push_back(tool);
        SessionTool t{.name = name,
                      .events = tool.get(),
                      .press = [tool] { tool->switchedOn(); },
                      .rightPress = [picker, n = std::string(name)] { picker(n); },
                      .release = [tool] { tool->switchedOff(); }};
        if (std::string_view(name) == "buat") {
            // With exactly two entities selected the button attaches the text (the first) to
            // the feed symbol (the second) and does not stay down.
            t.press = [this, tool] {
                if (m_cad.cadSelectedCount() == 2) {
                    attachTextToFeed(m_cad, m_ui);
                    setToolDown("buat", false);
                    m_view->repaint();
                    return;
                }
                tool->switchedOn();
            };
        }
        addTool(std::move(t));
    }

    auto select = std::make_shared<SelectTool>(m_cad, hooks);
    m_ownedTools.push_back(select);
    addTool({.name = "sec",
             .events = select.get(),
             .press = [select] { select->switchedOn(); },
             .release = [select] { select->switchedOff(); }});

    auto move =
        std::make_shared<SpecialMoveTool>(m_cad, m_scratch, *m_clipboard, m_state, *placer, hooks);
    m_ownedTools.push_back(move);
    addTool({.name = "oztasi",
             .events = move.get(),
             .press = [move] { move->switchedOn(); },
             .release = [move] { move->switchedOff(); }});

    auto push = std::make_shared<PushTool>(m_cad, m_state);
    m_ownedTools.push_back(push);
    addTool({.name = "ittir", .events = push.get(), .rightPress = [picker] { picker("ittir"); }});

    // `lamba` comes with the automatic layout; its picker is here already.
    if (!hasTool("lamba"))
        addTool({.name = "lamba", .rightPress = [picker] { picker("lamba"); }});

    auto corrections = std::make_shared<SymbolCorrections>(m_cad, [this] { return m_down; });
    m_ownedTools.push_back(corrections);
    m_router->addListener(corrections.get());
}

} // namespace dvp
