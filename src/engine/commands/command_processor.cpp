// Running the engine's commands from view input (see command_processor.h).
#include "engine/commands/command_processor.h"

#include <algorithm>
#include <cmath>

#include "engine/commands/command_input.h"
#include "engine/commands/command_names.h"
#include "engine/interaction.h"
#include "engine/selection.h"
#include "engine/text_case.h"
#include "engine/transfer.h"

namespace dvp {

namespace {

// A press released this many pixels away is a drag, not a click.
constexpr double kDragPixels = 4;
// Polar tracking catches the cursor this many pixels from a tracking ray.
constexpr double kPolarPixels = 10;
// Grips are picked this many pixels around their point.
constexpr double kGripPixels = 6;
// Entities whose grips are shown at most (grips of a whole plan help nobody).
constexpr size_t kMaxGripEntities = 200;
// say() keeps at most this many history lines and drops the oldest ones first.
constexpr size_t kMaxHistory = 1000;
// pushView() keeps at most this many saved views and drops the oldest when a new one goes past the
// limit.
constexpr size_t kMaxViews = 32;

EngineEvent plainEvent(EventType type) {
    EngineEvent e;
    e.type = type;
    return e;
}

// These are the prompts that the cursor position itself can answer, so snapping, lone-distance
// input and drag-release points apply only to them.
bool pointLike(Expect e) {
    return e == Expect::Point || e == Expect::Distance || e == Expect::Angle;
}

// Empty input never matches, so an option with an empty key or word cannot be chosen by typing
// nothing.
bool optionMatches(const CommandOption& o, std::string_view typed) {
    if (typed.empty())
        return false;
    return equalsIgnoreCase(typed, o.key) || equalsIgnoreCase(typed, o.word);
}

} // namespace

// One running command on the stack. `serial` identifies it across calls out to the program: after
// a handler or dialog returns, code compares serials to see whether this command is still the top.
// `end` only records a request to finish or cancel; settle() carries it out once the command's own
// code has returned. `ownsStep` means it opened an undo step that endTop() commits or cancels.
struct CommandProcessor::Active {
    unsigned serial = 0;
    std::string name;
    Str title{};
    std::unique_ptr<Command> cmd;
    Prompt prompt;
    bool ownsStep = false;
    enum class End { None, Finish, Cancel } end = End::None;
    bool dialogPending = false;
    bool started = false; // its first step has been asked
};

CommandProcessor::CommandProcessor(Cad& cad, Interaction* ui, Clipboard* clipboard)
    : m_cad(cad), m_ui(ui), m_clipboard(clipboard) {
    // The processor registers itself as the drawing's command host, and the destructor unregisters
    // it.
    registerStandardCommands(m_registry);
    m_cad.setCommandHost(this);
}

CommandProcessor::~CommandProcessor() {
    // A command left running undoes its partial work; nothing is reported any more.
    while (!m_stack.empty()) {
        // The stack is emptied top first, and each undo step still open is cancelled. No
        // command-end events are queued here.
        std::unique_ptr<Active> a = std::move(m_stack.back());
        m_stack.pop_back();
        if (a->ownsStep)
            m_cad.drawing().history().cancel();
    }
    m_cad.setCommandHost(nullptr);
}

// ---- Running commands -----------------------------------------------------------------------

CommandProcessor::Active* CommandProcessor::top() {
    return m_stack.empty() ? nullptr : m_stack.back().get();
}

const CommandProcessor::Active* CommandProcessor::top() const {
    return m_stack.empty() ? nullptr : m_stack.back().get();
}

bool CommandProcessor::runCommand(Cad& cad, std::string_view name) {
    // Calls made for any other Cad instance are refused.
    if (&cad != &m_cad)
        return false;
    const CommandInfo* info = m_registry.find(name);
    if (!info) {
        say(fillText(text(Str::UnknownCommand), {trimBlanks(name)}));
        return false;
    }
    return start(info->name, info->title, info->make());
}

bool CommandProcessor::start(const std::string& name, Str title, std::unique_ptr<Command> command) {
    if (!command)
        return false;
    // A normal command ends everything running. A transparent one nests above the current command,
    // but it first ends a transparent command already on top, so at most one transparent command
    // sits on the stack.
    if (!command->transparent()) {
        cancelAll();
    } else if (top() && top()->cmd->transparent()) {
        // The transparent top is committed only if it had already asked to finish; otherwise it
        // counts as cancelled.
        endTop(top()->end != Active::End::Finish);
    }
    auto a = std::make_unique<Active>();
    a->serial = ++m_serial;
    a->name = name;
    a->title = title;
    a->cmd = std::move(command);
    // Transparent commands never open an undo step, so their work cannot split the step of the
    // command they interrupt.
    a->ownsStep = !a->cmd->transparent() && a->cmd->usesUndoStep();
    if (a->ownsStep)
        m_cad.drawing().history().begin(text(title));
    const unsigned serial = a->serial;
    m_stack.push_back(std::move(a));
    m_box.active = false;
    say(fillText(text(Str::CommandPrefix), {text(title)}));
    // The command-start event comes before the command's first step, so that the program
    // sees the selection the command starts with (and may still cancel it).
    EngineEvent e;
    e.type = EventType::CommandStart;
    e.command = name;
    queue(std::move(e));
    // Settling sends the command-start event before the first step. A handler may cancel the
    // command or start another, and the serial check then skips the first step of a command that
    // is no longer on top.
    settle();
    if (!top() || top()->serial != serial)
        return true;
    top()->started = true;
    dispatch([this] { top()->cmd->start(*this); });
    return true;
}

void CommandProcessor::cancelAll() {
    // Every command ends as cancelled unless it had already asked to finish; this one exception
    // keeps finished work on the undo history.
    while (!m_stack.empty())
        endTop(top()->end != Active::End::Finish);
}

void CommandProcessor::endTop(bool cancelled) {
    std::unique_ptr<Active> a = std::move(m_stack.back());
    m_stack.pop_back();
    Drawing& d = m_cad.drawing();
    // The undo step is closed before the selection is pruned, so the prune sees the drawing as the
    // command left it.
    if (a->ownsStep) {
        if (cancelled)
            d.history().cancel();
        else
            d.history().commit();
    }
    if (cancelled)
        say(text(Str::Cancelled));
    // A single size comparison covers both the prune of entities that no longer exist and a clear
    // requested by the finished command, so at most one selection-changed event is queued.
    const size_t before = m_cad.selection().size();
    m_cad.selection().prune(d);
    if (!cancelled && a->cmd->clearsSelection())
        m_cad.selection().clear();
    if (m_cad.selection().size() != before)
        selectionChanged();
    // A picked entity that the command deleted is forgotten rather than left dangling.
    if (m_cad.cadPickedEntity() && !d.contains(m_cad.cadPickedEntity()))
        m_cad.setPickedEntity({});
    m_box.active = false;
    // Only non-transparent, repeatable commands become the command that Enter at an empty prompt
    // runs again.
    if (!a->cmd->transparent() && a->cmd->repeatable())
        m_lastCommand = a->name;
    EngineEvent e;
    e.type = EventType::CommandEnd;
    e.command = a->name;
    queue(std::move(e));
}

template <class F> void CommandProcessor::dispatch(F&& f) {
    // Calls into commands can nest through handlers and dialogs, so the depth counter lets only
    // the outermost dispatch settle.
    ++m_depth;
    f();
    --m_depth;
    if (m_depth == 0)
        settle();
}

void CommandProcessor::settle() {
    // Events raised by a command go out only after its code has returned, so the program's
    // handlers may start, cancel or feed commands from inside them.
    for (;;) {
        if (!m_events.empty()) {
            EngineEvent e = std::move(m_events.front());
            // Events are taken from the front, so they go out in the order they were queued.
            m_events.erase(m_events.begin());
            m_cad.emit(e);
            continue;
        }
        Active* a = top();
        if (a && a->end != Active::End::None) {
            endTop(a->end == Active::End::Cancel);
            continue;
        }
        if (a && a->dialogPending) {
            a->dialogPending = false;
            runDialogStep();
            continue;
        }
        break;
    }
    refreshPreview();
}

void CommandProcessor::runDialogStep() {
    Active* a = top();
    if (!a || !m_ui)
        return;
    const unsigned serial = a->serial;
    // The prompt is copied because the dialog may run program code that changes or ends the
    // command. The top is looked up again afterwards and checked by serial.
    const Prompt p = a->prompt;
    std::optional<std::string> answer = m_ui->input(p.text, p.dialogTitle, p.defaultText);
    a = top();
    if (!a || a->serial != serial)
        return;
    // A closed dialog with no answer cancels the command, which settle() then ends.
    if (!answer) {
        a->end = Active::End::Cancel;
        return;
    }
    say(p.text + " " + *answer);
    // The depth is raised so that dispatches from the text handler do not settle recursively; the
    // settle() loop that called here picks up their work.
    ++m_depth;
    a->cmd->text(*this, *answer);
    --m_depth;
}

void CommandProcessor::queue(EngineEvent e) {
    // Back-to-back selection changes collapse into one. Three additions in a row queue a single
    // event, but an entity event in between keeps both.
    if (e.type == EventType::SelectionChanged && !m_events.empty() &&
        m_events.back().type == EventType::SelectionChanged)
        return;
    m_events.push_back(std::move(e));
}

// ---- CommandContext ---------------------------------------------------------------------------

Clipboard* CommandProcessor::clipboard() {
    // Without a clipboard from the program, a private one is created on first use and kept for the
    // processor's lifetime.
    if (m_clipboard)
        return m_clipboard;
    if (!m_ownClipboard)
        m_ownClipboard = std::make_unique<Clipboard>();
    return m_ownClipboard.get();
}

void CommandProcessor::ask(Prompt prompt) {
    Active* a = top();
    if (!a)
        return;
    // Only text prompts marked as dialogs are shown as a dialog, and only when there is an
    // interaction object. The dialog runs later from settle(), not inside the command's own call.
    a->dialogPending = prompt.expect == Expect::Text && prompt.dialog && m_ui;
    a->prompt = std::move(prompt);
}

void CommandProcessor::say(const std::string& line) {
    m_history.push_back(line);
    if (m_history.size() > kMaxHistory)
        m_history.erase(m_history.begin(), m_history.begin() + (m_history.size() - kMaxHistory));
}

// The reported point becomes the base for relative input such as "@5,0" at the next prompt.
void CommandProcessor::reportPoint(int step, Point p) {
    const Active* a = top();
    if (!a)
        return;
    m_lastPoint = p;
    EngineEvent e;
    e.type = EventType::CommandPoint;
    e.command = a->name;
    e.step = step;
    e.world = p;
    queue(std::move(e));
}

void CommandProcessor::finish() {
    // Finishing does not override a cancel that is already pending.
    if (Active* a = top(); a && a->end == Active::End::None)
        a->end = Active::End::Finish;
}

void CommandProcessor::cancel() {
    // Cancelling overrides a pending finish.
    if (Active* a = top())
        a->end = Active::End::Cancel;
}

EntityId CommandProcessor::add(Entity e) {
    const EntityId id = m_cad.drawing().add(std::move(e));
    added(id);
    return id;
}

void CommandProcessor::added(EntityId id) {
    EngineEvent ev;
    ev.type = EventType::EntityAdded;
    ev.entity = id;
    queue(std::move(ev));
}

void CommandProcessor::edited(EntityId id) {
    EngineEvent ev;
    ev.type = EventType::EntityEdit;
    ev.entity = id;
    queue(std::move(ev));
}

void CommandProcessor::repaint() {
    queue(plainEvent(EventType::Repaint));
}

void CommandProcessor::selectionChanged() {
    queue(plainEvent(EventType::SelectionChanged));
}

double CommandProcessor::pixels(double px) const {
    // Converts screen pixels to drawing units by dividing by the view scale: at a scale of 2, 10
    // pixels span 5 units.
    return px / m_cad.view().scale();
}

double CommandProcessor::pickAperture() const {
    return pixels(m_pickPixels);
}

void CommandProcessor::pushView() {
    const ViewTransform& v = m_cad.view();
    m_views.emplace_back(v.centre(), v.scale());
    if (m_views.size() > kMaxViews)
        m_views.erase(m_views.begin());
}

bool CommandProcessor::popView() {
    // Returns false when no earlier view is saved. Otherwise it restores the most recent one and
    // queues a repaint.
    if (m_views.empty())
        return false;
    m_cad.view().setView(m_views.back().first, m_views.back().second);
    m_views.pop_back();
    queue(plainEvent(EventType::Repaint));
    return true;
}

// ---- CommandHost and typed input
// ------------------------------------------------------------------

void CommandProcessor::cancelCommand(Cad& cad) {
    if (&cad != &m_cad)
        return;
    // Cancelling from inside a key handler also marks the key as vetoed, which keyDown() checks
    // for Delete.
    if (m_inKeyEvent)
        m_keyVetoed = true;
    // A window begun by the last click goes too: the program cancels after its own clicks.
    m_box.active = false;
    cancelAll();
    settle();
}

void CommandProcessor::typeText(Cad& cad, std::string_view text) {
    if (&cad != &m_cad || text.empty())
        return;
    // Text made only of blanks acts as Enter; wholly empty text is ignored.
    if (trimBlanks(text).empty())
        enter();
    else
        typed(text);
}

std::string CommandProcessor::activeCommand() const {
    const Active* a = top();
    return a ? a->name : std::string();
}

void CommandProcessor::submit(std::string_view text) {
    if (trimBlanks(text).empty())
        enter();
    else
        typed(text);
}

// Typed input is tried in a fixed order: a command name when idle, raw text for text prompts, the
// prompt's options, a value matching the expected kind, and finally a transparent command name.
// Anything else is reported as invalid.
void CommandProcessor::typed(std::string_view raw) {
    const std::string_view t = trimBlanks(raw);
    Active* a = top();
    // The prompt and the answer are echoed before handling, so the history shows them even when
    // the input is refused.
    say(prompt() + " " + std::string(t));
    if (!a) {
        runCommand(t);
        return;
    }
    const Prompt& p = a->prompt;
    if (p.expect == Expect::Text) {
        dispatch([&] { top()->cmd->text(*this, std::string(t)); });
        return;
    }
    // "Move 1234,568" does not match an option as a whole, but its word "Move" can match, and
    // "1234,568" is then passed along as the option's argument.
    const auto [word, rest] = splitFirstWord(t);
    for (const CommandOption& o : p.options) {
        if (optionMatches(o, t)) {
            const std::string key = o.key;
            dispatch([&] { top()->cmd->option(*this, key, {}); });
            return;
        }
        if (!rest.empty() && optionMatches(o, word)) {
            const std::string key = o.key;
            const std::string arg(rest);
            dispatch([&] { top()->cmd->option(*this, key, arg); });
            return;
        }
    }
    switch (p.expect) {
    case Expect::Point:
        if (auto pt = parsePointInput(t, m_lastPoint)) {
            dispatch([&] { top()->cmd->point(*this, *pt); });
            return;
        }
        // Lone distance: with base (0,0), cursor (3,4) and "10" typed, len is 5 and dir is
        // (0.6,0.8), giving the point (6,8). A cursor lying on the base uses +x.
        if (auto v = parseNumberInput(t); v && p.base) {
            // A lone distance: that far from the base towards the cursor (on its tracking ray).
            const Point towards = m_cursor;
            const double len = distance(*p.base, towards);
            const Vec dir = len > 0 ? (towards - *p.base) * (1 / len) : Vec{1, 0};
            const Point pt = *p.base + dir * *v;
            dispatch([&] { top()->cmd->point(*this, pt); });
            return;
        }
        break;
    case Expect::Distance:
    case Expect::Angle:
    case Expect::Integer:
        if (auto v = parseNumberInput(t)) {
            // A count such as "2.5" is not whole, so it falls through to the transparent-command
            // check and then to the invalid-value message.
            if (p.expect == Expect::Integer && *v != std::floor(*v))
                break;
            // Angles are typed in degrees but passed to the command in radians.
            const double value = p.expect == Expect::Angle ? *v * kPi / 180 : *v;
            dispatch([&] { top()->cmd->value(*this, value); });
            return;
        }
        // Distance and angle prompts also take a typed point, and the command works the value out
        // from it.
        if (p.expect != Expect::Integer)
            if (auto pt = parsePointInput(t, m_lastPoint)) {
                dispatch([&] { top()->cmd->point(*this, *pt); });
                return;
            }
        break;
    default:
        break;
    }
    // A view command typed while another waits runs in between.
    if (const CommandInfo* info = m_registry.find(t)) {
        std::unique_ptr<Command> c = info->make();
        // Only transparent commands can interrupt a prompt; a normal command name typed here is
        // reported as an invalid value.
        if (c->transparent()) {
            start(info->name, info->title, std::move(c));
            return;
        }
    }
    say(text(Str::InvalidValue));
}

void CommandProcessor::enter() {
    // Enter first closes an open selection window without selecting anything.
    if (m_box.active) {
        m_box.active = false;
        refreshPreview();
    }
    Active* a = top();
    if (!a) {
        // At an idle prompt, Enter repeats the last repeatable command, if there is one.
        if (!m_lastCommand.empty()) {
            say(text(Str::Repeat));
            runCommand(m_lastCommand);
        }
        return;
    }
    // At a selection prompt, Enter ends the selection step instead of being passed on as a plain
    // Enter.
    if (a->prompt.expect == Expect::Selection)
        dispatch([this] { top()->cmd->selectionDone(*this); });
    else
        dispatch([this] { top()->cmd->enter(*this); });
}

void CommandProcessor::escape() {
    // Escape undoes one level at a time: first an open window, then all running commands, and only
    // when idle the selection.
    if (m_box.active) {
        m_box.active = false;
        refreshPreview();
        return;
    }
    if (!m_stack.empty()) {
        cancelAll();
        settle();
        return;
    }
    if (!m_cad.selection().empty()) {
        m_cad.selection().clear();
        selectionChanged();
        settle();
    }
}

// ---- Pointer ------------------------------------------------------------------------------------

void CommandProcessor::emitMouse(EventType type, Point world, int button, bool shift) {
    EngineEvent e;
    e.type = type;
    e.button = button;
    e.shift = shift;
    const Point win = m_cad.view().worldToScreen(world);
    e.winX = static_cast<int>(std::lround(win.x));
    e.winY = static_cast<int>(std::lround(win.y));
    e.world = world;
    // Mouse events go out at once rather than through the queue, so the program sees them even
    // while nothing is settling.
    m_cad.emit(e);
}

Point CommandProcessor::resolve(Point raw, bool shift) {
    // The snap result is reset on every call, so it only describes the latest resolved point.
    m_snap = {};
    const Active* a = top();
    // The cursor is snapped only at point-like prompts; the first aid that hits wins, in the order
    // object snap, then polar tracking, then grid.
    if (!a || !pointLike(a->prompt.expect))
        return raw;
    const ViewSettings& s = m_cad.settings();
    const std::optional<Point> base = a->prompt.base;
    if (s.objectSnapOn && s.snapModes) {
        SnapQuery q;
        q.cursor = raw;
        q.aperture = pixels(m_aperturePixels);
        q.modes = s.snapModes;
        q.from = base;
        m_snap = findObjectSnap(m_cad.drawing(), q);
        if (m_snap)
            return m_snap.point;
    }
    if (s.polarOn && base) {
        m_snap = polarTrack(*base, raw, s.polarIncrement, pixels(kPolarPixels));
        if (m_snap)
            return m_snap.point;
    }
    // When it is on, grid snap always produces a point, so it never lets the raw cursor through.
    if (s.snapToGrid && s.gridSpacing > 0) {
        m_snap = SnapResult{};
        m_snap.kind = SnapKind::Grid;
        m_snap.point = snapToGrid(raw, s.gridSpacing);
        return m_snap.point;
    }
    return raw;
}

void CommandProcessor::refreshPreview() {
    m_preview.clear();
    // The window is drawn as a crossing window while the cursor is left of its start corner,
    // matching the mode finishBox() will use.
    if (m_box.active)
        m_preview.selectionBox =
            Preview::Box{m_box.start, m_rawCursor, m_rawCursor.x < m_box.start.x};
    // A command is previewed only after its first step was asked and while no end is pending. The
    // depth is raised so nothing settles from inside the preview.
    if (Active* a = top(); a && a->started && a->end == Active::End::None) {
        ++m_depth;
        a->cmd->preview(*this, m_cursor, m_preview);
        --m_depth;
    }
}

void CommandProcessor::pointerMove(Point world, bool shift) {
    m_rawCursor = world;
    // A move while the left button is held is reported with the left button, so the program can
    // follow drags.
    emitMouse(EventType::MouseMove, world, m_pressHeld ? button::Left : 0, shift);
    m_cursor = resolve(world, shift);
    refreshPreview();
}

PressAnswer CommandProcessor::pointerPress(Point world, int btn, bool shift) {
    m_rawCursor = world;
    // A script may name the entity under the cursor; it holds for this press only.
    struct ClearOverride {
        std::optional<EntityId>& o;
        ~ClearOverride() { o.reset(); }
    } clearOverride{m_pickOverride};
    if (btn == button::Left) {
        const EntityId picked =
            m_pickOverride ? *m_pickOverride : pickEntity(m_cad.drawing(), world, pickAperture());
        m_cad.setPickedEntity(picked);
        // The picked-entity event goes out before the mouse-down event, so handlers of mouse-down
        // already see the pick.
        if (picked) {
            EngineEvent p;
            p.type = EventType::EntityPicked;
            p.entity = picked;
            m_cad.emit(p);
        }
    }
    m_pressTaken = false;
    emitMouse(EventType::MouseDown, world, btn, shift);
    // If m_pressTaken is set while mouse-down is emitted, the engine does nothing more with this
    // press.
    if (m_pressTaken) {
        m_pressTaken = false;
        return {};
    }
    if (btn == button::Middle)
        return {};
    // The right button first closes an open window. A command without its own menu takes it as
    // Enter; otherwise the answer asks for the context menu, also when no command runs.
    if (btn == button::Right) {
        if (m_box.active) {
            m_box.active = false;
            refreshPreview();
            return {};
        }
        if (top()) {
            // Commands with a menu of their own (grip editing, polyline, multiline and
            // boundary drawing) show it; the others take the right button as Enter.
            const ContextMenuKind kind = contextMenuKind();
            if (kind == ContextMenuKind::GripEditing || kind == ContextMenuKind::PolylineDrawing ||
                kind == ContextMenuKind::MultilineDrawing ||
                kind == ContextMenuKind::BoundaryDrawing)
                return {true};
            enter();
            return {};
        }
        return {true};
    }
    // The press is recorded so that the release can tell a click from a drag and can route a
    // drag-release point to the same command.
    m_pressHeld = true;
    m_pressPoint = world;
    m_pointOnPress = false;
    m_pressCommand = 0;
    Active* a = top();
    if (!a) {
        // When idle, a grip under the cursor starts grip editing instead of selecting. The press
        // is tied to the new command, so dragging and releasing gives it its next point.
        if (m_cad.settings().grips)
            if (auto g = gripAt(world)) {
                startGripEdit(*g);
                if (top()) {
                    m_pointOnPress = true;
                    m_pressCommand = top()->serial;
                }
                return {};
            }
        selectPress(world, shift);
        return {};
    }
    switch (a->prompt.expect) {
    case Expect::Point:
    case Expect::Distance:
    case Expect::Angle: {
        const Point p = resolve(world, shift);
        m_cursor = p;
        m_pointOnPress = true;
        m_pressCommand = a->serial;
        dispatch([&] { top()->cmd->point(*this, p); });
        break;
    }
    case Expect::Selection:
        selectPress(world, shift);
        break;
    case Expect::EntityPick: {
        const EntityId e = m_cad.cadPickedEntity();
        dispatch([&] { top()->cmd->pick(*this, e, world); });
        break;
    }
    default:
        break;
    }
    return {};
}

void CommandProcessor::pointerRelease(Point world, int btn, bool shift) {
    m_rawCursor = world;
    if (btn == button::Left && m_pressHeld) {
        m_pressHeld = false;
        // The drag threshold is measured in drawing units: at a scale of 2, the 4 pixels are 2
        // units.
        const bool dragged = distance(m_pressPoint, world) >= pixels(kDragPixels);
        if (m_box.active && dragged) {
            finishBox(world);
        } else if (dragged && m_pointOnPress) {
            Active* a = top();
            // A drag gives a second point only to the command that took the press, and only when
            // its current prompt allows release points.
            if (a && a->serial == m_pressCommand && a->prompt.dragRelease &&
                pointLike(a->prompt.expect)) {
                const Point p = resolve(world, shift);
                m_cursor = p;
                dispatch([&] { top()->cmd->point(*this, p); });
            }
        }
        m_pointOnPress = false;
    }
    emitMouse(EventType::MouseUp, world, btn, shift);
}

void CommandProcessor::doubleClick(Point world, int btn) {
    // A pick override set by a script also names the entity for a double click, and it is cleared
    // there.
    if (m_pickOverride) {
        m_cad.setPickedEntity(*m_pickOverride);
        m_pickOverride.reset();
    }
    emitMouse(EventType::DoubleClick, world, btn, false);
}

// ---- Selection ---------------------------------------------------------------------------------

void CommandProcessor::selectPress(Point world, bool shift) {
    // A second click while a window is open closes that window at the clicked point.
    if (m_box.active) {
        finishBox(world);
        return;
    }
    const EntityId e =
        m_pickOverride ? *m_pickOverride : pickEntity(m_cad.drawing(), world, pickAperture());
    if (e) {
        SelectionSet& sel = m_cad.selection();
        // Clicking an entity adds it to the selection, or removes it with Shift; clicking empty
        // space starts a window with this corner.
        if (shift ? sel.remove(e) : sel.add(e))
            selectionChanged();
        settle();
        return;
    }
    m_box = {true, shift, world};
    refreshPreview();
}

void CommandProcessor::finishBox(Point corner) {
    m_box.active = false;
    Box b;
    b.add(m_box.start);
    b.add(corner);
    // A window with zero width or zero height selects nothing, but settle() still runs.
    if (b.width() > 0 && b.height() > 0) {
        // Left to right: only what lies wholly inside; right to left: whatever it touches.
        QueryOptions opt;
        // Dragging left to right selects in window mode and right to left in crossing mode; Shift
        // removes what is found instead of adding it.
        opt.mode = corner.x >= m_box.start.x ? SelectMode::Window : SelectMode::Crossing;
        SelectionSet& sel = m_cad.selection();
        bool changed = false;
        const std::vector<EntityId> found = queryRect(m_cad.drawing(), b, opt);
        for (EntityId id : found)
            changed |= m_box.shift ? sel.remove(id) : sel.add(id);
        // The found count is reported only while a command is asking for a selection.
        if (top() && top()->prompt.expect == Expect::Selection)
            say(fillText(text(Str::Found), {std::to_string(found.size())}));
        if (changed)
            selectionChanged();
    }
    settle();
}

std::vector<Grip> CommandProcessor::grips() const {
    std::vector<Grip> out;
    if (!m_cad.settings().grips)
        return out;
    const auto& items = m_cad.selection().items();
    // Grips are gathered for the first 200 selected entities only, in selection order.
    for (size_t i = 0; i < items.size() && i < kMaxGripEntities; ++i)
        for (const Grip& g : entityGrips(m_cad.drawing(), items[i]))
            out.push_back(g);
    return out;
}

std::optional<Grip> CommandProcessor::gripAt(Point world) const {
    std::optional<Grip> best;
    double bestDist = pixels(kGripPixels);
    for (const Grip& g : grips()) {
        const double d = distance(g.p, world);
        // Because the test is `<=`, a later grip at the same distance replaces an earlier one.
        if (d <= bestDist) {
            best = g;
            bestDist = d;
        }
    }
    return best;
}

void CommandProcessor::startGripEdit(const Grip& grip) {
    // Every selected entity with a grip on the same point follows (two lines meeting there).
    std::vector<Grip> together;
    // Grips within half a pixel count as the same point, and each entity contributes at most one
    // grip to the edit.
    const double tol = pixels(0.5);
    for (const Grip& g : grips())
        if (distance(g.p, grip.p) <= tol &&
            std::none_of(together.begin(), together.end(),
                         [&](const Grip& t) { return t.entity == g.entity; }))
            together.push_back(g);
    start(cmd::GripEdit, Str::NameGripEdit, makeGripEditCommand(std::move(together)));
}

// ---- Outputs and modes
// ---------------------------------------------------------------------------

std::string CommandProcessor::prompt() const {
    if (const Active* a = top())
        return a->prompt.text;
    return std::string(trimBlanks(fillText(uiText(m_cad, Str::CommandPrefix), {""})));
}

GridDisplay CommandProcessor::grid() const {
    if (!m_cad.settings().gridShown)
        return {};
    return gridDisplay(m_cad.view(), m_cad.settings().gridSpacing);
}

ModeState CommandProcessor::modes() const {
    const ViewSettings& s = m_cad.settings();
    return {s.objectSnapOn, s.gridShown, s.snapToGrid, s.polarOn, s.crosshair, s.grips};
}

ContextMenuKind CommandProcessor::contextMenuKind() const {
    if (m_printPreview)
        return ContextMenuKind::PrintPreview;
    // Print preview comes first. After that, the topmost command that has its own menu decides;
    // otherwise the menu depends on whether anything is selected.
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        if (auto k = (*it)->cmd->contextMenu())
            return *k;
    return m_cad.selection().empty() ? ContextMenuKind::NothingSelected : ContextMenuKind::Selected;
}

bool CommandProcessor::runMenuEntry(const MenuEntry& entry) {
    switch (entry.action) {
    case MenuEntry::Action::Command:
        return runCommand(entry.argument);
    case MenuEntry::Action::Input:
        typeText(m_cad, entry.argument);
        return true;
    case MenuEntry::Action::Escape:
        escape();
        return true;
    default:
        return false;
    }
}

bool CommandProcessor::keyDown(int k, int flags) {
    // The key event goes out before the key is handled, so a handler that cancels can veto Delete
    // through m_keyVetoed.
    m_inKeyEvent = true;
    m_keyVetoed = false;
    EngineEvent e;
    e.type = EventType::KeyDown;
    e.key = k;
    e.keyFlags = flags;
    m_cad.emit(e);
    m_inKeyEvent = false;
    const bool ctrl = flags & keyflag::Ctrl;
    // Function keys, Escape, Enter and Delete are handled only without Ctrl, and with Ctrl only
    // the letter shortcuts below apply, compared as uppercase letters.
    if (!ctrl) {
        switch (k) {
        case key::F3:
            toggleObjectSnap();
            return true;
        case key::F7:
            toggleGrid();
            return true;
        case key::F8:
            togglePolar();
            return true;
        case key::F9:
            toggleSnapToGrid();
            return true;
        case key::F11:
            toggleCrosshair();
            return true;
        case key::Escape:
            escape();
            return true;
        case key::Enter:
            enter();
            return true;
        case key::Delete:
            // The program may refuse the deletion by cancelling it from its key handler.
            if (!m_keyVetoed && !m_cad.selection().empty() && !busy())
                runCommand(cmd::Erase);
            return true;
        default:
            return false;
        }
    }
    switch (k) {
    case 'Z':
        return runCommand(cmd::Undo);
    case 'Y':
        return runCommand(cmd::Redo);
    case 'X':
        return runCommand(cmd::CutClip);
    case 'C':
        return runCommand(cmd::CopyClip);
    case 'V':
        return runCommand(cmd::PasteClip);
    case 'A':
        return runCommand(cmd::SelectAll);
    default:
        return false;
    }
}

void CommandProcessor::toggleObjectSnap() {
    ViewSettings& s = m_cad.settings();
    s.objectSnapOn = !s.objectSnapOn;
    // Switching on with no mode chosen would snap nowhere: take the standard set.
    if (s.objectSnapOn && s.snapModes == 0)
        s.snapModes = snap::Standard;
}

void CommandProcessor::toggleGrid() {
    m_cad.settings().gridShown = !m_cad.settings().gridShown;
    m_cad.emit(plainEvent(EventType::Repaint));
}

void CommandProcessor::toggleSnapToGrid() {
    m_cad.settings().snapToGrid = !m_cad.settings().snapToGrid;
}

void CommandProcessor::togglePolar() {
    m_cad.settings().polarOn = !m_cad.settings().polarOn;
}

void CommandProcessor::toggleCrosshair() {
    // The crosshair goes through cadSetParam, like setGrips(), instead of writing the setting
    // directly.
    m_cad.cadSetParam("crosshair", m_cad.settings().crosshair ? 0 : 1);
    m_cad.emit(plainEvent(EventType::Repaint));
}

void CommandProcessor::setGrips(bool on) {
    m_cad.cadSetParam("grips", on ? 1 : 0);
    m_cad.emit(plainEvent(EventType::Repaint));
}

DrawingAids CommandProcessor::drawingAids() const {
    const ViewSettings& s = m_cad.settings();
    DrawingAids a;
    a.objectSnapOn = s.objectSnapOn;
    a.snapModes = s.snapModes;
    a.aperturePixels = m_aperturePixels;
    a.gridShown = s.gridShown;
    a.snapToGrid = s.snapToGrid;
    a.gridSpacing = s.gridSpacing;
    a.polarOn = s.polarOn;
    a.polarIncrement = s.polarIncrement;
    return a;
}

void CommandProcessor::setDrawingAids(const DrawingAids& a) {
    ViewSettings& s = m_cad.settings();
    s.objectSnapOn = a.objectSnapOn;
    s.snapModes = a.snapModes;
    s.gridShown = a.gridShown;
    s.snapToGrid = a.snapToGrid;
    // Non-positive spacings and increments are refused: they would divide by zero.
    if (a.gridSpacing > 0 && std::isfinite(a.gridSpacing))
        s.gridSpacing = a.gridSpacing;
    s.polarOn = a.polarOn;
    // The polar increment is accepted only in (0, 180]; other values keep the old one.
    if (a.polarIncrement > 0 && a.polarIncrement <= 180)
        s.polarIncrement = a.polarIncrement;
    // The aperture must be positive and is capped at 100 pixels, so 250 becomes 100 and 0 keeps
    // the current value.
    if (a.aperturePixels > 0)
        m_aperturePixels = std::min(a.aperturePixels, 100);
    m_cad.emit(plainEvent(EventType::Repaint));
}

} // namespace dvp
