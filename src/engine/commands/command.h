// An interactive engine command is a small state machine: it asks for one input at a time
// (a point, a distance, a text, a selection...) through its prompt, takes the input and
// changes the drawing through its context. The command processor feeds it.
//
// Command-point events carry the number of the step the command moves on to after the point,
// counted from 1; a point that completes the command's work returns it to step 1. So a
// rectangle reports its first corner with step 2 and its second with step 1, a mirror line
// its points with 2 and 1 (a mirror that reached step 1 was carried out), a move its base
// point with 2 and its destination with 1, and a line its points with 2, 3, 4 ... The point
// pick reports its one point with step 2 (the press; the release belongs to the caller).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cad.h"
#include "engine/commands/context_menu.h"
#include "engine/commands/preview.h"
#include "engine/commands/strings_tr.h"

namespace dvp {

class Interaction;
struct Clipboard;

// What the current step of a command takes.
enum class Expect {
    None,  // only the options or Enter
    Point, // a click or typed coordinates (a lone number: that far towards the cursor)
    // A number, or a point (the command measures it). A typed "12,5" is the number 12.5 here
    // (the decimal comma); a point is clicked or typed as "@dx,dy", "d<a" or "x,y,z".
    Distance,
    Angle,      // a number of degrees (given to the command in radians), or a point
    Integer,    // a whole number
    Text,       // free text (a dialog asks for it when the natural input is a dialog)
    Selection,  // clicks and windows add to the selection; Enter ends the selection
    EntityPick, // one click picks one entity
};

// An option word of a prompt: typed in full, by its key, or as the unique start of its word.
struct CommandOption {
    std::string key;  // e.g. "G"
    std::string word; // e.g. "Geri al"
};

struct Prompt {
    std::string text; // as shown on the command line
    Expect expect = Expect::None;
    std::vector<CommandOption> options;
    // The rubber band's anchor: typed "@" coordinates, lone distances, polar tracking and
    // perpendicular snaps start here.
    std::optional<Point> base;
    // Text steps: ask through the Interaction's input box with this title and default.
    bool dialog = false;
    std::string dialogTitle;
    std::string defaultText;
    // A press that starts at this step's previous point and is released elsewhere gives this
    // step's point on release (dragging).
    bool dragRelease = false;
};

// What a command can do; the command processor provides it.
class CommandContext {
public:
    virtual ~CommandContext() = default;

    virtual Cad& cad() = 0;
    Drawing& drawing() { return cad().drawing(); }
    virtual Interaction* interaction() = 0;
    virtual Clipboard* clipboard() = 0;

    // The next input the command waits for.
    virtual void ask(Prompt prompt) = 0;
    // A line on the command line (results, messages).
    virtual void say(const std::string& line) = 0;
    std::string text(Str id) { return uiText(cad(), id); }

    // Reports a point the command took (command-point event, after the command's step).
    virtual void reportPoint(int step, Point p) = 0;
    // Ends the command, keeping what it did as one undo step.
    virtual void finish() = 0;
    // Ends the command, undoing what it did.
    virtual void cancel() = 0;

    // Adds an entity (entity-added event); an empty layer becomes the current layer.
    virtual EntityId add(Entity e) = 0;
    // Reports an entity that an engine operation added (entity-added event).
    virtual void added(EntityId e) = 0;
    // Reports an entity the command changed (entity-edit event).
    virtual void edited(EntityId e) = 0;
    // Reports that the selection changed (selection-changed event).
    virtual void selectionChanged() = 0;

    // The last point entered in any command (for "@" input), and the cursor's last position.
    virtual std::optional<Point> lastPoint() const = 0;
    virtual Point cursor() const = 0;
    // Pick aperture in drawing units (a few pixels at the current zoom).
    virtual double pickAperture() const = 0;

    // Asks the view to draw again (after a change of the view only).
    virtual void repaint() = 0;
    // The view's zoom history, for the zoom commands.
    virtual void pushView() = 0;
    virtual bool popView() = 0;
};

class Command {
public:
    virtual ~Command() = default;

    // Called once; asks for the first input or finishes at once.
    virtual void start(CommandContext& c) = 0;

    virtual void point(CommandContext& c, Point p) { invalid(c); }
    virtual void value(CommandContext& c, double v) { invalid(c); }
    virtual void text(CommandContext& c, const std::string& t) { invalid(c); }
    virtual void option(CommandContext& c, const std::string& key, std::string_view arg) {
        invalid(c);
    }
    // A blank line, Enter or a right click. Ends the command unless it says otherwise.
    virtual void enter(CommandContext& c) { c.finish(); }
    // Enter at a selection step (the selection is the Cad's selection set).
    virtual void selectionDone(CommandContext& c) { c.finish(); }
    // A click at an entity-pick step; `e` is empty when nothing is under the cursor.
    virtual void pick(CommandContext& c, EntityId e, Point p) { invalid(c); }
    // The rubber band for the cursor position (already snapped).
    virtual void preview(CommandContext& c, Point cursor, Preview& out) {}

    // Whether Enter on an empty command line may start the command again.
    virtual bool repeatable() const { return true; }
    // Commands that only change the view or a setting can run while another command waits,
    // which resumes afterwards; they open no undo step.
    virtual bool transparent() const { return false; }
    // Undo and redo work on the history themselves and must not run inside a step.
    virtual bool usesUndoStep() const { return true; }
    // Modify commands clear the selection when they end.
    virtual bool clearsSelection() const { return false; }
    // The context menu that applies while the command runs (polyline, boundary, grips...).
    virtual std::optional<ContextMenuKind> contextMenu() const { return std::nullopt; }

protected:
    void invalid(CommandContext& c);
};

using CommandFactory = std::function<std::unique_ptr<Command>()>;

} // namespace dvp
