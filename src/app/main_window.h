// The main window `yeni`: the drawing view `cadView` with the hidden scratch drawing
// `cadScratch`, the menu bar, the top frame `arac2` (file, edit, draw and view buttons and
// the current-layer strip), the electrical toolbar `araclar`, the command line and the
// status bar `Picture1`. It owns the shared program state and routes the view's engine
// events to the active tool. It lives for the whole run.
#pragma once

#include <QMainWindow>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/print_support.h"
#include "app/qt_interaction.h"
#include "engine/cad.h"
#include "engine/commands/command_processor.h"
#include "model/data_paths.h"
#include "model/program_state.h"
#include "session/session.h"

class QAction;
class QFrame;
class QMenu;
class QPrinter;
class QTimer;
class QToolButton;

namespace dvp {
class CommandProcessor;
class LayersForm;
class DrawingFiles;
struct Clipboard;
struct FileCommandHooks;
} // namespace dvp

namespace dvp::app {

class CommandLine;
class DrawingView;
class ElectricalToolbar;
class LayerStrip;
class ProjectCheckDock;
class StatusPanel;
class ToolToggles;

struct MainWindowOptions {
    // The command line: one path, possibly in double quotes; empty for none.
    QString commandLine;
    // The welcome window; tests and the screenshot mode go without it.
    bool showWelcome = true;
    // Modal questions answered by this Interaction instead of dialogs (tests).
    Interaction* answerer = nullptr;
    // The data folders; by default from the environment.
    std::optional<DataPaths> dataPaths;
    // The installation owner shown in the caption.
    std::string ownerText;
    // Fill the document commands with the file subsystem's commands (tests may set their own).
    bool fileCommands = true;
    // At start, offer the drawings that a crashed run left in the recovery folder (the
    // program does; tests and the screenshot mode do not).
    bool offerRecovery = false;
};

class MainWindow : public QMainWindow, public SessionView {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowOptions options = {});
    ~MainWindow() override;

    // ---- What the tools and commands of the program reach ----
    Session& session() { return *m_session; }
    Cad& cadView() { return m_session->cad(); }
    Cad& cadScratch() { return m_session->scratch(); }
    ProgramState& state() { return m_session->state(); }
    Interaction& ui() { return m_ui; }
    QtInteraction& qtInteraction() { return m_ui; }
    EventRouter& router() { return m_session->router(); }
    CommandProcessor& processor() { return m_session->processor(); }
    Clipboard& clipboard() { return m_session->clipboard(); }
    DocumentCommands& documents() { return m_session->documents(); }
    const DataPaths& dataPaths() const { return m_session->paths(); }
    DrawingView* view() const { return m_view; }
    CommandLine* commandLine() const { return m_commandLine; }
    StatusPanel* statusPanel() const { return m_status; }
    ElectricalToolbar* electricalToolbar() const { return m_toolbar; }
    QFrame* topFrame() const { return m_topFrame; }
    ToolToggles& toggles() { return *m_toggles; }
    LayerStrip* layerStrip() const { return m_layerStrip; }
    // A menu entry by its name ("mnukaydet"); nullptr when there is none.
    QAction* menuAction(const QString& name) const;
    // A button of the top frame by its name ("kaydet").
    QToolButton* frameButton(const QString& name) const;
    // Gives a menu entry its command and enables it (the session's table is the one place
    // entries get their commands; this binds the entry there).
    void bindMenuAction(const QString& name, std::function<void()> handler);
    // Re-enables the entries and buttons whose command became available.
    void updateCommandAvailability();

    // ---- The main window's own operations ----
    // The caption "Devreplan (" + owner + ") " + path.
    void refreshCaption();
    // The path of the current drawing (`kutu`'s file name); empty for an unsaved drawing.
    void setDrawingPath(const std::string& path);
    // The electrical toolbar: 12 pixels collapsed, 800 expanded.
    void setToolbarExpanded(bool expanded);
    // Shows the current layer in the strip.
    void refreshLayerStrip();
    // The Layers window `Layer` (layer grid and layer lists), made on first use.
    LayersForm& layersForm();
    // The command-line file: "dvp" opens it, "dwg"/"dxf" imports it, other extensions are
    // ignored. True when a command ran. Done once, at the first resize after start-up.
    bool openCommandLineFile();
    // Closing: the save question when the drawing has unsaved changes; true when the window
    // may close.
    bool confirmClose();
    // Runs an engine command by name, first releasing the electrical tools (`yedek`).
    void runEngineCommand(const char* name, bool releaseElectricalTools = true);
    // Sends an engine key-down event as the view does (F3, Delete, ...).
    void sendKey(int key, int flags = 0);
    // Printing: the print dialog, the print preview, and PDF through the printer's page.
    void printDrawing();
    void printPreview();
    void printToPdf();
    // Writes the drawing to a PDF file with the current print settings, with a progress bar
    // that can cancel it; false with the program's message when the file cannot be written,
    // false without one when it was cancelled.
    bool writePdf(const std::string& path);
    PrintSettings& printSettings() { return m_printSettings; }

