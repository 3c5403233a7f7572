// The main window: layout, caption, the router's window side, closing and the command-line
// file.
#include "app/main_window.h"
#include "app/preview_form_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>

#include "aids/ui/layers_form.h"
#include "app/aerial_view.h"
#include "app/command_line.h"
#include "app/drawing_view.h"
#include "app/electrical_toolbar.h"
#include "app/layer_strip.h"
#include "app/project_check_dock.h"
#include "app/status_panel.h"
#include "app/tool_toggles.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_processor.h"
#include "engine/text_case.h"
#include "engine/transfer.h"
#include "files/drawing_files.h"
#include "files/file_commands.h"
#include "render/icons.h"
#include "render/project_pdf.h"

namespace dvp::app {

namespace {

// Height of the top frame: with the menu bar above it, the view starts 52 pixels below the
// top of the window's client area, as the program has always placed it.
constexpr int kTopFrameHeight = 52;

// Builds the session's options from the window's options. Data paths given by the caller are used
// as they are; otherwise they come from `DataPaths::fromEnvironment`, which is given the `data`
// folder next to the executable. The converter folder list holds only the executable folder's
// parent.
SessionOptions sessionOptions(const MainWindowOptions& o) {
    SessionOptions s;
    const std::string exeDir = QCoreApplication::applicationDirPath().toStdString();
    s.paths = o.dataPaths ? *o.dataPaths : DataPaths::fromEnvironment(exeDir + "/data");
    s.ownerText = o.ownerText;
    s.fileCommands = o.fileCommands;
    s.converterFolders = {exeDir + "/.."};
    return s;
}

} // namespace

// The reference members `m_cad`, `m_scratch`, `m_state`, `m_docs` and `m_paths` are all taken from
// `m_session`, and the session is built with `m_ui`. So `m_ui` and `m_session` must be initialised
// before them.
MainWindow::MainWindow(MainWindowOptions options)
    : m_options(std::move(options)), m_ui(this),
      m_session(std::make_unique<Session>(m_ui, sessionOptions(m_options))),
      m_cad(m_session->cad()), m_scratch(m_session->scratch()), m_state(m_session->state()),
      m_processor(&m_session->processor()), m_docs(m_session->documents()),
      m_paths(m_session->paths()) {
    // The build calls run in this order because `connectWidgets` wires the view, command line,
    // status panel and layer strip, so those must already exist. The session gets the window as
    // its view only after every widget it may call back into has been built.
    setObjectName("yeni");
    m_ui.setAnswerer(m_options.answerer);
    m_toggles = new ToolToggles(this);

    buildLayout();
    buildTopFrame();
    buildMenus();
    connectWidgets();
    m_session->setView(this);
    // "Resim Olarak Kaydet" writes what the view shows.
    m_session->setImageWriter([this](const std::string& path, std::string& error) {
        // The image is whatever the drawing view currently shows, grabbed as a widget pixmap.
        // `QImage::save` picks the format from the path's suffix and returns false when it cannot
        // write the file.
        const QImage image = m_view->grab().toImage();
        if (image.save(QString::fromStdString(path)))
            return true;
        error = "";
        return false;
    });
    // The project PDF is written by the renderer alone; the window adds nothing to it.
    m_session->setProjectPdfWriter(
        [](const ProjectSet& set, const std::string& path, std::string& error) {
            return render::writeProjectPdf(set, path, error);
        });
    // Start-up, the desktop and the first refreshes come last, once `setView(this)` has connected
    // the session to finished widgets.
    startUp();
    installDesktop();
    updateCommandAvailability();
    refreshCaption();
    refreshPrompt();
}

// The session is detached first so nothing it does during teardown calls back into a
// half-destroyed window. The dock and the view are deleted by hand here, while the drawing still
// exists. Left as Qt children, they would only be deleted in the base destructor, after
// `m_session` and the drawing are gone.
MainWindow::~MainWindow() {
    m_session->setView(nullptr);
    // The findings list observes the drawing too.
    delete m_checkDock;
    m_checkDock = nullptr;
    // The view observes the drawing; it goes before the drawing does.
    delete m_view;
    // Cleared so the `if (m_view)` checks in `outlineChanged`, `repaint`, `selectionChanged` and
    // `stateChanged` see that the view is gone.
    m_view = nullptr;
    m_cad.setEventSink(nullptr);
}

// Lays out a four-row grid: the top frame across both columns, then the toolbar column beside the
// view, then the command line, then the status panel. Row 1 and column 1 stretch, so the view
// takes all spare space.
void MainWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    m_topFrame = new QFrame(central);
    m_topFrame->setObjectName("arac2");
    m_topFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_topFrame->setFixedHeight(kTopFrameHeight);
    // The frame's buttons never make the window wider than the screen: on a narrow screen the
    // last ones are cut off instead of the status bar and the drawing.
    m_topFrame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_topFrame->setMinimumWidth(0);
    // Invisible until the first resize, as the window has always built itself.
    m_topFrame->setVisible(false);
    grid->addWidget(m_topFrame, 0, 0, 1, 2);

