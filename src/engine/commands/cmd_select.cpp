// Selecting by content: every entity of the current layer, and the texts that contain a
// text the user types (single-line and paragraph texts, and block references through their
// attribute values). Both add to the selection and open no undo step.
#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"
#include "engine/selection.h"
#include "engine/text_case.h"

namespace dvp {

namespace {

// Adds the selectable entities `wanted` accepts; reports the count on the command line.
template <class F> size_t selectMatching(CommandContext& c, F&& wanted) {
    const Drawing& d = c.drawing();
    SelectionSet& sel = c.cad().selection();
    size_t found = 0;
    bool changed = false;
    d.forEachEntity([&](const Entity& e) {
        if (!selectable(d, e) || !wanted(e))
            return;
        ++found;
        changed |= sel.add(e.handle);
    });
    if (changed)
        c.selectionChanged();
    c.repaint();
    return found;
}

class SelectLayerCommand : public Command {
public:
    void start(CommandContext& c) override {
        const LayerId current = c.drawing().currentLayer();
        const size_t n = selectMatching(c, [&](const Entity& e) { return e.layer == current; });
        c.say(fillText(c.text(Str::Found), {std::to_string(n)}));
        c.finish();
    }
    bool repeatable() const override { return false; }
    bool usesUndoStep() const override { return false; }
};

class FindTextCommand : public Command {
public:
    void start(CommandContext& c) override {
        Prompt p = makePrompt(c, Str::FindTextPrompt, Expect::Text);
        p.dialog = true;
        p.dialogTitle = c.text(Str::NameFindText);
        c.ask(std::move(p));
    }

    void text(CommandContext& c, const std::string& t) override {
        const std::string wanted = foldName(t);
        if (wanted.empty()) {
            c.finish();
            return;
        }
        auto contains = [&](const std::string& s) {
            return foldName(s).find(wanted) != std::string::npos;
        };
        const size_t n = selectMatching(c, [&](const Entity& e) {
            if (const auto* text = e.tryAs<TextGeom>())
                return contains(text->text);
            if (const auto* mtext = e.tryAs<MTextGeom>())
                return contains(mtext->text);
            if (const auto* ins = e.tryAs<InsertGeom>())
                for (const Attribute& a : ins->attributes)
                    if (contains(a.text.text))
                        return true;
            return false;
        });
        c.say(n ? fillText(c.text(Str::Found), {std::to_string(n)}) : c.text(Str::NothingFound));
        c.finish();
    }

    bool usesUndoStep() const override { return false; }
};

} // namespace

void registerSelectCommands(CommandRegistry& r) {
    r.add(cmd::SelectLayer, Str::NameSelectLayer,
          [] { return std::make_unique<SelectLayerCommand>(); });
    r.add(cmd::FindText, Str::NameFindText, [] { return std::make_unique<FindTextCommand>(); });
}

} // namespace dvp
