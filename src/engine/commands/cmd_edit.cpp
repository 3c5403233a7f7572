// Undo and redo, selecting everything or nothing, the clipboard (cut, copy, paste with an
// insertion point; "Move x,y" typed at the paste's prompt sets the point of the pasted content
// that goes under the cursor), and the pick tools the program's own commands build on.
#include "engine/commands/command_helpers.h"
#include "engine/commands/command_input.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"
#include "engine/selection.h"
#include "engine/transfer.h"
#include "engine/transform.h"

namespace dvp {

namespace {

class UndoRedoCommand : public Command {
public:
    explicit UndoRedoCommand(bool redo) : m_redo(redo) {}
    // Undo and redo share one class. Each reports the step's name, then repaints and finishes, or
    // says there is nothing to do when the history call returns false.
    void start(CommandContext& c) override {
        UndoHistory& h = c.drawing().history();
        // The name is read before undoing because afterwards undoName() names the step beneath.
        // Redo reads undoName() only after redo(), when the redone step is back on top.
        const std::string name = m_redo ? std::string() : h.undoName();
        if (m_redo ? h.redo() : h.undo()) {
            if (!m_redo)
                c.say(fillText(c.text(Str::Undone), {name}));
            else
                c.say(fillText(c.text(Str::Redone), {h.undoName()}));
            c.repaint();
        } else {
            c.say(c.text(m_redo ? Str::NothingToRedo : Str::NothingToUndo));
        }
        c.finish();
    }
    // The command only moves through the history, so it opens no undo step of its own.
    bool usesUndoStep() const override { return false; }

private:
    bool m_redo;
};

class SelectAllCommand : public Command {
public:
    explicit SelectAllCommand(bool select) : m_select(select) {}
    // Selects every selectable entity when built with true, or clears the selection when built
    // with false. Listeners hear of it only if the set really changed.
    void start(CommandContext& c) override {
        SelectionSet& sel = c.cad().selection();
        bool changed = false;
        if (!m_select) {
            // Tested before clear(), since afterwards the set is always empty and the change would
            // be lost.
            changed = !sel.empty();
            sel.clear();
        } else {
            const Drawing& d = c.drawing();
            d.forEachEntity([&](const Entity& e) {
                if (selectable(d, e))
                    changed |= sel.add(e.handle);
            });
        }
        if (changed)
            c.selectionChanged();
        c.finish();
    }
    bool repeatable() const override { return false; }
    bool usesUndoStep() const override { return false; }

private:
    bool m_select;
};

class ClipboardCopyCommand : public Command {
public:
    explicit ClipboardCopyCommand(bool cut) : m_cut(cut) {}
    // The clipboard receives the Cad's current selection. The ids are fetched first to refuse an
    // empty selection and to count the copied entities.
    void start(CommandContext& c) override {
        const std::vector<EntityId> ids = selectedEntities(c);
        if (ids.empty()) {
            c.say(c.text(Str::NothingSelected));
            c.finish();
            return;
        }
        c.cad().copySelection(*c.clipboard());
        c.say(fillText(c.text(Str::CopiedToClipboard), {std::to_string(ids.size())}));
        // Cutting erases only after the copy, so the clipboard keeps the entities. The selection
        // is cleared because its ids no longer exist in the drawing.
        if (m_cut) {
            for (EntityId id : ids)
                c.drawing().erase(id);
            c.cad().selection().clear();
            c.selectionChanged();
        }
        c.finish();
    }
    // Only a cut changes the drawing, so only a cut needs an undo step.
    bool usesUndoStep() const override { return m_cut; }

private:
    bool m_cut;
};

class PasteCommand : public Command {
public:
    void start(CommandContext& c) override {
        const Clipboard* clip = c.clipboard();
        if (!clip || clip->empty()) {
            c.say(c.text(Str::ClipboardEmpty));
            c.finish();
            return;
        }
        // The base point defaults to the content's lower-left extent corner, or the origin when
        // the extents are empty. The cursor then places that corner.
        const Box ext = clip->content->extents();
        m_base = ext.empty() ? Point{} : ext.min;
        // The preview outline is built once from the clipboard content and only translated while
        // the cursor moves.
        m_shape.build(*clip->content, clip->content->entityIds());
        ask(c);
    }