    m_toolbar = new ElectricalToolbar(central);
    m_toolbarColumn = new ToolbarColumn(m_toolbar, central);
    grid->addWidget(m_toolbarColumn, 1, 0);

    m_view = new DrawingView(m_cad, *m_processor, central);
    // The view is handed getters, not pointers, so each paint reads the session's current tool
    // outline, pen lines and pen symbols.
    m_view->toolOutline = [this] { return &m_session->toolOutline(); };
    m_view->penLines = [this] { return &m_session->penLines(); };
    m_view->penSymbols = [this] { return &m_session->penSymbols(); };
    grid->addWidget(m_view, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    m_commandLine = new CommandLine(central);
    grid->addWidget(m_commandLine, 2, 0, 1, 2);
    m_status = new StatusPanel(central);
    grid->addWidget(m_status, 3, 0, 1, 2);
    setCentralWidget(central);

    // The spare toggle `yedek` lies outside the frame's visible width: setting it down
    // releases the electrical tools, and it is never a tool itself.
    ToolToggleButton* spare =
        m_toggles->add(ToolToggles::kSpare, m_toolbar, QIcon(), QString::fromUtf8("Özel Seçme"));
    // The spare toggle is placed 10 pixels past the toolbar's width, 1×1 in size, and hidden, so
    // it can never be clicked.
    spare->setGeometry(ElectricalToolbar::kWidth + 10, 0, 1, 1);
    spare->hide();
    buildElectricalTools();
    // The findings dock starts hidden; `projectChecked` shows and raises it.
    m_checkDock = new ProjectCheckDock(*m_session, this);
    addDockWidget(Qt::RightDockWidgetArea, m_checkDock);
    m_checkDock->hide();
    // The starting size before `main` maximises the window or gives it the screen's geometry.
    resize(1280, 860);
}

void MainWindow::connectWidgets() {
    m_view->onTypedText = [this](const QString& t) { m_commandLine->typeInto(t); };
    m_view->onInputHandled = [this] {
        refreshPrompt();
        syncModeLabels();
    };
    // The context menu is rebuilt from the processor's entries on every request. Each action keeps
    // its own copy of `entry`, so it stays valid after the loop. `Gui` entries go to the window;
    // all others go to the processor. `exec` blocks until the menu closes, and the menu is
    // destroyed on return.
    m_view->onContextMenu = [this](QPoint at) {
        QMenu menu(this);
        menu.setObjectName("baglamMenusu");
        for (const MenuEntry& entry : m_processor->contextMenu()) {
            if (entry.action == MenuEntry::Action::Separator) {
                menu.addSeparator();
                continue;
            }
            QAction* a = menu.addAction(QString::fromStdString(entry.text));
            connect(a, &QAction::triggered, this, [this, entry] {
                if (entry.action == MenuEntry::Action::Gui)
                    runGuiAction(entry.argument);
                else
                    m_processor->runMenuEntry(entry);
                refreshPrompt();
                m_view->update();
            });
        }
        menu.exec(at);
    };
    // A press while a pending point action waits for it belongs to the window alone.
    m_view->pressFilter = [this](Point world, int button) {
        return m_session->pendingPress(world, button);
    };
    connect(m_view, &DrawingView::focusEntered, this, [this] { refreshCaption(); });
    connect(m_commandLine, &CommandLine::entered, this, [this](const QString& text) {
        m_processor->submit(text.toStdString());
        refreshPrompt();
        syncModeLabels();
        m_view->update();
    });
    connect(m_commandLine, &CommandLine::escapePressed, this, [this] {
        m_processor->escape();
        refreshPrompt();
        m_view->update();
        m_view->setFocus();
    });
    connect(m_status, &StatusPanel::modeLeftClicked, this,
            [this](DrawingMode m) { modeLabelClicked(static_cast<int>(m)); });
    connect(m_status, &StatusPanel::modeRightClicked, this,
            [this](DrawingMode m) { modeLabelRightClicked(static_cast<int>(m)); });
    connect(m_layerStrip, &LayerStrip::visibilityClicked, this,
            [this] { layerVisibilityClicked(); });
    connect(m_layerStrip, &LayerStrip::lockClicked, this, [this] { layerLockClicked(); });
    connect(m_layerStrip, &LayerStrip::layerButtonClicked, this,
            [this] { layersForm().openLayerGrid(); });
    connect(m_layerStrip, &LayerStrip::layerButtonRightClicked, this,
            [this] { setDefaultLayers(); });
    m_ui.onCaption = [this](const std::string& text) { showCaption(text); };
    // A form with a symbol preview (the selections dialog) paints it through the renderer.
    m_ui.dialogFor = [this](Form& form, QWidget* parent) -> QDialog* {
        if (form.find("cadPreview"))
            return new PreviewFormDialog(form, m_cad.drawing(), parent);
        return nullptr;
    };
    m_ui.onProgress = [this](const std::string& text, int percent) {
        m_status->setProgress(QString::fromStdString(text), percent);
    };
    m_ui.onCancelOffered = [this](bool shown) { m_status->setCancelShown(shown); };
    m_ui.setCancelControl(m_status->cancelButton());
    connect(m_status->cancelButton(), &QToolButton::clicked, this,
            [this] { m_ui.requestCancel(); });
    m_ui.onStatus = [this](const std::string& text) {
        m_status->setInformation(QString::fromStdString(text));
    };
    // Blocks the caller in a nested event loop until the view reports a point or a cancel. A
    // cancel leaves `picked` empty, so the caller gets `nullopt`. The view's callbacks capture
    // this call's locals by reference, so they are cleared before returning.
    m_ui.onPickPoint = [this](const std::string& prompt) -> std::optional<Point> {
        std::optional<Point> picked;
        QEventLoop loop;
        m_commandLine->setPrompt(QString::fromStdString(prompt));
        m_view->onPointPicked = [&](Point p) {
            picked = p;
            loop.quit();
        };
        m_view->onPointCancelled = [&] { loop.quit(); };
        m_view->setFocus();
        loop.exec();
        m_view->onPointPicked = nullptr;
        m_view->onPointCancelled = nullptr;
        refreshPrompt();
        return picked;
    };
}

// Returns null for a name with no registered action, so callers must check the result.
QAction* MainWindow::menuAction(const QString& name) const {
    auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

QToolButton* MainWindow::frameButton(const QString& name) const {
    auto it = m_frameButtons.find(name);
    return it == m_frameButtons.end() ? nullptr : it->second;
}

// ---- Caption, prompt, toolbar ----------------------------------------------------------------

void MainWindow::refreshCaption() {
    m_session->refreshCaption();
}

void MainWindow::showCaption(const std::string& text) {
    setWindowTitle(QString::fromStdString(text));
}

void MainWindow::setDrawingPath(const std::string& path) {
    m_session->setDrawingPath(path);
}

void MainWindow::setToolbarExpanded(bool expanded) {
    // The width is stored in the shared state as well, so `stateChanged` reapplies the same width
    // later.
    m_state.toolbarWidth = expanded ? kToolbarExpanded : kToolbarCollapsed;
    m_toolbar->setExtent(m_state.toolbarWidth);
}

// Also updates the scale button's text and copies the engine history lines that are not yet shown
// into the command line's history.
void MainWindow::refreshPrompt() {
    m_commandLine->setPrompt(QString::fromStdString(m_processor->prompt()));
    // The scale button follows every open, new drawing, import and scale change.
    if (auto it = m_frameButtons.find("SSCommand1"); it != m_frameButtons.end())
        it->second->setText(QString::fromStdString(m_state.scaleCaption));
    // New lines of the engine's history go to the command line's history.
    const auto& lines = m_processor->history();
    // `m_historyShown` counts the engine lines already copied. If the history became shorter than
    // that count, copying starts again from the first line.
    if (m_historyShown > lines.size())
        m_historyShown = 0;
    // Equal length but a different last line means the bounded history dropped old lines while
    // adding new ones. Example: lines `[a,b,c]` shown, then `d` is added and `a` dropped, giving
    // `[b,c,d]`. The backward search finds `c` at index 1, the count becomes 2, and only `d` is
    // appended. If `c` is no longer present, every line is appended.
    if (m_historyShown == lines.size() && !lines.empty() && lines.back() != m_lastHistoryLine) {
        // The engine keeps a bounded history and drops its oldest lines: continue after the
        // last line shown.
        m_historyShown = 0;
        for (size_t i = lines.size(); i-- > 0;)
            if (lines[i] == m_lastHistoryLine) {
                m_historyShown = i + 1;
                break;
            }
    }
    for (; m_historyShown < lines.size(); ++m_historyShown)
        m_commandLine->appendHistory(QString::fromStdString(lines[m_historyShown]));
    if (!lines.empty())
        m_lastHistoryLine = lines.back();
}

void MainWindow::drawingReplaced() {
    m_view->drawingReplaced();
    refreshLayerStrip();
    refreshCaption();
}

// Pressing the spare toggle first releases any electrical tool, so the engine command does not run
// alongside it. Focus returns to the view afterwards so the next keys and clicks go to the
// drawing.
void MainWindow::runEngineCommand(const char* name, bool releaseElectricalTools) {
    if (releaseElectricalTools)
        m_toggles->pressSpare();
    m_processor->runCommand(name);
    refreshPrompt();
    m_view->update();
    m_view->setFocus();
}

// Mode labels are synced after the key because keys can switch object snap, grid, snap-to-grid or
// polar.
void MainWindow::sendKey(int key, int flags) {
    m_processor->keyDown(key, flags);
    syncModeLabels();
    refreshPrompt();
    m_view->update();
}

// ---- SessionView ---------------------------------------------------------------------------

void MainWindow::showCoordinates(Point world) {
    // Every pointer move clears the information text in the status panel.
    m_status->setCoordinates(world.x, world.y);
    m_status->setInformation({});
}

// Reads one `ModeState` snapshot and pushes it to the four status labels and the two settings-menu
// entries. Entries that are not registered are skipped.
void MainWindow::syncModeLabels() {
    const ModeState s = m_processor->modes();
    m_status->setModeOn(DrawingMode::ObjectSnap, s.objectSnap);
    m_status->setModeOn(DrawingMode::Grid, s.grid);
    m_status->setModeOn(DrawingMode::SnapToGrid, s.snapToGrid);
    m_status->setModeOn(DrawingMode::Polar, s.polar);
    // The settings menu follows the engine too (tools switch grips off, the image export
    // makes the background white).
    if (QAction* grips = menuAction("mnugrip"))
        grips->setChecked(s.grips);
    if (QAction* background = menuAction("mnuzeminbey"))
        background->setText(
            QString::fromUtf8(m_cad.settings().whiteBackground ? "Zemin Siyah" : "Zemin Beyaz"));
}

void MainWindow::toolFramesEnabled(bool enabled) {
    m_topFrame->setEnabled(enabled);
    m_toolbar->setEnabled(enabled);
}

void MainWindow::crosshairChanged(bool) {
    m_view->update();
}

// Only visible top-level windows named `Layer` or `kapak` are raised above the others.
void MainWindow::raiseToolWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() &&
            (w->objectName() == "Layer" || w->objectName() == "kapak"))
            w->raise();
}

