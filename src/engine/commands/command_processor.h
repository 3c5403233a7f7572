// The interactive side of a drawing view without any GUI toolkit: it takes what the view
// reports (pointer moves, presses and releases in drawing coordinates, keys, command-line
// text), runs the engine's commands and the selection between them, and answers with drawing
// changes (one undo step per command), engine events, the command line's prompt and messages,
// the rubber band, the snap marker, grips, the grid and the context menu. A Qt view only
// translates its events into these calls and draws what the accessors return.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cad.h"
#include "engine/commands/command.h"
#include "engine/commands/command_registry.h"
#include "engine/commands/context_menu.h"
#include "engine/commands/grips.h"
#include "engine/commands/object_snap.h"
#include "engine/commands/preview.h"

namespace dvp {

class Interaction;
struct Clipboard;

// Modifier flags of the key-down calls (and the key-down event's flags).
namespace keyflag {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
} // namespace keyflag

// What the drawing-aids dialog edits: object snap modes and aperture, grid, polar tracking.
struct DrawingAids {
    bool objectSnapOn = true;
    int snapModes = snap::Standard;
    int aperturePixels = 10;
    bool gridShown = false;
    bool snapToGrid = false;
    double gridSpacing = 10; // drawing units
    bool polarOn = false;
    double polarIncrement = 15; // degrees
};

// The four mode labels of the status bar (and the crosshair and grips settings).
struct ModeState {
    bool objectSnap = false;
    bool grid = false;
    bool snapToGrid = false;
    bool polar = false;
    bool crosshair = false;
    bool grips = false;
};

// What a pointer press asks of the view.
struct PressAnswer {
    bool showContextMenu = false; // a right press with nothing to finish
};

class CommandProcessor final : public CommandHost, private CommandContext {
public:
    // Registers itself as the Cad's command host. `ui` answers dialogs (may be null: text is
    // then typed on the command line); `clipboard` is shared by the views of a program.
    explicit CommandProcessor(Cad& cad, Interaction* ui = nullptr, Clipboard* clipboard = nullptr);
    ~CommandProcessor() override;
    CommandProcessor(const CommandProcessor&) = delete;
    CommandProcessor& operator=(const CommandProcessor&) = delete;

    void setInteraction(Interaction* ui) { m_ui = ui; }
    void setClipboard(Clipboard* clipboard) { m_clipboard = clipboard; }
    CommandRegistry& registry() { return m_registry; }

    // ---- CommandHost (what cadRunCommand, cadCancelCommand and cadSetPrompt call) ----
    bool runCommand(Cad& cad, std::string_view command) override;
    void cancelCommand(Cad& cad) override;
    // Program text into the command line: "" only clears the line (nothing happens); a
    // blank " " is Enter; anything else is read as typed.
    void typeText(Cad& cad, std::string_view text) override;
    std::string activeCommand() const override;

    bool runCommand(std::string_view command) { return runCommand(m_cad, command); }

    // ---- What the view reports ----
    void pointerMove(Point world, bool shift = false);
    PressAnswer pointerPress(Point world, int button, bool shift = false);
    void pointerRelease(Point world, int button, bool shift = false);
    void doubleClick(Point world, int button = button::Left);
    // The entity the next press or double click finds under the cursor, instead of the one
    // the pick aperture finds (scripts name it).
    void overrideNextPick(EntityId e) { m_pickOverride = e; }
    // Called by a tool while it handles the mouse-down event of a left press: the press is
    // the tool's, and the engine neither picks nor passes it to a command.
    void takePress() { m_pressTaken = true; }
    // A line submitted in the command line; an empty line is Enter.
    void submit(std::string_view text);
    void enter();
    void escape();
    // Function keys, Esc, Enter, Delete and the Ctrl shortcuts (Z, Y, X, C, V, A). True when
    // the key was taken.
    bool keyDown(int key, int flags = 0);

