// The program without its window: the drawing and the scratch drawing, the shared program
// state, the command processor, the event router with its routing table, the tools of the
// toolbar toggles, the pending point actions, the menu and toolbar tables and the open forms.
// The main window is a face over one Session; tests and the command line drive the same
// Session headless.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calc/lighting_command.h"
#include "engine/cad.h"
#include "engine/interaction.h"
#include "engine/shape.h"
#include "model/data_paths.h"
#include "model/program_state.h"
#include "session/document_commands.h"
#include "session/event_router.h"
#include "session/menu_table.h"
#include "symbols/luminaire_layout.h"

namespace dvp {

class CommandProcessor;
class DrawingFiles;
class Form;
class PickListForm;
struct IletiServices;
class RecoveryStore;
class LabelIndex;
struct ProjectCheck;
struct Clipboard;
struct ProjectSet;
struct FileCommandHooks;

// What the session tells the window around it. Every method has a headless default.
class SessionView {
public:
    virtual ~SessionView() = default;
    virtual void showCaption(const std::string& text) {}
    virtual void showCoordinates(Point world) {}
    // The mode states, grips or background changed in the engine.
    virtual void modesChanged() {}
    virtual void toolFramesEnabled(bool enabled) {}
    virtual void crosshairChanged(bool on) {}
    virtual void raiseToolWindows() {}
    virtual void repaint() {}
    virtual void selectionChanged() {}
    // A toggle of the toolbars went down or up.
    virtual void toolChanged(const std::string& name, bool down) {}
    // The drawing was replaced or reloaded, or the state a file command changes did (path,
    // toolbar width, frames, current layer).
    virtual void drawingReplaced() {}
    virtual void stateChanged() {}
    // The window's own entries (printing, engine setting dialogs); false when the window has
    // no such entry (headless).
    virtual bool runWindowEntry(const std::string& name, int button) { return false; }
    // Tool windows opened beside the drawing (modeless forms) were opened or closed.
    virtual void formsChanged() {}
    // The magnifier around the cursor: its size in pixels, 0 when off.
    virtual void magnifierChanged(int size) {}
    // The aerial view of the whole drawing; false when the window has none (headless).
    virtual bool showAerialView() { return false; }
    // The information box `Text3` of the status bar (cleared by every mouse move).
    virtual void showInformation(const std::string& text) {}
    // A project check ran: its findings list beside the drawing shows the new result.
    virtual void projectChecked() {}
    // The placing tools' outline over the drawing changed (only the overlay is painted).
    virtual void outlineChanged() {}
    // A toolbar button's tip changed (`tefris` names its target layer).
    virtual void toolTipChanged(const std::string& name, const std::string& tip) {}
};

// A toolbar toggle's tool: its event sink while the toggle is down, and what a left press
// (switching it on) and a right press do.
struct SessionTool {
    std::string name;
    EventSink* events = nullptr;
    std::function<void()> press;
    std::function<void()> rightPress;
    // What switching the toggle off does (the toggle went up, or another went down).
    std::function<void()> release;
    // A push button rather than a toggle (`kes`): it runs `press` and stays up.
    bool pushButton = false;
    // A toggle of the top frame (offset, break, corner) rather than of the electrical toolbar.
    bool topFrame = false;
    // The button's tip; empty: the window's own table gives it.
    std::string tip;
};

struct SessionOptions {
    DataPaths paths = DataPaths::fromEnvironment();
    std::string ownerText;
    // The file subsystem's commands in the document slots (tests may set their own).
    bool fileCommands = true;
    // Folders searched for the DWG converter.
    std::vector<std::string> converterFolders;
};

class Session : public RouterHost {
public:
    Session(Interaction& ui, SessionOptions options);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // ---- What the tools and commands reach ----
    Cad& cad() { return m_cad; }
    Cad& scratch() { return m_scratch; }
    ProgramState& state() { return m_state; }
    Interaction& ui() { return m_ui; }
    EventRouter& router() { return *m_router; }
    CommandProcessor& processor() { return *m_processor; }
    Clipboard& clipboard() { return *m_clipboard; }
    DocumentCommands& documents() { return m_docs; }
    const DataPaths& paths() const { return m_options.paths; }
    MenuTable& menus() { return m_menus; }
    const MenuTable& menus() const { return m_menus; }
    void setView(SessionView* view) { m_view = view ? view : &m_headless; }
    SessionView& view() { return *m_view; }

