// The generated drawings on their menu entries: the riser diagram (`mnukolsem`), the cover
// page (`mnukapak`) and the irrigation project (`mnusulamapr`). The riser diagram and the
// irrigation project replace the current drawing by a fresh one, after the save-changes
// question; the cover page touches the current drawing only by its final paste.
#include <memory>

#include "files/file_commands.h"
#include "generated/forms/riser_form.h"
#include "session/session.h"

namespace dvp {

bool Session::freshGeneratedDrawing(const std::string& library) {
    const FileCommandHooks hooks = m_fileHooks ? *m_fileHooks : FileCommandHooks{};
    FileCommandContext ctx{m_cad, m_scratch, m_state, m_ui, hooks, m_clipboard.get()};
    m_view->repaint();
    const CommandResult r = newDrawing(ctx);
    followState();
    if (r != CommandResult::Done)
        return false;
    applyStandardTextStyle();
    if (hooks.createElectricalLayers)
        hooks.createElectricalLayers(m_cad, m_state);
    m_cad.cadLoadBlocks(m_options.paths.programFile(library).string());
    m_cad.drawing().history().clear();
    m_cad.drawing().setModified(false);
    m_view->drawingReplaced();
    return true;
}

void Session::installGeneratedDrawings() {
    m_menus.bind("mnukolsem", [this](int) {
        if (!freshGeneratedDrawing("sembol/kolon.dxf"))
            return;
        // A new form each time: every run starts from the page's defaults.
        RiserForm form;
        form.setTarget(m_cad);
        showForm(form);
        m_view->drawingReplaced();
    });
}

}  // namespace dvp