    // ---- The router's window side (the session routes; the window shows) ----
    void releaseTools() { m_session->releaseTools(); }
    void syncModeLabels();
    void setToolFramesEnabled(bool enabled) { m_session->setToolFramesEnabled(enabled); }
    void setCrosshair(bool on) { m_session->setCrosshair(on); }
    bool crosshair() const { return m_session->crosshair(); }
    std::string activeTool() const { return m_session->activeTool(); }

    // ---- SessionView ----
    void showCaption(const std::string& text) override;
    void showCoordinates(Point world) override;
    void modesChanged() override { syncModeLabels(); }
    void toolFramesEnabled(bool enabled) override;
    void crosshairChanged(bool on) override;
    void raiseToolWindows() override;
    void repaint() override;
    void selectionChanged() override;
    void toolChanged(const std::string& name, bool down) override;
    void drawingReplaced() override;
    void stateChanged() override;
    bool runWindowEntry(const std::string& name, int button) override;
    void formsChanged() override;
    void magnifierChanged(int size) override;
    bool showAerialView() override;
    void showInformation(const std::string& text) override;
    void outlineChanged() override;
    void toolTipChanged(const std::string& name, const std::string& tip) override;
    void projectChecked() override;
    // The findings list of "Proje Denetimi" (hidden until the first check).
    ProjectCheckDock* projectCheckDock() const { return m_checkDock; }

    // The close question.
    static std::string closeQuestion(const std::string& path);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A page's progress through the window's progress bar; false once the user cancelled.
    std::function<bool(int)> pageProgress(const std::string& what);
    // main_window.cpp
    void buildLayout();
    void connectWidgets();
    void refreshPrompt();
    // main_window_menus.cpp
    void buildMenus();
    void buildTopFrame();
    // Runs an entry of the session's menu table and shows what it changed.
    void runMenuEntry(const std::string& name, int button = 1);
    QToolButton* addFrameButton(const MenuItem& item);
    void buildElectricalTools();
    // main_window_startup.cpp
    void startUp();
    void applyStandardTextStyle();
    void applyEngineStrings();
    // main_window_view.cpp: the view, mode and settings commands
    void modeLabelClicked(int mode);
    void modeLabelRightClicked(int mode);
    void toggleBackground();
    void toggleGrips();
    void layerVisibilityClicked();
    void layerLockClicked();
    void openLayerDialog();
    void setDefaultLayers();
    void openTextStyleDialog();
    void openLinetypeDialog();
    void openDraftingSettings(int page);
    void openOptionsDialog();
    void openPropertiesDialog();
    void runGuiAction(const std::string& action);
    void showHelp();
    // main_window_desktop.cpp: autosave timer, recovery at start, recent files
    void installDesktop();
    void restartAutosaveTimer();
    void refreshRecentMenu();
    // The recovery offer, then the command-line file, once after start-up.
    void openStartDocuments();
    // main_window_print.cpp
    QPrinter& printer();
    bool askPrintSettings();
    void printerSetup();
    void showPrinterQuality();

    MainWindowOptions m_options;
    QtInteraction m_ui;
    std::unique_ptr<Session> m_session;
    // Short names for what the window's code reaches most; all of it is the session's.
    Cad& m_cad;
    Cad& m_scratch;
    ProgramState& m_state;
    class AerialView* m_aerial = nullptr;
    ProjectCheckDock* m_checkDock = nullptr;
    // The session's toggles that belong in the top frame (name, tooltip).
    std::vector<std::pair<QString, QString>> m_topFrameTools;
    CommandProcessor* m_processor;
    DocumentCommands& m_docs;
    const DataPaths& m_paths;

    DrawingView* m_view = nullptr;
    CommandLine* m_commandLine = nullptr;
    StatusPanel* m_status = nullptr;
    ElectricalToolbar* m_toolbar = nullptr;
    QWidget* m_toolbarColumn = nullptr;
    QFrame* m_topFrame = nullptr;
    LayerStrip* m_layerStrip = nullptr;
    LayersForm* m_layersForm = nullptr;
    ToolToggles* m_toggles = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    PrintSettings m_printSettings;
    std::map<QString, QAction*> m_actions;
    std::map<QString, QToolButton*> m_frameButtons;
    size_t m_historyShown = 0; // lines of the engine's history already in the command line
    std::string m_lastHistoryLine;
    bool m_closing = false;
    bool m_startDocumentsPending = true;
    QTimer* m_autosaveTimer = nullptr;
    QMenu* m_recentMenu = nullptr;
};

} // namespace dvp::app
