// Opening program drawings: the Open command and the drawing named on the command line.
#include "engine/text_case.h"
#include "files/file_commands_impl.h"
#include "files/path_text.h"
#include "files/program_file.h"
#include "files/safe_file.h"
#include "model/layer_names.h"

namespace dvp {

void applyStandardTextStyle(FileCommandContext& ctx) {
    Cad& v = ctx.view;
    StyleId s = v.cadFindTextStyle("Standard");
    if (!s)
        s = v.cadAddTextStyle("Standard", "cm", 8);
    v.cadSetTextStyleFont(s, "cm");
    v.cadSetTextStyleHeight(s, 8);
    ctx.state.standardTextStyle = s;
}

bool loadProgramFile(Cad& cad, const std::string& path, std::string& error) {
    // Read in place: the engine's reader maps the file and restores the leading block in
    // its own private pages, so no copy of the drawing is ever written anywhere.
    if (!checkProgramFile(path, error))
        return false;
    cad.CadSetFileFilter(0);
    if (!cad.cadLoadFile(path)) {
        error = cad.lastError();
        return false;
    }
    cad.setFileName(path);
    return true;
}

namespace {

// What follows a successful load of a program drawing.
void afterProgramOpen(FileCommandContext& ctx, bool commandLine) {
    Cad& v = ctx.view;
    ProgramState& st = ctx.state;
    st.toolbarWidth = kToolbarExpanded;
    v.cadZoomExtents();
    if (ctx.hooks.createElectricalLayers)
        ctx.hooks.createElectricalLayers(v, st);
    if (commandLine) {
        if (ctx.hooks.importSymbolLibrary)
            ctx.hooks.importSymbolLibrary(v);
    } else {
        if (v.cadDrawingScale() == 2)
            st.scaleCaption = "100";
        else if (v.cadDrawingScale() == 1)
            st.scaleCaption = "50";
    }
    applyStandardTextStyle(ctx);
    if (!commandLine && v.cadSetCurrentLayerByName(layer::kSocket) && ctx.hooks.showCurrentLayer)
        ctx.hooks.showCurrentLayer(v);
    v.cadRedraw();
    if (commandLine)
        regenerate(ctx, v);
    // The housekeeping above is not a change the user made.
    v.drawing().setModified(false);
    refreshCaption(ctx);
}

} // namespace

CommandResult openDrawing(FileCommandContext& ctx) {
    if (askSaveChanges(ctx, "Aç", true) == SaveAnswer::Cancel)
        return CommandResult::Cancelled;
    ProgramState& st = ctx.state;
    st.toolFramesEnabled = false;
    const auto chosen =
        ctx.ui.openFile("Aç", filemsg::kProgramFilter, withoutLastCharacters(st.drawingPath, 4));
    if (!chosen || chosen->empty()) {
        st.toolFramesEnabled = true;
        return CommandResult::Cancelled;
    }
    std::string error;
    const bool ok = loadProgramFile(ctx.view, *chosen, error);
    if (ok) {
        st.drawingPath = *chosen;
        afterProgramOpen(ctx, false);
    } else if (ctx.view.cadLoadCancelled()) {
        // The user stopped it: the drawing that was open stays, and nothing went wrong.
        ctx.ui.setStatus(error);
        ctx.view.cadCancelCommand();
    } else {
        // The drawing that was open stays, with its own path.
        ctx.ui.setStatus(error);
        ctx.ui.message(filemsg::kOpenFailed);
        ctx.view.cadCancelCommand();
    }
    st.toolFramesEnabled = true;
    ctx.view.cadSetObjectSnapOn(true);
    ctx.view.settings().snapModes = snap::Standard;
    if (!ok && ctx.view.cadLoadCancelled())
        return CommandResult::Cancelled;
    return ok ? CommandResult::Done : CommandResult::Failed;
}

CommandResult dsacdvp(FileCommandContext& ctx, const std::string& path) {
    std::string error;
    // Loaded aside and taken over only when the whole file was read: a file that cannot be
    // opened leaves the drawing as it was (empty at start-up).
    if (!loadProgramFile(ctx.view, path, error)) {
        ctx.ui.setStatus(error);
        if (ctx.view.cadLoadCancelled())
            return CommandResult::Cancelled;
        ctx.ui.message(filemsg::kOpenFailed);
        return CommandResult::Failed;
    }
    ctx.state.drawingPath = path;
    afterProgramOpen(ctx, true);
    return CommandResult::Done;
}

} // namespace dvp