void MainWindow::projectChecked() {
    m_checkDock->showResult();
    m_checkDock->show();
    m_checkDock->raise();
}

void MainWindow::showInformation(const std::string& text) {
    m_status->setInformation(QString::fromStdString(text));
}

// `m_view` can be null here once the destructor has deleted it.
void MainWindow::outlineChanged() {
    if (m_view)
        m_view->update();
}

// The tooltip goes to the top-frame button of that name if there is one, otherwise to a toolbar
// child with that object name. If neither exists, nothing changes.
void MainWindow::toolTipChanged(const std::string& name, const std::string& tip) {
    const QString qname = QString::fromStdString(name);
    QWidget* b = nullptr;
    if (auto it = m_frameButtons.find(qname); it != m_frameButtons.end())
        b = it->second;
    else if (m_toolbar)
        b = m_toolbar->findChild<QWidget*>(qname);
    if (b)
        b->setToolTip(QString::fromStdString(tip));
}

void MainWindow::repaint() {
    if (m_view) {
        m_view->invalidate();
        refreshPrompt();
    }
}

void MainWindow::selectionChanged() {
    if (m_view)
        m_view->update();
}

void MainWindow::toolChanged(const std::string& name, bool down) {
    const QString qname = QString::fromStdString(name);
    // Only registered toggles whose state actually differs are set, so matching states are left
    // untouched.
    if (m_toggles->button(qname) && m_toggles->isDown(qname) != down)
        m_toggles->setDown(qname, down);
}

