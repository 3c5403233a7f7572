// The file subsystem's commands in the session's document slots: the engine's file reader and
// writer for both drawings, the commands' context with the session's hooks, and the window
// following the shared state after each command.
#include "engine/text_case.h"
#include "files/drawing_files.h"
#include "files/dwg_import.h"
#include "files/file_commands.h"
#include "session/session.h"

namespace dvp {

// `m_files` is created before it is handed to both drawings as a raw pointer, and the hooks exist
// before any `m_docs` slot can run a command.
void Session::installFileCommands() {
    m_files = std::make_unique<DrawingFiles>();
    // The converter is searched for in the configured folders first, then the program folder, then
    // the source data folder.
    std::vector<std::string> folders = m_options.converterFolders;
    folders.push_back(m_options.paths.programDir().string());
    folders.push_back(DEVREPLAN_SOURCE_DATA_DIR);
    m_files->dwgConverter().script = findDwgConverter(folders);
    // The main and the scratch drawing share the one reader and writer owned by `m_files`.
    m_cad.setFileIo(m_files.get());
    m_scratch.setFileIo(m_files.get());
    m_fileHooks = std::make_unique<FileCommandHooks>(standardFileCommandHooks(m_options.paths));
    // Regeneration of the scratch drawing is ignored; only the main drawing makes the view reload.
    m_fileHooks->regenerate = [this](Cad& cad) {
        if (&cad == &m_cad)
            m_view->drawingReplaced();
    };
    m_fileHooks->showCurrentLayer = [this](Cad&) { m_view->stateChanged(); };
    m_fileHooks->openLayersDialog = [this] { m_view->runWindowEntry("katmanlistesi", 1); };

    // Runs a file command with the session's context, then shows what it changed.
    auto run = [this](auto command) {
        // The context is built on each call, so it picks up the current hooks and clipboard.
        FileCommandContext ctx{m_cad, m_scratch, m_state, m_ui, *m_fileHooks, m_clipboard.get()};
        const CommandResult r = command(ctx);
        // The window follows the state after every command, whether it finished, was cancelled or
        // failed.
        followState();
        return r;
    };
    // The save slots report true only for `CommandResult::Done`.
    m_docs.saveDrawing = [run] {
        return run([](auto& c) { return saveDrawing(c); }) == CommandResult::Done;
    };
    m_docs.saveDrawingAs = [run] {
        return run([](auto& c) { return saveDrawingAs(c); }) == CommandResult::Done;
    };
    m_docs.openDrawing = [run] { run([](auto& c) { return openDrawing(c); }); };
    // The standard text style is applied after `run` returns.
    m_docs.newDrawing = [run, this] {
        run([](auto& c) { return newDrawing(c); });
        applyStandardTextStyle();
    };
    // Capturing `path` by reference holds because the inner lambda runs within this call.
    m_docs.dsacdvp = [run](const std::string& path) {
        return run([&](auto& c) { return dsacdvp(c, path); }) == CommandResult::Done;
    };
    m_docs.dsacdwg = [run](const std::string& path) {
        return run([&](auto& c) { return dsacdwg(c, path); }) == CommandResult::Done;
    };
    m_docs.openPath = [run](const std::string& path) {
        return run([&](auto& c) {
                   // A cancelled save question ends the open with `Cancelled`, so the slot returns
                   // false.
                   if (askSaveChanges(c, "Aç", true) == SaveAnswer::Cancel)
                       return CommandResult::Cancelled;
                   // The extension check ignores case: "Plan.DVP" goes to `dsacdvp`, while ".dwg",
                   // ".dxf" or anything else goes to `dsacdwg`.
                   return endsWithIgnoreCase(path, ".dvp") ? dsacdvp(c, path) : dsacdwg(c, path);
               }) == CommandResult::Done;
    };
    m_docs.importPlan = [run] { run([](auto& c) { return importPlan(c); }); };
    m_docs.exportDwgDxf = [run] { run([](auto& c) { return exportDwgDxf(c); }); };
    m_docs.pasteFromFile = [run] { run([](auto& c) { return pasteFromFile(c); }); };
    m_docs.saveAsImage = [this] { saveAsImage(); };
    m_docs.saveSelectionToFile = [run] { run([](auto& c) { return saveSelectionToFile(c); }); };
    // The mouse button is passed through to the command.
    m_docs.cleanPlan = [run](int b) { run([b](auto& c) { return cleanPlan(c, b); }); };
    m_docs.isolateLayers = [run](int b) { run([b](auto& c) { return isolateLayers(c, b); }); };
}

void Session::saveAsImage() {
    m_ui.message("Zemin Renginiz Beyaz Yapılacak. Tekrar Siyah Yapmak İsterseniz Bu İşlemden "
                 "Sonra; Ayarlar/Zemin Siyah Menüsünü kullanın.");
    m_cad.cadCancelCommand();
    // The background is made white before the file is asked for, and the "mnuzeminbey" caption
    // flips to "Zemin Siyah" so that entry offers the way back.
    m_cad.cadSetBackground(true);
    if (MenuItem* background = m_menus.find("mnuzeminbey"))
        background->caption = "Zemin Siyah";
    m_view->modesChanged();
    m_view->repaint();
    // The image export asks for the file and writes the view.
    const auto path = m_ui.saveFile("Resim Olarak Kaydet",
                                    "Png Dosyaları|*.png|Jpg Dosyaları|*.jpg;*.jpeg||", {}, "png");
    // A cancelled file box or a missing writer ends here; the background stays white.
    if (!path || !m_imageWriter)
        return;
    std::string error;
    // On failure the message joins the path, the save-failed suffix and the writer's error text.
    if (!m_imageWriter(*path, error))
        m_ui.message(*path + filemsg::kSaveFailedSuffix + error);
}

} // namespace dvp
