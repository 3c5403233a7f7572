// The generated drawings on their menu entries: the riser diagram (`mnukolsem`), the cover
// page (`mnukapak`) and the irrigation project (`mnusulamapr`). The riser diagram and the
// irrigation project replace the current drawing by a fresh one, after the save-changes
// question; the cover page touches the current drawing only by its final paste.
#include <memory>

#include "engine/commands/command_names.h"
#include "engine/numbers.h"
#include "engine/transfer.h"
#include "files/file_commands.h"
#include "generated/cover_page.h"
#include "generated/forms/cover_form.h"
#include "generated/forms/irrigation_form.h"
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

    m_menus.bind("mnukapak", [this](int) { coverPage(); });

    m_menus.bind("mnusulamapr", [this](int) {
        if (!freshGeneratedDrawing("sembol/sulama.dxf"))
            return;
        // The symbol library too: the irrigation sheet uses its fuses.
        if (m_fileHooks && m_fileHooks->importSymbolLibrary) {
            m_fileHooks->importSymbolLibrary(m_cad);
            m_cad.drawing().history().clear();
            m_cad.drawing().setModified(false);
        }
        releaseAllTools();
        IrrigationForm form;
        form.setTarget(m_cad);
        showForm(form);
        m_view->drawingReplaced();
    });
}

void Session::coverPage() {
    // The template is filled in the scratch drawing; the current drawing is touched only by
    // the final paste.
    m_scratch.cadNewDrawing();
    releaseAllTools();
    if (!m_scratch.cadLoadFile(m_options.paths.programFile(kCoverTemplateFile).string())) {
        m_ui.setStatus(m_scratch.lastError());
        m_ui.message(filemsg::kOpenFailed);
        return;
    }
    refreshCaption();
    m_scratch.cadRedraw();
    // A new form each time: its boxes show their defaults again.
    CoverForm form;
    form.setTarget(m_scratch);
    showForm(form);
    if (form.result() != FormResult::Accepted)
        return;
    m_scratch.cadUnselectAll();
    for (EntityId id : m_scratch.drawing().entityIds())
        m_scratch.cadSelectEntity(id);
    if (m_scratch.cadSelectedCount() == 0)
        return;
    Clipboard& clip = *m_clipboard;
    m_scratch.copySelection(clip);
    m_scratch.cadUnselectAll();
    // The engine's paste places the sheet where the user clicks, its upper left corner
    // under the cursor ("Move" typed at the paste's prompt sets that point).
    const Box ext = m_scratch.drawing().extents();
    if (m_cad.cadRunCommand(cmd::PasteClip)) {
        m_cad.cadSetPrompt("Move " + formatNumber(roundHalfEven(ext.min.x)) + "," +
                           formatNumber(roundHalfEven(ext.max.y)));
    } else {
        UndoHistory& history = m_cad.drawing().history();
        history.begin("Kapak");
        m_cad.paste(clip);
        history.commit();
        clip.clear();
    }
    m_view->repaint();
}

} // namespace dvp
