// Small pieces the command classes share: prompts with options, a selection step before the
// real work, numbers for messages, and entity builders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/commands/command.h"

namespace dvp {

// A prompt asking for `expect`, its text from the table.
Prompt makePrompt(CommandContext& c, Str text, Expect expect, std::optional<Point> base = {});
// Adds an option whose word comes from the table, typed as the word or as `key`.
void addOption(CommandContext& c, Prompt& p, Str word, const char* key);

// A number for a command-line message: rounded to `decimals` places (halves to even) and
// written the program's way ("12,5").
std::string numberText(double v, int decimals = 4);

// A degree value of an angle in radians, in [0, 360).
double degrees(double radians);

// The selected entities that still exist, in selection order.
std::vector<EntityId> selectedEntities(CommandContext& c);

// Commands that work on a selection: with entities already selected they go straight on,
// otherwise they ask for them first ("Nesneleri seçin:").
class SelectingCommand : public Command {
public:
    void start(CommandContext& c) final;
    void selectionDone(CommandContext& c) final;

protected:
    // The selection is ready and not empty.
    virtual void selected(CommandContext& c) = 0;
    // The selection step only takes these entities (for example only closed boundaries).
    virtual bool accepts(const Entity& e) const { return true; }
};

Entity lineEntity(Point a, Point b);
Entity polylineEntity(std::vector<Vertex> vertices, bool closed);

} // namespace dvp
