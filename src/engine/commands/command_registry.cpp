// The registry of the engine's commands.
#include "engine/commands/command_registry.h"

#include <algorithm>

#include "engine/text_case.h"

namespace dvp {

// Reports a bad value through the context's own say, with the text looked up by the context, so
// the message uses that context's texts.
void Command::invalid(CommandContext& c) {
    c.say(c.text(Str::InvalidValue));
}

void CommandRegistry::add(std::string name, Str title, CommandFactory make,
                          std::initializer_list<std::string_view> aliases) {
    // Names are matched ignoring case, so adding "line" after "LINE" overwrites that entry in
    // place and keeps its position in names().
    auto it = std::find_if(m_commands.begin(), m_commands.end(),
                           [&](const CommandInfo& c) { return equalsIgnoreCase(c.name, name); });
    if (it != m_commands.end())
        *it = {name, title, std::move(make)};
    else
        m_commands.push_back({name, title, std::move(make)});
    // Aliases are only ever appended, folded, each pointing at the name exactly as passed here.
    for (std::string_view a : aliases)
        m_aliases.emplace_back(foldName(a), name);
}

const CommandInfo* CommandRegistry::find(std::string_view name) const {
    // Full names are tried before any alias, so a command name wins over an alias spelled the same
    // way.
    name = trimBlanks(name);
    for (const CommandInfo& c : m_commands)
        if (equalsIgnoreCase(c.name, name))
            return &c;
    const std::string folded = foldName(name);
    for (const auto& [alias, target] : m_aliases)
        if (alias == folded)
            for (const CommandInfo& c : m_commands)
                if (c.name == target)
                    return &c;
    return nullptr;
}

std::vector<std::string> CommandRegistry::names() const {
    std::vector<std::string> out;
    // Names come out in registration order.
    for (const CommandInfo& c : m_commands)
        out.push_back(c.name);
    return out;
}

// Groups register in this order; because add replaces a same-named command, a name registered by a
// later group wins.
void registerStandardCommands(CommandRegistry& r) {
    registerDrawCommands(r);
    registerCurveCommands(r);
    registerTextCommands(r);
    registerHatchCommand(r);
    registerDimensionCommands(r);
    registerModifyCommands(r);
    registerTrimExtendCommands(r);
    registerExplodeJoinCommands(r);
    registerBlockCommands(r);
    registerInquiryCommands(r);
    registerViewCommands(r);
    registerEditCommands(r);
    registerSelectCommands(r);
}

} // namespace dvp