    // The start-up steps that do not need a window: engine settings, the "Standard" text
    // style, drawing aids, base layers, defaults of the shared state.
    void startUp();
    void applyStandardTextStyle();

    // ---- Toolbars ----
    void addTool(SessionTool tool);
    bool hasTool(const std::string& name) const { return m_tools.count(name) > 0; }
    bool isPushButton(const std::string& name) const {
        auto it = m_tools.find(name);
        return it != m_tools.end() && it->second.pushButton;
    }
    bool isToolDown(const std::string& name) const { return m_down == name; }
    // Presses a toolbar button as the window does: left switches a toggle on (or off when it is
    // down) and runs its press; right runs its right press. False for an unknown name.
    bool toolbar(const std::string& name, int button = button::Left);
    // Sets a toggle down (releasing the others) or up, without running its press.
    void setToolDown(const std::string& name, bool down);
    // The spare toggle `yedek`: every tool released.
    void releaseAllTools();
    std::vector<std::string> toolNames() const;
    // Changes the tip of a toolbar or top-frame button, in the window too.
    void setToolTip(const std::string& name, const std::string& tip);
    const SessionTool* tool(const std::string& name) const {
        auto it = m_tools.find(name);
        return it == m_tools.end() ? nullptr : &it->second;
    }
    // The outline a placing tool shows over the drawing while the mouse moves (drawing
    // coordinates; empty when none).
    const Primitives& toolOutline() const { return m_toolOutline; }
    void setToolOutline(Primitives outline);
    // The electrical pen's preview: the lines a press would draw (green, 2 pixels) and the
    // symbols it would insert (3 pixels); empty when none.
    const Primitives& penLines() const { return m_penLines; }
    const Primitives& penSymbols() const { return m_penSymbols; }

    // ---- Electrical symbols ----
    // A double-click on an entity with a symbol tool down: the symbol editor.
    void editSymbol(EntityId entity);
    // The selections dialog `ileti` for a block reference.
    void openSelectionsDialog(EntityId entity);
    IletiServices selectionsServices();
    // The label editor `Mesaj` over the selections dialog: add the label to the luminaire
    // workbook (`add`) or change its row.
    void editLuminaireLabel(const std::string& label, bool add);

    // ---- Input as the drawing view gives it (drawing coordinates) ----
    // A press while a pending point action waits for the mouse belongs to the window alone:
    // true when the action took it.
    bool pendingPress(Point world, int button);
    void press(Point world, int button, bool shift);
    void release(Point world, int button, bool shift);
    void move(Point world, bool shift);
    void doubleClick(Point world, int button);
    void keyDown(int key, int flags = 0);
    // Text typed into the command line and Enter.
    void type(const std::string& text);

    // ---- Menus ----
    // Runs a menu entry or top-frame button by name; false when it is unknown or not
    // available (the window greys such entries).
    bool menu(const std::string& name, int button = button::Left);
    bool available(const std::string& name) const;

    // ---- Forms ----
    // Shows a form through the interaction; a modeless one is kept among the open forms.
    void showForm(Form& form);
    // Keeps a modeless form alive while it is open (the session owns it).
    Form& keepForm(std::unique_ptr<Form> form);
    Form* openForm(const std::string& name);
    std::vector<Form*> openForms();
    void closeForm(const std::string& name);
    // The generic pick list `secim`/`List1`: its caption says what it chooses; choosing an
    // entry runs `choose` with it and hides the list.
    void showPickList(const std::string& caption, std::vector<std::string> items,
                      const std::string& selected, std::function<void(const std::string&)> choose);

