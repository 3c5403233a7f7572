// The engine's commands by name: each name makes a fresh command object.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/command.h"
#include "engine/commands/grips.h"

namespace dvp {

struct CommandInfo {
    std::string name; // as reported in the command events (see command_names.h)
    Str title;        // the Turkish name: undo step and command-line echo
    CommandFactory make;
};

class CommandRegistry {
public:
    // Registers a command under its name and any short aliases; a later registration of the
    // same name replaces the earlier one (the program may put its own version in place).
    void add(std::string name, Str title, CommandFactory make,
             std::initializer_list<std::string_view> aliases = {});
    // Looks a name or alias up, ignoring case; nullptr when unknown.
    const CommandInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::vector<CommandInfo> m_commands;
    std::vector<std::pair<std::string, std::string>> m_aliases; // folded alias → name
};

// Every standard command of the engine.
void registerStandardCommands(CommandRegistry& r);

// The groups registerStandardCommands is made of (one per source file).
void registerDrawCommands(CommandRegistry& r);
void registerCurveCommands(CommandRegistry& r);
void registerTextCommands(CommandRegistry& r);
void registerHatchCommand(CommandRegistry& r);
void registerDimensionCommands(CommandRegistry& r);
void registerModifyCommands(CommandRegistry& r);
void registerTrimExtendCommands(CommandRegistry& r);
void registerExplodeJoinCommands(CommandRegistry& r);
void registerBlockCommands(CommandRegistry& r);
void registerInquiryCommands(CommandRegistry& r);
void registerViewCommands(CommandRegistry& r);
void registerEditCommands(CommandRegistry& r);
void registerSelectCommands(CommandRegistry& r);

// Dragging grips: the grips given (the same point of one or more selected entities) follow the
// cursor and are placed by the next click or by releasing the press that picked them.
std::unique_ptr<Command> makeGripEditCommand(std::vector<Grip> grips);

} // namespace dvp
