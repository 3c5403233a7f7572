// The drawing aids in the session: the offset, break and corner toggles of the top frame with
// their menu entries, the mirror repair, the room and floor names, the scale button
// `SSCommand1`, the block buttons and the symbol library entries.
#include <memory>
#include <tuple>

#include "aids/birdseye.h"
#include "aids/drafting.h"
#include "aids/drafting_tools.h"
#include "aids/print_scale.h"
#include "aids/symbol_library_edit.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_processor.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "session/session.h"

namespace dvp {

namespace {
constexpr int kMagnifierSize = 300; // pixels
} // namespace

void Session::installAids() {
    // ---- Offset, break, corner ----
    auto offset = std::make_shared<OffsetTool>(m_cad, m_state, m_ui);
    auto breaker = std::make_shared<BreakTool>(m_cad);
    auto corner = std::make_shared<CornerTool>(m_cad);
    auto mirror = std::make_shared<MirrorRepair>(m_cad);
    m_ownedTools.insert(m_ownedTools.end(), {offset, breaker, corner, mirror});
    // A drafting toggle that goes up ends its entity pick.
    auto endPick = [this] {
        if (equalsIgnoreCase(m_processor->activeCommand(), cmd::PickEntity))
            m_cad.cadCancelCommand();
    };
    addTool({.name = "baski",
             .events = offset.get(),
             .press = [offset] { offset->press(); },
             .rightPress = [offset] { offset->askDistance(); },
             .release = endPick,
             .topFrame = true});
    addTool({.name = "kir",
             .events = breaker.get(),
             .press = [breaker] { breaker->press(); },
             .release = endPick,
             .topFrame = true});
    addTool({.name = "fillet",
             .events = corner.get(),
             .press = [corner] { corner->press(); },
             .release = endPick,
             .topFrame = true});
    // The menu entries press their buttons.
    for (const auto& [entry, tool] :
         {std::pair{"mnuofset", "baski"}, {"mnukir", "kir"}, {"mnufillet", "fillet"}})
        m_menus.bind(entry, [this, tool = tool](int) { toolbar(tool, button::Left); });
    m_router->addListener(mirror.get());

    // ---- Room and floor names ----
    auto placeName = [this](const NameText& n) {
        releaseAllTools();
        m_cad.cadCancelCommand();
        {
            Transaction tr(m_cad.drawing(), n.text);
            addNameText(m_cad, n.text, n.height);
        }
        // The text hangs at the cursor until it is placed: the move command with the base
        // point typed.
        m_processor->runCommand(cmd::Move);
        m_processor->submit("0,0");
        m_view->repaint();
    };
    for (const auto* names : {&roomNames(), &floorNames()})
        for (const NameText& n : *names)
            m_menus.bind(n.menu, [placeName, n](int) { placeName(n); });

    // ---- The scale button ----
    m_menus.add({.name = "SSCommand1",
                 .caption = m_state.scaleCaption,
                 .parent = kTopFrame,
                 .kind = MenuKind::ButtonByMouse,
                 .toolTip = kScaleTip,
                 .run = [this](int b) {
                     if (b == button::Right) {
                         measurePrintArea(m_cad, m_ui);
                     } else if (b == button::Left) {
                         m_cad.cadCancelCommand();
                         changeProjectScale(m_cad, m_state, m_ui);
                         m_view->stateChanged();
                     }
                     m_view->repaint();
                 }});

    // ---- Magnifier and bird's-eye view ----
    m_menus.add({.name = "mercek",
                 .parent = kTopFrame,
                 .kind = MenuKind::Button,
                 .icon = "mercek",
                 .toolTip = "Mercek",
                 .checkable = true,
                 .run = [this](int) {
                     m_magnifierOn = !m_magnifierOn;
                     m_view->magnifierChanged(m_magnifierOn ? kMagnifierSize : 0);
                     m_processor->runCommand(cmd::Line);
                     m_cad.cadSetPrompt("");
                 }});
    m_menus.add({.name = "arri",
                 .parent = kTopFrame,
                 .kind = MenuKind::Button,
                 .icon = "arri",
                 .toolTip = "Kuşbakışı",
                 .run = [this](int) {
                     // The point file of the program folder is drawn when there is one.
                     if (drawPointFile(m_cad, m_options.paths.programFile(kPointFile).string()))
                         m_view->repaint();
                     else
                         m_view->showAerialView();
                 }});

    // ---- Blocks and the symbol library ----
    m_menus.bind("mnubloksembolekle", [this](int) {
        releaseAllTools();
        addSelectedBlockToLibrary(m_cad, m_scratch, m_options.paths, m_ui);
        m_view->repaint();
    });
    m_menus.bind("mnublkaddeg", [this](int) {
        renameSelectedBlock(m_cad, m_ui);
        m_view->repaint();
    });
    m_menus.bind("mnumlinetextdenetle", [this](int) {
        mlineTextCheck(m_cad, m_ui);
        m_view->repaint();
    });
    // The plain engine commands of the top frame not yet on a button; each releases the
    // electrical tools first.
    for (const auto& [name, icon, tip, command] :
         {std::tuple{"SSCommand8", "mline", "Paralel Çizgi çiz", cmd::Multiline},
          {"grup", "block", "Blok Yap (Create A Block)", cmd::MakeBlock},
          {"SSCommand15", "insertblock", "Blok Çağır", cmd::Insert}})
        m_menus.add({.name = name,
                     .parent = kTopFrame,
                     .kind = MenuKind::Button,
                     .icon = icon,
                     .toolTip = tip,
                     .run =
                         [this, command = command](int) {
                             releaseAllTools();
                             m_processor->runCommand(command);
                         },
                     .availableWhen =
                         [this, command = command] {
                             return m_processor->registry().find(command) != nullptr;
                         }});
}

} // namespace dvp
