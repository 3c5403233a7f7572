// New drawings, importing the architect's plan (DWG/DXF) and exporting to DXF.
#include "engine/text_case.h"
#include "files/drawing_files.h"
#include "files/file_commands_impl.h"
#include "files/path_text.h"

namespace dvp {

CommandResult newDrawing(FileCommandContext& ctx) {
    if (askSaveChanges(ctx, filemsg::kNewDrawingTitle) == SaveAnswer::Cancel)
        return CommandResult::Cancelled;
    Cad& v = ctx.view;
    ProgramState& st = ctx.state;
    v.cadNewDrawing();
    v.cadSetDrawingScale(1);
    st.scaleCaption = "50";
    st.drawingPath.clear();
    applyStandardTextStyle(ctx);
    purgeUnusedBlocks(v.drawing());
    if (ctx.hooks.createBaseLayers)
        ctx.hooks.createBaseLayers(v, st);
    // Electrical tools become available after the first save.
    st.toolbarWidth = kToolbarCollapsed;
    v.drawing().history().clear();
    v.drawing().setModified(false);
    refreshCaption(ctx);
    return CommandResult::Done;
}

CommandResult importPlan(FileCommandContext& ctx) {
    Cad& v = ctx.view;
    ProgramState& st = ctx.state;
    st.toolFramesEnabled = false;
    // The drawing scale is changed only for the plan that is actually loaded: nothing
    // changes before the user has answered the question and chosen a file.
    if (askSaveChanges(ctx, "Mimari Çağır", true) == SaveAnswer::Cancel) {
        st.toolFramesEnabled = true;
        return CommandResult::Cancelled;
    }
    const auto chosen = ctx.ui.openFile("Aç", filemsg::kPlanFilter, {}, 3);
    CommandResult result = CommandResult::Cancelled;
    if (chosen && !chosen->empty()) {
        if (v.cadLoadFile(*chosen)) {
            v.cadSetDrawingScale(1);
            st.scaleCaption = "50";
            st.drawingPath = *chosen; // the first save asks for a program file name
            st.toolbarWidth = kToolbarCollapsed;
            purgeUnusedBlocks(v.drawing());
            refreshCaption(ctx);
            v.cadRedraw();
            ctx.ui.setCaption(filemsg::kPurgingCaption);
            purgeUnusedBlocks(v.drawing());
            refreshCaption(ctx);
            v.cadRedraw();
            v.cadZoomExtents();
            result = CommandResult::Done;
        } else if (v.cadLoadCancelled()) {
            // The previous drawing stays; the user stopped the load.
            ctx.ui.setStatus(v.lastError());
        } else {
            // The previous drawing stays; say why the plan could not be read.
            ctx.ui.message(v.lastError());
            result = CommandResult::Failed;
        }
    }
    if (ctx.hooks.createBaseLayers)
        ctx.hooks.createBaseLayers(v, st);
    if (result == CommandResult::Done) {
        v.drawing().history().clear();
        v.drawing().setModified(false);
    }
    st.toolFramesEnabled = true;
    return result;
}

CommandResult dsacdwg(FileCommandContext& ctx, const std::string& path) {
    ProgramState& st = ctx.state;
    st.toolFramesEnabled = false;
    CommandResult result = CommandResult::Done;
    if (ctx.view.cadLoadFile(path)) {
        st.toolbarWidth = kToolbarCollapsed;
        st.drawingPath = path;
        refreshCaption(ctx);
    } else if (ctx.view.cadLoadCancelled()) {
        ctx.ui.setStatus(ctx.view.lastError());
        result = CommandResult::Cancelled;
    } else {
        ctx.ui.message(ctx.view.lastError());
        result = CommandResult::Failed;
    }
    st.toolFramesEnabled = true;
    return result;
}

CommandResult exportDwgDxf(FileCommandContext& ctx) {
    Cad& v = ctx.view;
    ProgramState& st = ctx.state;
    const std::string title = st.drawingPath.empty() ? std::string() : fileNameOf(st.drawingPath);
    const auto chosen =
        ctx.ui.saveFile("Kaydet", filemsg::kExportFilter, withoutLastCharacters(title, 4), {});
    if (!chosen || chosen->empty())
        return CommandResult::Cancelled;
    std::string target = *chosen;
    const bool asDwg = endsWithIgnoreCase(target, ".dwg");
    if (asDwg) {
        // There is no DWG writer: the drawing goes into a DXF file of the same name.
        target = withoutLastCharacters(target, 4) + ".dxf";
        if (fileExists(target) &&
            ctx.ui.message(target + " dosyası zaten var. Üzerine yazılsın mı?", "Kaydet",
                           Buttons::YesNo, Icon::Question, Answer::No) != Answer::Yes)
            return CommandResult::Cancelled;
    } else {
        target = withDefaultExtension(target, "dxf");
    }
    if (!v.cadSaveFile(target)) {
        ctx.ui.setStatus(v.lastError());
        ctx.ui.message(target + filemsg::kSaveFailedSuffix);
        v.cadCancelCommand();
        return CommandResult::Failed;
    }
    if (asDwg)
        ctx.ui.message("DWG biçiminde yazılamadığı için (DWG yazıcısı yok) çizim DXF biçiminde "
                       "kaydedildi: " +
                       target);
    st.drawingPath = target;
    refreshCaption(ctx);
    return CommandResult::Done;
}

} // namespace dvp