// Reapplies every piece of the shared state to the widgets: toolbar width, enabled frames, view
// cache, layer strip, mode labels, prompt and command availability.
void MainWindow::stateChanged() {
    m_toolbar->setExtent(m_state.toolbarWidth);
    toolFramesEnabled(m_state.toolFramesEnabled);
    if (m_view)
        m_view->invalidate();
    refreshLayerStrip();
    syncModeLabels();
    refreshPrompt();
    updateCommandAvailability();
}

void MainWindow::formsChanged() {}

// A size of 0 turns the magnifier off, and the `mercek` button is unchecked to match; any positive
// size checks it.
void MainWindow::magnifierChanged(int size) {
    m_view->setMagnifier(size);
    if (auto it = m_frameButtons.find("mercek"); it != m_frameButtons.end())
        it->second->setChecked(size > 0);
}

// The aerial window is created on first use and reused after that. Each call resets it to 300×300
// at the window's top-left corner on the screen and refreshes it. It always returns true.
bool MainWindow::showAerialView() {
    constexpr int kAerialSide = 300;
    if (!m_aerial) {
        m_aerial = new AerialView(m_cad, this);
        m_aerial->onViewMoved = [this] {
            m_view->update();
            syncModeLabels();
        };
    }
    m_aerial->resize(kAerialSide, kAerialSide);
    m_aerial->move(mapToGlobal(QPoint(0, 0)));
    m_aerial->show();
    m_aerial->raise();
    m_aerial->refresh();
    return true;
}

