// The session: construction, start-up without a window, the toolbar toggles, the menu table's
// dispatch, forms and the pick list, the command-line file and closing.
#include "session/session.h"

#include "engine/commands/command_processor.h"
#include "engine/form.h"
#include "engine/text_case.h"
#include "engine/transfer.h"
#include "files/drawing_files.h"
#include "files/file_commands.h"
#include "files/layer_defaults_sheet.h"
#include "model/layers.h"
#include "session/pick_list_form.h"
#include "session/recovery.h"

namespace dvp {

namespace {

// The version of DWG and DXF files the engine writes.
constexpr int kFileVersion = 9;

// The tool toggles the right button in the view releases, in the order they are tested.
const char* const kReleasedTools[] = {
    "priz",    "kalem", "ittir", "sec",    "oztasi", "zayif", "Pano",     "baski",        "lamba",
    "Anahtar", "Aplik", "buat",  "fillet", "kesit",  "kir",   "linyenum", "teklicokluhat"};

} // namespace

// The clipboard is created before the processor, which is handed its raw pointer. The router and
// processor are given `m_cad`, `m_state` and `m_ui`, which are declared before them and so already
// built. The install steps below then fill the menu table, the tool map and the router's tables.
Session::Session(Interaction& ui, SessionOptions options)
    : m_ui(ui), m_options(std::move(options)) {
    // The owner text is copied into the shared state so code that sees only `ProgramState` can
    // read it.
    m_state.ownerText = m_options.ownerText;
    m_clipboard = std::make_unique<Clipboard>();
    m_router = std::make_unique<EventRouter>(m_cad, m_state, m_ui, *this);
    m_processor = std::make_unique<CommandProcessor>(m_cad, &m_ui, m_clipboard.get());
    // A big drawing's load can be cancelled from its progress bar.
    m_cad.loadCancelCheck = [this] { return m_ui.cancelRequested(); };
    // With `fileCommands` off, the document slots in `m_docs` are left for the caller to fill.
    // Every other install step runs in both cases.
    if (m_options.fileCommands)
        installFileCommands();
    installMenus();
    installTools();
    installBoardEntries();
    installPointActions();
    installCalculations();
    installSchedules();
    installAids();
    installSelection();
    installMultiLine();
    installGeneratedDrawings();
    installProjectSet();
    installSymbols();
    installPen();
    installLighting();
    installRecovery();
    installProjectCheck();
}

// `m_router` is declared after `m_cad`, so it is destroyed first. Detaching the sink here keeps
// the engine from holding a pointer to the destroyed router while the rest of the session is torn
// down.
Session::~Session() {
    m_cad.setEventSink(nullptr);
}

// An existing "Standard" style is not kept as found: its font and height are set to "cm" and 8
// either way. A falsy id from the lookup means no such style exists.
void Session::applyStandardTextStyle() {
    StyleId standard = m_cad.cadFindTextStyle("Standard");
    if (!standard)
        standard = m_cad.cadAddTextStyle("Standard", "cm", 8);
    m_cad.cadSetTextStyleFont(standard, "cm");
    m_cad.cadSetTextStyleHeight(standard, 8);
    m_state.standardTextStyle = standard;
}

// Must run once after construction; until then the router receives no engine events.
void Session::startUp() {
    // The engine's events come to the router.
    m_cad.setEventSink(m_router.get());
    // Engine identity and settings: crosshair and grips off; versions of the files written.
    for (Cad* cad : {&m_cad, &m_scratch}) {
        // The scratch drawing gets the same identity and file versions as the main one, so files
        // written from either match.
        cad->cadSetAppName("Devreplan");
        cad->cadSetParam("crosshair", 0);
        cad->cadSetParam("grips", 0);
        cad->CadSetDwgVersion(kFileVersion);
        cad->CadSetDxfVersion(kFileVersion);
    }
    // The electrical toolbar collapsed.
    m_state.toolbarWidth = kToolbarCollapsed;
    // Shared-state defaults: offset distance 5 and power factor 0.8.
    m_state.offsetDistance = 5;
    m_state.powerFactor = 0.8f;
    applyStandardTextStyle();
    // Object snap on with the standard modes, polar tracking on.
    DrawingAids aids = m_processor->drawingAids();
    aids.objectSnapOn = true;
    aids.snapModes = snap::Standard;
    aids.polarOn = true;
    m_processor->setDrawingAids(aids);
    // Five extensions map onto three reader names, registered on the main drawing only.
    for (const auto& [ext, reader] : {std::pair{"jpg", "ImgReadJPEG"},
                                      {"jpeg", "ImgReadJPEG"},
                                      {"tif", "ImgReadTIFF"},
                                      {"tiff", "ImgReadTIFF"},
                                      {"gif", "ImgReadGIF"}})
        m_cad.cadRegisterImageReader(ext, reader, "image", 1);
    m_state.lightingSectionText = "2x1.5";
    // The base layers must be created before the history is cleared. Clearing it afterwards means
    // the start-up edits can be neither undone nor counted as unsaved changes.
    createBaseLayers(m_cad, m_state);
    m_state.scheduleVariant = 1;
    m_cad.drawing().history().clear();
    m_cad.drawing().setModified(false);
    m_view->modesChanged();
}

// ---- Toolbars --------------------------------------------------------------------------------

void Session::addTool(SessionTool tool) {
    // The name is copied first because `tool` is moved below. Re-adding a name replaces its
    // settings but keeps its first place in `m_toolOrder`. Only a tool with an event sink is
    // registered with the router.
    const std::string name = tool.name;
    if (!m_tools.count(name))
        m_toolOrder.push_back(name);
    if (tool.events)
        m_router->registerTool(name, tool.events);
    m_tools[name] = std::move(tool);
}

std::vector<std::string> Session::toolNames() const {
    return m_toolOrder;
}

// Tools are searched before menu items. An unknown name returns without telling the view.
void Session::setToolTip(const std::string& name, const std::string& tip) {
    if (auto it = m_tools.find(name); it != m_tools.end())
        it->second.tip = tip;
    else if (MenuItem* item = m_menus.find(name))
        item->toolTip = tip;
    else
        return;
    m_view->toolTipChanged(name, tip);
}

// At most one toggle is down, held in `m_down`. Example: with A down, `setToolDown("B", true)`
// sets `m_down` to B, runs A's release, then reports (A, up) and (B, down). Pressing an
// already-down tool, or raising one that is not down, does nothing. Because `m_down` changes
// before the release runs, a release that reads `activeTool()` sees the new tool.
void Session::setToolDown(const std::string& name, bool down) {
    auto switchedOff = [this](const std::string& tool) {
        auto it = m_tools.find(tool);
        if (it != m_tools.end() && it->second.release)
            it->second.release();
    };
    if (down) {
        if (m_down == name)
            return;
        const std::string previous = m_down;
        m_down = name;
        if (!previous.empty()) {
            switchedOff(previous);
            m_view->toolChanged(previous, false);
        }
        m_view->toolChanged(name, true);
    } else if (m_down == name) {
        m_down.clear();
        switchedOff(name);
        m_view->toolChanged(name, false);
    }
}

// Two empty outlines in a row skip the repaint. Any other change is stored and repainted.
void Session::setToolOutline(Primitives outline) {
    if (outline.empty() && m_toolOutline.empty())
        return;
    m_toolOutline = std::move(outline);
    m_view->outlineChanged();
}

void Session::releaseAllTools() {
    if (!m_down.empty())
        setToolDown(m_down, false);
}

// A right press runs `rightPress` if it has one. Any button other than left or right is ignored.
// Both still return true, since the name was known.
bool Session::toolbar(const std::string& name, int button) {
    auto it = m_tools.find(name);
    if (it == m_tools.end())
        return false;
    const SessionTool& tool = it->second;
    if (button == button::Right) {
        if (tool.rightPress)
            tool.rightPress();
        return true;
    }
    if (button != button::Left)
        return true;
    // A push button runs its press and never becomes `m_down`.
    if (tool.pushButton) {
        if (tool.press)
            tool.press();
        return true;
    }
    // Left on a toggle that is already down raises it without running its press.
    if (m_down == name) {
        setToolDown(name, false);
        return true;
    }
    setToolDown(name, true);
    if (tool.press)
        tool.press();
    return true;
}

void Session::releaseTools() {
    // Only `m_down` can match, and raising it clears `m_down`, so at most one name of the list is
    // acted on.
    for (const char* name : kReleasedTools) {
        if (m_down != name)
            continue;
        m_cad.cadCancelCommand();
        // The pen stays down while it had a selection: this press only clears the selection, so
        // releasing the pen takes two right presses.
        if (std::string_view(name) == "kalem" && m_cad.cadSelectedCount() > 0) {
            // The pen first gives up its selection; the next right press releases it.
            m_cad.cadUnselectAll();
            m_cad.cadRedraw();
            continue;
        }
        setToolDown(name, false);
    }
}

// ---- Input -----------------------------------------------------------------------------------

bool Session::pendingPress(Point world, int button) {
    // Only left and right presses, and only while the pending action has a mouse-down handler, are
    // routed here. Any other press returns false and goes to the processor.
    if (m_state.pendingPointAction.empty() || (button != button::Left && button != button::Right))
        return false;
    if (!m_router->hasPointAction(m_state.pendingPointAction, PointActionTrigger::MouseDown))
        return false;
    EngineEvent e;
    e.type = EventType::MouseDown;
    e.button = button;
    e.world = world;
    // The synthetic event carries window coordinates as well, truncated to whole pixels.
    const Point win = m_cad.view().worldToScreen(world);
    e.winX = static_cast<int>(win.x);
    e.winY = static_cast<int>(win.y);
    m_cad.emit(e);
    // The router reports whether a handler took the press. False lets `press` fall through to the
    // processor.
    return m_router->consumed();
}

void Session::press(Point world, int button, bool shift) {
    if (pendingPress(world, button))
        return;
    m_processor->pointerPress(world, button, shift);
}

void Session::release(Point world, int button, bool shift) {
    m_processor->pointerRelease(world, button, shift);
}

void Session::move(Point world, bool shift) {
    m_processor->pointerMove(world, shift);
}

void Session::doubleClick(Point world, int button) {
    m_processor->doubleClick(world, button);
}

// Keys and typed commands can switch modes, so the view is asked to refresh its mode labels after
// each.
void Session::keyDown(int key, int flags) {
    m_processor->keyDown(key, flags);
    m_view->modesChanged();
}

void Session::type(const std::string& text) {
    m_processor->submit(text);
    m_view->modesChanged();
}

// ---- Menus -----------------------------------------------------------------------------------

bool Session::available(const std::string& name) const {
    // An entry needs either a run function or a window entry. Without `availableWhen` it is always
    // available.
    const MenuItem* item = m_menus.find(name);
    if (!item)
        return false;
    if (!item->run && !item->windowEntry)
        return false;
    return !item->availableWhen || item->availableWhen();
}

bool Session::menu(const std::string& name, int button) {
    MenuItem* item = m_menus.find(name);
    if (!item || !available(name))
        return false;
    // A run function takes priority over a window entry. Headless, the window entry returns false.
    if (item->run) {
        item->run(button);
        return true;
    }
    return m_view->runWindowEntry(name, button);
}

// ---- Forms -----------------------------------------------------------------------------------

void Session::showForm(Form& form) {
    // The form is reopened and given the interaction before it is run, so a form shown again
    // starts open.
    form.reopen();
    form.setInteraction(&m_ui);
    m_ui.runForm(form);
}

// Any open form of the same name is cancelled first, leaving at most one open form per name.
// Closed forms stay in `m_forms`, so the list grows with every kept form.
Form& Session::keepForm(std::unique_ptr<Form> form) {
    // Closed forms are kept, not destroyed: a window may still be showing one of them.
    closeForm(form->name());
    m_forms.push_back(std::move(form));
    Form& kept = *m_forms.back();
    m_view->formsChanged();
    return kept;
}

// Closed forms of that name are skipped. Returns null when no open one exists.
Form* Session::openForm(const std::string& name) {
    for (auto& f : m_forms)
        if (f->name() == name && f->isOpen())
            return f.get();
    return nullptr;
}

std::vector<Form*> Session::openForms() {
    std::vector<Form*> out;
    for (auto& f : m_forms)
        if (f->isOpen())
            out.push_back(f.get());
    return out;
}

// Cancels every open form of that name. The view is told even when nothing matched.
void Session::closeForm(const std::string& name) {
    for (auto& f : m_forms)
        if (f->name() == name && f->isOpen())
            f->cancel();
    m_view->formsChanged();
}

void Session::showPickList(const std::string& caption, std::vector<std::string> items,
                           const std::string& selected,
                           std::function<void(const std::string&)> choose) {
    auto form =
        std::make_unique<PickListForm>(caption, std::move(items), selected, std::move(choose));
    Form& kept = keepForm(std::move(form));
    showForm(kept);
}

bool Session::setDefaultLayers() {
    // Offered only while the drawing has no electrical layers; once they exist the button
    // does nothing, so a drawing's own layer settings are never reset by a stray click.
    if (electricalLayersExist(m_cad))
        return false;
    // When creating the default layers returns false, the view is not told.
    if (!createDefaultLayers(m_cad, m_state, m_ui, linetypesFromFile(m_options.paths)))
        return false;
    m_view->stateChanged();
    return true;
}

// ---- Command-line file, closing, caption -----------------------------------------------------

bool Session::openCommandLineFile(const std::string& commandLine) {
    // Example: `  "plan.DVP" ` is trimmed to `"plan.DVP"`, and its one pair of surrounding quotes
    // is dropped. The text after the last dot is "DVP", which matches case-insensitively, so
    // `dsacdvp` opens it.
    std::string path(trimBlanks(commandLine));
    if (path.empty())
        return false;
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    const size_t dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    if (equalsIgnoreCase(ext, "dvp")) {
        // An empty command slot, or any other extension, returns false.
        if (m_docs.dsacdvp) {
            m_docs.dsacdvp(path);
            return true;
        }
    } else if (equalsIgnoreCase(ext, "dwg") || equalsIgnoreCase(ext, "dxf")) {
        if (m_docs.dsacdwg) {
            m_docs.dsacdwg(path);
            return true;
        }
    }
    return false;
}

std::string Session::closeQuestion(const std::string& path) {
    return "Değişiklikler " + path + " dosyasına Kaydedilsin mi ?";
}

bool Session::confirmClose() {
    // With no unsaved changes, the close goes ahead without asking and the recovery copy is
    // deleted.
    if (!m_cad.cadIsModified()) {
        // A clean close: nothing is left to recover.
        m_recovery->remove();
        return true;
    }
    m_cad.cadRedraw();
    // The default answer is No, which drops the changes. The engine command is cancelled only
    // after the user has answered.
    const Answer a = m_ui.message(closeQuestion(m_state.drawingPath), "Devreplan",
                                  Buttons::YesNoCancel, Icon::Question, Answer::No);
    m_cad.cadCancelCommand();
    if (a == Answer::Cancel)
        return false;
    if (a == Answer::Yes) {
        // A save that was cancelled or failed keeps the program open: closing then would lose
        // the changes the user has just asked to keep.
        if (!m_docs.saveDrawing || !m_docs.saveDrawing())
            return false;
    }
    // Saved, or the user chose to drop the changes.
    m_recovery->remove();
    return true;
}

// The state path and the engine's file name are set together, and the caption is rebuilt from the
// state.
void Session::setDrawingPath(const std::string& path) {
    m_state.drawingPath = path;
    m_cad.setFileName(path);
    refreshCaption();
}

void Session::refreshCaption() {
    m_ui.setCaption(m_state.caption());
}

void Session::setToolFramesEnabled(bool enabled) {
    m_state.toolFramesEnabled = enabled;
    m_view->toolFramesEnabled(enabled);
}

void Session::setCrosshair(bool on) {
    m_cad.cadSetParam("crosshair", on ? 1 : 0);
    m_view->crosshairChanged(on);
}

// Read back from the engine's settings rather than kept in the session, so it matches what
// `setCrosshair` last set there.
bool Session::crosshair() const {
    return m_cad.settings().crosshair;
}

void Session::followState() {
    // The engine's file name is taken from the state path, which the file command may have
    // changed, before the recent list, the view and the caption follow.
    m_cad.setFileName(m_state.drawingPath);
    afterFileCommand();
    m_view->stateChanged();
    refreshCaption();
}

} // namespace dvp
