// The file commands in the main window's document slots: the engine's file reader and writer
// for both drawings, the commands' context with the window's own hooks, and the window
// following the shared state after each command (path, toolbar, frames, current layer).
#include <QCoreApplication>
#include <QToolButton>

#include "aids/ui/layers_form.h"
#include "app/drawing_view.h"
#include "app/electrical_toolbar.h"
#include "app/main_window.h"
#include "files/drawing_files.h"
#include "files/file_commands.h"

namespace dvp::app {

void MainWindow::installFileCommands() {
    m_files = std::make_unique<DrawingFiles>();
    // The DWG converter: in the program data folder, next to the program, or in the source tree.
    const std::string exeDir = QCoreApplication::applicationDirPath().toStdString();
    m_files->dwgConverter().script = findDwgConverter(
        {m_paths.programDir().string(), exeDir + "/..", DEVREPLAN_SOURCE_DATA_DIR});
    m_cad.setFileIo(m_files.get());
    m_scratch.setFileIo(m_files.get());
    m_fileHooks = std::make_unique<FileCommandHooks>(standardFileCommandHooks(m_paths));
    m_fileHooks->regenerate = [this](Cad& cad) {
        if (&cad == &m_cad && m_view)
            m_view->drawingReplaced();
    };
    m_fileHooks->showCurrentLayer = [this](Cad&) { refreshLayerStrip(); };
    m_fileHooks->openLayersDialog = [this] { layersForm().openListManager(); };

    // Runs a file command with the window's context, then shows what it changed.
    auto run = [this](auto command) {
        FileCommandContext ctx{m_cad, m_scratch, m_state, m_ui, *m_fileHooks, m_clipboard.get()};
        const CommandResult r = command(ctx);
        followState();
        return r;
    };
    m_docs.saveDrawing = [run] {
        return run([](auto& c) { return saveDrawing(c); }) == CommandResult::Done;
    };
    m_docs.saveDrawingAs = [run] {
        return run([](auto& c) { return saveDrawingAs(c); }) == CommandResult::Done;
    };
    m_docs.openDrawing = [run] { run([](auto& c) { return openDrawing(c); }); };
    m_docs.newDrawing = [run, this] {
        run([](auto& c) { return newDrawing(c); });
        applyStandardTextStyle();
    };
    m_docs.dsacdvp = [run](const std::string& path) {
        return run([&](auto& c) { return dsacdvp(c, path); }) == CommandResult::Done;
    };
    m_docs.dsacdwg = [run](const std::string& path) {
        return run([&](auto& c) { return dsacdwg(c, path); }) == CommandResult::Done;
    };
    m_docs.importPlan = [run] { run([](auto& c) { return importPlan(c); }); };
    m_docs.exportDwgDxf = [run] { run([](auto& c) { return exportDwgDxf(c); }); };
    m_docs.pasteFromFile = [run] { run([](auto& c) { return pasteFromFile(c); }); };
    m_docs.saveSelectionToFile = [run] { run([](auto& c) { return saveSelectionToFile(c); }); };
    m_docs.cleanPlan = [run](int b) { run([b](auto& c) { return cleanPlan(c, b); }); };
    m_docs.isolateLayers = [run](int b) { run([b](auto& c) { return isolateLayers(c, b); }); };
}

void MainWindow::followState() {
    m_cad.setFileName(m_state.drawingPath);
    m_toolbar->setExtent(m_state.toolbarWidth);
    setToolFramesEnabled(m_state.toolFramesEnabled);
    m_view->invalidate();
    refreshLayerStrip();
    syncModeLabels();
    refreshPrompt();
    refreshCaption();
}

} // namespace dvp::app