// Maps menu and button names to window-side actions; several names share one action, such as
// `mnuoniz` and `onizle` both opening the preview. An unknown name returns false without doing
// anything, leaving it to the caller to handle elsewhere.
bool MainWindow::runWindowEntry(const std::string& name, int button) {
    static const std::map<std::string, std::function<void(MainWindow*)>> entries = {
        {"mnuyazayar", [](MainWindow* w) { w->printerSetup(); }},
        {"mnuoniz", [](MainWindow* w) { w->printPreview(); }},
        {"onizle", [](MainWindow* w) { w->printPreview(); }},
        {"mnuyazdir", [](MainWindow* w) { w->printDrawing(); }},
        {"yazdir", [](MainWindow* w) { w->printDrawing(); }},
        {"mnupdfyaz", [](MainWindow* w) { w->printToPdf(); }},
        {"mnuyazkalit", [](MainWindow* w) { w->showPrinterQuality(); }},
        {"mnucikis", [](MainWindow* w) { w->close(); }},
        {"mnukatman", [](MainWindow* w) { w->openLayerDialog(); }},
        {"SSCommand7", [](MainWindow* w) { w->openLayerDialog(); }},
        {"mnuyaztip", [](MainWindow* w) { w->openTextStyleDialog(); }},
        {"mnucizgikal", [](MainWindow* w) { w->openOptionsDialog(); }},
        {"mnugenayar", [](MainWindow* w) { w->openOptionsDialog(); }},
        {"mnuciztipekle", [](MainWindow* w) { w->openLinetypeDialog(); }},
        {"mnucizyard", [](MainWindow* w) { w->openDraftingSettings(0); }},
        {"mnyardim1", [](MainWindow* w) { w->showHelp(); }},
        {"katmanlistesi", [](MainWindow* w) { w->layersForm().openListManager(); }},
    };
    auto it = entries.find(name);
    if (it == entries.end())
        return false;
    it->second(this);
    return true;
}