    void option(CommandContext& c, const std::string& key, std::string_view arg) override {
        // Only "Move" with an absolute point is accepted. For example, with base (5,0) and a click
        // at (10,10), everything shifts by (5,10), so content point (5,0) lands on the click.
        const auto p = parsePointInput(arg, std::nullopt);
        if (key != "Move" || !p) {
            invalid(c);
            return;
        }
        m_base = *p;
        ask(c);
    }

    void point(CommandContext& c, Point p) override {
        const Clipboard* clip = c.clipboard();
        Drawing& d = c.drawing();
        // The clipboard is not checked again here, because start() only prompts for a point when
        // it holds content. Each entity is copied into the drawing, shifted by click minus base
        // and selected, so afterwards the selection holds just the pasted entities.
        Transfer t(*clip->content, d);
        const Affine move = Affine::translation(p - m_base);
        SelectionSet& sel = c.cad().selection();
        sel.clear();
        clip->content->forEachEntity([&](const Entity& e) {
            Entity copy = t.copy(e);
            transformEntity(copy, move);
            sel.add(c.add(std::move(copy)));
        });
        c.selectionChanged();
        c.reportPoint(1, p);
        c.finish();
    }

    // Enter at the insertion prompt pastes nothing and cancels.
    void enter(CommandContext& c) override { c.cancel(); }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        // The same translation point() applies, so the preview matches the result.
        m_shape.draw(out, Affine::translation(cursor - m_base));
    }

private:
    void ask(CommandContext& c) {
        Prompt p = makePrompt(c, Str::PasteInsert, Expect::Point);
        addOption(c, p, Str::OptMove, "Move");
        c.ask(std::move(p));
    }

    Point m_base;
    PreviewShape m_shape;
};

// The entity-pick tool: every click reports its point (step 1); the entity under it is the
// Cad's picked entity. It runs until cancelled, and opens no undo step of its own: the program's
// tools do their work from the command-point event.
class PickEntityCommand : public Command {
public:
    void start(CommandContext& c) override {
        c.ask(makePrompt(c, Str::PickEntity, Expect::EntityPick));
    }
    // It reports without finishing, so the tool keeps taking picks.
    void pick(CommandContext& c, EntityId, Point p) override { c.reportPoint(1, p); }
    bool usesUndoStep() const override { return false; }
};

// The point-pick tool: takes one point on the press and reports it with step 2.
class PickPointCommand : public Command {
public:
    void start(CommandContext& c) override { c.ask(makePrompt(c, Str::PickPoint, Expect::Point)); }
    void point(CommandContext& c, Point p) override {
        // Unlike the entity pick, one point ends the tool.
        c.reportPoint(2, p);
        c.finish();
    }
    bool usesUndoStep() const override { return false; }
};

} // namespace

void registerEditCommands(CommandRegistry& r) {
    // Undo is also reachable as "U".
    r.add(cmd::Undo, Str::NameUndo, [] { return std::make_unique<UndoRedoCommand>(false); }, {"U"});
    r.add(cmd::Redo, Str::NameRedo, [] { return std::make_unique<UndoRedoCommand>(true); });
    r.add(cmd::SelectAll, Str::NameSelectAll,
          [] { return std::make_unique<SelectAllCommand>(true); });
    r.add(cmd::Unselect, Str::NameSelectAll,
          [] { return std::make_unique<SelectAllCommand>(false); });
    r.add(cmd::CopyClip, Str::NameCopyClip,
          [] { return std::make_unique<ClipboardCopyCommand>(false); });
    r.add(cmd::CutClip, Str::NameCut, [] { return std::make_unique<ClipboardCopyCommand>(true); });
    r.add(cmd::PasteClip, Str::NamePaste, [] { return std::make_unique<PasteCommand>(); });
    r.add(cmd::PickEntity, Str::NamePick, [] { return std::make_unique<PickEntityCommand>(); });
    r.add(cmd::PickPoint, Str::NamePick, [] { return std::make_unique<PickPointCommand>(); });
}

} // namespace dvp