    // "Resim Olarak Kaydet": the background becomes white (with the message saying so), then
    // the view is written as a raster image to the file the user names.
    void saveAsImage();
    // What writes the view as an image (the window's view, or the renderer headless); false
    // with the reason in `error`.
    using ImageWriter = std::function<bool(const std::string& path, std::string& error)>;
    void setImageWriter(ImageWriter writer) { m_imageWriter = std::move(writer); }
    // What writes the project set's PDF (the painting side, render/project_pdf); false with
    // the reason in `error`. Without one the command writes the workbook only and says so.
    using ProjectPdfWriter =
        std::function<bool(const ProjectSet& set, const std::string& path, std::string& error)>;
    void setProjectPdfWriter(ProjectPdfWriter writer) { m_projectPdfWriter = std::move(writer); }

    // ---- Lighting ----
    // "Özel Aydınlatma Hesabı Yap" of the selections dialog: the dialog `Ayd` for the room in
    // the shared state (`en`, `boy`, the reference point, an outline's perimeter) and `label`.
    // Its luminaire count (and label) for the count box; nothing when it was not completed.
    std::optional<LightingOutcome> specialLightingCalculation(const std::string& label);

    // The right press on the current-layer button (`Command1`): while the electrical layers do
    // not exist yet, asks and creates them with the built-in values; true when it did.
    bool setDefaultLayers();

    // The drawing named on the command line: "dvp" opens it, "dwg"/"dxf" imports it, other
    // extensions are ignored. True when a command ran.
    bool openCommandLineFile(const std::string& commandLine);
    // Closing: the save question when the drawing has unsaved changes; true when the program
    // may close.
    bool confirmClose();
    static std::string closeQuestion(const std::string& path);
    void setDrawingPath(const std::string& path);

    // ---- Autosave, recovery and recent files (session_recovery.cpp) ----
    // Writes the drawing to this session's recovery file when it changed since the last
    // autosave and has unsaved changes; the drawing's own file and its modified state stay.
    // True when a copy was written.
    bool autosave();
    // At start: offers the drawings that sessions which ended without closing left behind,
    // newest first (Yes opens one, No deletes it, Cancel asks again at the next start). True
    // when a recovered drawing was opened; it keeps its original path and counts as unsaved.
    bool offerRecovery();
    // The recovery file of this session, if it wrote one.
    std::string recoveryFile() const;
    // Minutes between autosaves (0: never); kept in the user folder.
    int autosaveMinutes() const { return m_autosaveMinutes; }
    void setAutosaveMinutes(int minutes);
    // The drawings opened or saved lately, newest first; kept in the user folder.
    const std::vector<std::string>& recentFiles() const { return m_recentFiles; }
    // Opens a drawing of the recent list (asking first to save the changes of the current
    // one). A file that is gone is said so and leaves the list. True when it was opened.
    bool openRecent(const std::string& path);

    // ---- Project check (session_check.cpp) ----
    // "Proje Denetimi": the whole check; the feed settings asked once when the drawing keeps
    // none; the boards' totals stored as one undo step. The window shows the findings.
    const ProjectCheck& checkProject();
    // The check again after edits: nothing asked, nothing stored, the drawing and its
    // modified state left as they were. While an engine command runs the last result stays
    // (the count would cancel the command) and false is returned.
    bool recheckProject();
    // The last check's result; nothing before the first check.
    const ProjectCheck* lastProjectCheck() const { return m_projectCheck.get(); }
    // A click on finding `index` of the last check: its entities selected and the view
    // zoomed to them. False when there is no such finding or none of its entities remains.
    bool showFinding(size_t index);