// ---- Closing and resizing
// -------------------------------------------------------------------------

std::string MainWindow::closeQuestion(const std::string& path) {
    return Session::closeQuestion(path);
}

bool MainWindow::confirmClose() {
    return m_session->confirmClose();
}

// Once a close has been confirmed, `m_closing` makes any later close event pass without asking
// again. Other visible top-level windows are closed only after the user agrees.
void MainWindow::closeEvent(QCloseEvent* e) {
    if (m_closing) {
        e->accept();
        return;
    }
    if (!confirmClose()) {
        e->ignore();
        return;
    }
    m_closing = true;
    // Every other window of the program closes with the main window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    e->accept();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // A zero-sized resize is ignored, so neither the start documents nor the top frame are
    // triggered by it.
    if (width() <= 0 || height() <= 0)
        return;
    // The flag is cleared before queuing, so the start documents are opened once even though
    // resizes keep coming. The queued call runs after this resize returns.
    if (m_startDocumentsPending) {
        // Opened after the resize has finished, so that the window is on the screen first.
        m_startDocumentsPending = false;
        QMetaObject::invokeMethod(
            this, [this] { openStartDocuments(); }, Qt::QueuedConnection);
    }
    // The top frame is shown on the first real resize. Focus moves to the status panel and back so
    // the view receives a fresh focus-in, which refreshes the caption through `focusEntered`, even
    // if it already had focus.
    if (!m_topFrame->isVisible()) {
        m_topFrame->setVisible(true);
        m_status->setFocus();
        m_view->setFocus();
    }
}

// Runs at most once: the pending flag is cleared before the open, so a failed open is not retried.
// The result is the session's answer.
bool MainWindow::openCommandLineFile() {
    if (!m_state.commandLineOpenPending)
        return false;
    m_state.commandLineOpenPending = false;
    const bool ran = m_session->openCommandLineFile(m_options.commandLine.toStdString());
    m_status->setFocus();
    m_view->setFocus();
    return ran;
}

// No events are intercepted here; everything is passed to `QMainWindow`.
bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    return QMainWindow::eventFilter(watched, e);
}

} // namespace dvp::app
