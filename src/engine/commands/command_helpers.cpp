// Shared pieces of the command classes.
#include "engine/commands/command_helpers.h"

#include <cmath>

#include "engine/numbers.h"

namespace dvp {

// The text is translated through the context. The prompt has no options, no dialog and no drag
// release.
Prompt makePrompt(CommandContext& c, Str text, Expect expect, std::optional<Point> base) {
    Prompt p;
    p.text = c.text(text);
    p.expect = expect;
    p.base = base;
    return p;
}

// The key is stored as given; only the word is translated.
void addOption(CommandContext& c, Prompt& p, Str word, const char* key) {
    p.options.push_back({key, c.text(word)});
}

std::string numberText(double v, int decimals) {
    // The value is rounded half to even before formatting, so 2.5 with 0 decimals gives "2".
    return formatNumber(roundHalfEven(v, decimals));
}

double degrees(double radians) {
    // fmod keeps the sign, so negative angles are moved up into [0, 360); for example, -π/2 gives
    // 270.
    double d = std::fmod(radians * 180 / kPi, 360.0);
    if (d < 0)
        d += 360;
    return d;
}

std::vector<EntityId> selectedEntities(CommandContext& c) {
    std::vector<EntityId> out;
    // Keeps the selection's order and leaves out ids that are no longer in the drawing.
    for (EntityId id : c.cad().selection().items())
        if (c.drawing().contains(id))
            out.push_back(id);
    return out;
}

void SelectingCommand::start(CommandContext& c) {
    // Drop what this command cannot take from a selection made beforehand.
    SelectionSet& sel = c.cad().selection();
    std::vector<EntityId> drop;
    for (EntityId id : sel.items()) {
        const Entity* e = c.drawing().entity(id);
        if (!e || !accepts(*e))
            drop.push_back(id);
    }
    // Entities that are gone or that accepts rejects are removed before use. selectionChanged is
    // reported only when something was dropped.
    for (EntityId id : drop)
        sel.remove(id);
    if (!drop.empty())
        c.selectionChanged();
    // A usable earlier selection goes straight to selected without asking for objects.
    if (!sel.empty()) {
        selected(c);
        return;
    }
    c.ask(makePrompt(c, Str::SelectObjects, Expect::Selection));
}

void SelectingCommand::selectionDone(CommandContext& c) {
    SelectionSet& sel = c.cad().selection();
    std::vector<EntityId> drop;
    for (EntityId id : sel.items()) {
        const Entity* e = c.drawing().entity(id);
        if (!e || !accepts(*e))
            drop.push_back(id);
    }
    for (EntityId id : drop)
        sel.remove(id);
    if (!drop.empty())
        c.selectionChanged();
    // If nothing usable remains at Enter, a message is shown and the command ends without calling
    // selected.
    if (sel.empty()) {
        c.say(c.text(Str::NothingSelected));
        c.finish();
        return;
    }
    selected(c);
}

Entity lineEntity(Point a, Point b) {
    Entity e;
    e.geom = LineGeom{a, b};
    return e;
}

Entity polylineEntity(std::vector<Vertex> vertices, bool closed) {
    Entity e;
    e.geom = PolylineGeom{std::move(vertices), closed, 0};
    return e;
}

} // namespace dvp