    // ---- RouterHost ----
    void refreshCaption() override;
    void showCaption(const std::string& text) override { m_ui.setCaption(text); }
    void showCoordinates(Point world) override { m_view->showCoordinates(world); }
    void releaseTools() override;
    void syncModeLabels() override { m_view->modesChanged(); }
    void setToolFramesEnabled(bool enabled) override;
    void setCrosshair(bool on) override;
    bool crosshair() const override;
    void raiseToolWindows() override { m_view->raiseToolWindows(); }
    void repaintView() override { m_view->repaint(); }
    void selectionChanged() override { m_view->selectionChanged(); }
    std::string activeTool() const override { return m_down; }

private:
    void installFileCommands();
    void installTools();
    void installMenus();
    void installPointActions();
    void installBoardEntries();
    // The calculations' menu entries, toolbar button and point actions.
    void installCalculations();
    // The electrical symbols' tools, their pickers and the double-click editing.
    void installSymbols();
    // The electrical pen `kalem` (session_pen.cpp).
    void installPen();
    // The load schedules' entries, buttons and point actions (session_schedules.cpp).
    void installSchedules();
    // The drawing aids: offset, break, corner, mirror repair, names, scale, symbol library
    // (session_aids.cpp).
    void installAids();
    // The "Seç" menu, the selection buttons and the tidying after a feed symbol is erased
    // (session_selection.cpp).
    void installSelection();
    // The multi-line tool `teklicokluhat` (session_multi_line.cpp).
    void installMultiLine();
    // The riser diagram, cover page and irrigation project (session_generated.cpp).
    void installGeneratedDrawings();
    // A fresh drawing for a generated sheet, after the save-changes question, with the
    // electrical layers and the block library `library` (program data folder) loaded. False
    // when the question was cancelled.
    bool freshGeneratedDrawing(const std::string& library);
    // "Kapak": the cover template filled in the scratch drawing and pasted.
    void coverPage();
    // "Proje Dosyası Oluştur" (`mnuprojedosyasi`): the project set as a PDF and a workbook
    // (session_project_set.cpp).
    void installProjectSet();
    void projectSetFiles();
    // The luminaire layout tools, the counting entries and the lighting calculation
    // (session_lighting.cpp).
    void installLighting();
    // The selections dialog's lighting services: the full calculation, the quick estimate and
    // the room size of the layout (session_lighting.cpp).
    void addLightingServices(IletiServices& services);
    // The luminaire tab in layout mode for the room in the shared state; nothing when
    // cancelled.
    std::optional<LayoutChoice> layoutDialog();
    // After a file command: the drawing's name follows the path, the window follows the state.
    void followState();
    // session_check.cpp
    void installProjectCheck();
    const ProjectCheck& runCheck(bool quiet);
    // session_recovery.cpp
    void installRecovery();
    void loadProgramSettings();
    void saveProgramSettings() const;
    // After a file command or a close: the recent list learns the path; an unmodified
    // drawing needs no recovery file.
    void afterFileCommand();
    void rememberFile(const std::string& path);

    Interaction& m_ui;
    SessionOptions m_options;
    Cad m_cad;
    Cad m_scratch;
    ProgramState m_state;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<EventRouter> m_router;
    std::unique_ptr<CommandProcessor> m_processor;
    std::unique_ptr<DrawingFiles> m_files;
    std::unique_ptr<FileCommandHooks> m_fileHooks;
    DocumentCommands m_docs;
    MenuTable m_menus;
    std::map<std::string, SessionTool> m_tools;
    std::vector<std::string> m_toolOrder;
    std::string m_down;
    std::vector<std::unique_ptr<Form>> m_forms;
    // Tools owned by the session (circuit number, cross-section, ...).
    std::vector<std::shared_ptr<void>> m_ownedTools;
    ImageWriter m_imageWriter;
    ProjectPdfWriter m_projectPdfWriter;
    bool m_magnifierOn = false;
    Primitives m_toolOutline;
    Primitives m_penLines;
    Primitives m_penSymbols;
    std::unique_ptr<RecoveryStore> m_recovery;
    uint64_t m_changeCount = 0;
    uint64_t m_autosavedCount = 0;
    int m_autosaveMinutes = 5;
    std::vector<std::string> m_recentFiles;
    std::shared_ptr<ProjectCheck> m_projectCheck;
    std::shared_ptr<LabelIndex> m_checkLabels;
    SessionView m_headless;
    SessionView* m_view = &m_headless;
};

} // namespace dvp