    // ---- What the view shows ----
    std::string prompt() const;
    const std::vector<std::string>& history() const { return m_history; }
    const Preview& preview() const { return m_preview; }
    const SnapResult& snapMarker() const { return m_snap; }
    // The point a click would take now (snapped), for the view's crosshair and coordinates.
    Point cursorPoint() const { return m_cursor; }
    std::vector<Grip> grips() const;
    GridDisplay grid() const;
    ModeState modes() const;
    ContextMenuKind contextMenuKind() const;
    std::vector<MenuEntry> contextMenu() const {
        return contextMenuEntries(m_cad, contextMenuKind());
    }
    // Runs a menu entry; false for separators and the GUI's own actions.
    bool runMenuEntry(const MenuEntry& entry);
    bool busy() const { return !m_stack.empty(); }

    // ---- Modes and settings ----
    void toggleObjectSnap();
    void toggleGrid();
    void toggleSnapToGrid();
    void togglePolar();
    void toggleCrosshair();
    void setGrips(bool on);
    DrawingAids drawingAids() const;
    void setDrawingAids(const DrawingAids& aids);
    void setPrintPreview(bool on) { m_printPreview = on; }
    void setPickAperturePixels(int px) { m_pickPixels = px > 0 ? px : 1; }

private:
    struct Active;
    struct BoxState {
        bool active = false;
        bool shift = false;
        Point start;
    };

    // CommandContext
    Cad& cad() override { return m_cad; }
    Interaction* interaction() override { return m_ui; }
    Clipboard* clipboard() override;
    void ask(Prompt prompt) override;
    void say(const std::string& line) override;
    void reportPoint(int step, Point p) override;
    void finish() override;
    void cancel() override;
    EntityId add(Entity e) override;
    void added(EntityId e) override;
    void edited(EntityId e) override;
    void selectionChanged() override;
    std::optional<Point> lastPoint() const override { return m_lastPoint; }
    Point cursor() const override { return m_cursor; }
    double pickAperture() const override;
    void repaint() override;
    void pushView() override;
    bool popView() override;

    // Running commands.
    bool start(const std::string& name, Str title, std::unique_ptr<Command> command);
    void cancelAll();
    Active* top();
    const Active* top() const;
    template <class F> void dispatch(F&& f);
    void settle();
    void endTop(bool cancelled);
    void runDialogStep();
    void typed(std::string_view text);

    // Points, snaps and the preview.
    Point resolve(Point raw, bool shift);
    void refreshPreview();
    double pixels(double px) const;

    // Selection by clicks and windows, outside commands and at selection steps.
    void selectPress(Point world, bool shift);
    void selectRelease(Point world);
    void finishBox(Point corner);
    std::optional<Grip> gripAt(Point world) const;
    void startGripEdit(const Grip& grip);
    void queue(EngineEvent e);
    void emitMouse(EventType type, Point world, int button, bool shift);

    Cad& m_cad;
    Interaction* m_ui;
    Clipboard* m_clipboard;
    std::unique_ptr<Clipboard> m_ownClipboard;
    CommandRegistry m_registry;

    std::vector<std::unique_ptr<Active>> m_stack; // the running command is the last
    std::vector<EngineEvent> m_events;            // raised by commands, emitted when they return
    int m_depth = 0;                              // > 0 while a command's code runs
    bool m_settling = false;
    unsigned m_serial = 0;
    std::string m_lastCommand;

    std::vector<std::string> m_history;
    Preview m_preview;
    SnapResult m_snap;
    Point m_cursor, m_rawCursor;
    std::optional<Point> m_lastPoint;
    BoxState m_box;

    // The press being held: where, and whether a command took a point from it.
    bool m_pressHeld = false;
    Point m_pressPoint;
    bool m_pointOnPress = false;
    unsigned m_pressCommand = 0;

    bool m_inKeyEvent = false;
    bool m_keyVetoed = false;
    bool m_printPreview = false;
    std::optional<EntityId> m_pickOverride;
    int m_aperturePixels = 10;
    int m_pickPixels = 5;
    bool m_pressTaken = false;
    std::vector<std::pair<Point, double>> m_views; // zoom history: centre and scale
};

} // namespace dvp
