// Saving: the save-changes question, Save, Save As and the save core that writes the
// program file (working file, leading-block transform, flush, rename over the target).
#include <filesystem>

#include "engine/text_case.h"
#include "files/file_commands_impl.h"
#include "files/path_text.h"
#include "files/program_file.h"
#include "files/safe_file.h"

namespace dvp {

void refreshCaption(FileCommandContext& ctx) {
    ctx.ui.setCaption(ctx.state.caption());
}

void regenerate(FileCommandContext& ctx, Cad& cad) {
    if (ctx.hooks.regenerate)
        ctx.hooks.regenerate(cad);
    else
        cad.cadRedraw();
}

bool isProgramPath(const std::string& path) {
    return endsWithIgnoreCase(path, "dvp") && !withoutLastCharacters(path, 4).empty();
}

std::string withDefaultExtension(const std::string& path, const std::string& extension) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find('.') != std::string::npos)
        return path;
    return path + "." + extension;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

SaveAnswer askSaveChanges(FileCommandContext& ctx, const std::string& title,
                          bool exportByExtension) {
    if (!ctx.view.cadIsModified())
        return SaveAnswer::Proceed;
    ctx.view.cadRedraw();
    const std::string& path = ctx.state.drawingPath;
    const Answer a = ctx.ui.message("Değişiklikler " + path + " dosyasına Kaydedilsin mi ?", title,
                                    Buttons::YesNoCancel, Icon::Question, Answer::No);
    ctx.view.cadCancelCommand();
    if (a == Answer::Cancel)
        return SaveAnswer::Cancel;
    if (a != Answer::Yes)
        return SaveAnswer::Proceed;
    CommandResult r;
    if (exportByExtension && (endsWithIgnoreCase(path, "dwg") || endsWithIgnoreCase(path, "dxf")))
        r = exportDwgDxf(ctx);
    else
        r = saveDrawing(ctx); // a path of another kind (or none) asks for a program file name
    // Work that the user wanted saved is not dropped when the save did not happen.
    return r == CommandResult::Done ? SaveAnswer::Proceed : SaveAnswer::Cancel;
}

bool writeProgramFile(Cad& view, const std::string& target, Interaction& ui) {
    // The engine writes into a fresh working file with a unique name beside the target;
    // the leading block is rearranged there, and one rename makes it the target, so the
    // target is never missing or half-written and no other file is touched. A read-only
    // target is refused before anything is written. Messages name the user's file.
    std::string error;
    if (!checkWritableTarget(target, error)) {
        ui.setStatus(error);
        ui.message(error);
        return false;
    }
    auto working = WorkingFile::create(target, error);
    if (!working) {
        ui.setStatus(error);
        ui.message(target + filemsg::kSaveFailedSuffix);
        return false;
    }
    view.CadSetFileFilter(0);
    bool ok = view.cadSaveFile(working->path());
    if (!ok)
        error = target + " yazılamadı: " + view.lastError() + ".";
    if (ok && !wrapProgramFileInPlace(working->fd(), error)) {
        error = target + " yazılamadı: " + error + ".";
        ok = false;
    }
    if (ok)
        ok = working->commit(error);
    if (!ok) {
        // The working file goes with `working`; the drawing still differs from the target.
        view.drawing().setModified(true);
        ui.setStatus(error);
        ui.message(target + filemsg::kSaveFailedSuffix);
        return false;
    }
    return true;
}

CommandResult saveDrawingRestoring(FileCommandContext& ctx, const std::string& restorePath) {
    ProgramState& st = ctx.state;
    const std::string path = st.drawingPath;
    const bool program = isProgramPath(path);
    // The backup keeps the version before this save.
    if (program && fileExists(path)) {
        std::string error;
        if (!copyFileSafely(path, backupFileFor(path), error))
            ctx.ui.setStatus(error);
    }
    if (ctx.hooks.normaliseLineWeights)
        ctx.hooks.normaliseLineWeights(ctx.view);
    std::string target = path;
    if (!program) {
        const auto chosen = ctx.ui.saveFile("Kaydet", filemsg::kProgramFilter,
                                            withoutLastCharacters(path, 4), "dvp");
        if (!chosen || chosen->empty()) {
            st.drawingPath = restorePath;
            return CommandResult::Cancelled;
        }
        target = withDefaultExtension(*chosen, "dvp");
        if (ctx.hooks.createElectricalLayers && !ctx.hooks.createElectricalLayers(ctx.view, st)) {
            st.drawingPath = restorePath;
            return CommandResult::Cancelled;
        }
        if (ctx.hooks.importSymbolLibrary)
            ctx.hooks.importSymbolLibrary(ctx.view);
        regenerate(ctx, ctx.view);
        if (ctx.hooks.checkMultilineTexts)
            ctx.hooks.checkMultilineTexts(ctx.view);
    }
    if (!writeProgramFile(ctx.view, target, ctx.ui)) {
        ctx.view.cadCancelCommand();
        st.drawingPath = restorePath;
        return CommandResult::Failed;
    }
    st.drawingPath = target;
    ctx.view.setFileName(target);
    refreshCaption(ctx);
    st.toolbarWidth = kToolbarExpanded;
    st.toolFramesEnabled = true;
    return CommandResult::Done;
}

CommandResult saveDrawing(FileCommandContext& ctx) {
    return saveDrawingRestoring(ctx, ctx.state.drawingPath);
}

CommandResult saveDrawingAs(FileCommandContext& ctx) {
    const std::string remembered = ctx.state.drawingPath;
    ctx.state.drawingPath.clear();
    return saveDrawingRestoring(ctx, remembered);
}

} // namespace dvp
