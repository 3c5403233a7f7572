// Pasting another program drawing into the current one, and saving the selection as a
// program drawing of its own (both through the scratch drawing).
#include "engine/commands/command_names.h"
#include "engine/numbers.h"
#include "files/file_commands_impl.h"
#include "files/path_text.h"

namespace dvp {

CommandResult pasteFromFile(FileCommandContext& ctx) {
    Cad& v = ctx.view;
    Cad& scratch = ctx.scratch;
    ProgramState& st = ctx.state;
    st.toolFramesEnabled = false;
    std::string proposal;
    if (!st.drawingPath.empty())
        proposal = withoutLastCharacters(st.drawingPath, 4);
    else if (ctx.hooks.createElectricalLayers)
        ctx.hooks.createElectricalLayers(v, st);
    const auto chosen = ctx.ui.openFile("Aç", filemsg::kProgramFilter, proposal);
    if (!chosen || chosen->empty()) {
        st.toolFramesEnabled = true;
        return CommandResult::Cancelled;
    }
    std::string error;
    const bool loaded = loadProgramFile(scratch, *chosen, error);
    if (loaded) {
        st.toolbarWidth = kToolbarExpanded;
        scratch.cadZoomExtents();
        scratch.cadRedraw();
        regenerate(ctx, scratch);
    }
    st.toolFramesEnabled = true;
    if (!loaded) {
        // The drawing keeps its path: it does not become the file that failed to open.
        ctx.ui.setStatus(error);
        ctx.ui.message(filemsg::kOpenFailed);
        v.cadCancelCommand();
        return CommandResult::Failed;
    }
    scratch.cadUnselectAll();
    for (EntityId id : scratch.drawing().entityIds())
        scratch.cadSelectEntity(id);
    if (scratch.cadSelectedCount() == 0) {
        ctx.ui.message(filemsg::kFileEmpty);
        v.cadCancelCommand();
        return CommandResult::Failed;
    }
    Clipboard local;
    Clipboard& clip = ctx.clipboard ? *ctx.clipboard : local;
    scratch.copySelection(clip);
    // Pasted content makes this a drawing without a program path of its own.
    st.drawingPath.clear();
    v.setFileName({});
    refreshCaption(ctx);
    // The engine's paste command takes the drawing from the clipboard and places it where the
    // user clicks; "Move cx,cy" typed at its prompt makes the middle of the pasted drawing (in
    // whole units) the point that goes under the cursor. The clipboard is kept until the
    // command has placed it. Without an interactive engine the drawing is pasted where it was.
    if (!ctx.clipboard || !v.cadRunCommand(cmd::PasteClip)) {
        v.paste(clip);
        clip.clear();
        v.cadZoomExtents();
        return CommandResult::Done;
    }
    v.cadZoomExtents();
    const Box ext = scratch.drawing().extents();
    const double cx = roundHalfEven((ext.min.x + ext.max.x) / 2);
    const double cy = roundHalfEven((ext.min.y + ext.max.y) / 2);
    v.cadSetPrompt("Move " + formatNumber(cx) + "," + formatNumber(cy));
    return CommandResult::Done;
}

CommandResult saveSelectionToFile(FileCommandContext& ctx) {
    Cad& v = ctx.view;
    Cad& scratch = ctx.scratch;
    ProgramState& st = ctx.state;
    if (v.cadSelectedCount() == 0) {
        ctx.ui.message(filemsg::kNothingSelected);
        v.cadCancelCommand();
        return CommandResult::Failed;
    }
    const std::string remembered = st.drawingPath;
    st.drawingPath.clear();
    scratch.cadNewDrawing();
    scratch.cadSetDrawingScale(v.cadDrawingScale());
    {
        Clipboard local;
        Clipboard& clip = ctx.clipboard ? *ctx.clipboard : local;
        v.copySelection(clip);
        scratch.paste(clip);
        clip.clear();
    }
    CommandResult result = CommandResult::Cancelled;
    const auto chosen = ctx.ui.saveFile("Kaydet", filemsg::kProgramFilter,
                                        withoutLastCharacters(st.drawingPath, 4), "dvp");
    if (chosen && !chosen->empty()) {
        regenerate(ctx, scratch);
        if (writeProgramFile(scratch, withDefaultExtension(*chosen, "dvp"), ctx.ui)) {
            result = CommandResult::Done;
        } else {
            scratch.cadCancelCommand();
            result = CommandResult::Failed;
        }
    }
    st.toolbarWidth = kToolbarExpanded;
    st.toolFramesEnabled = true;
    st.drawingPath = remembered;
    refreshCaption(ctx);
    return result;
}

} // namespace dvp
