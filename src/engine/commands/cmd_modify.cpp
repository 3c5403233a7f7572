// Editing commands on a selection: move, copy (several times), rotate (by an angle or a
// reference), scale (by a factor or a reference), mirror (keeping or erasing the source),
// erase; and dragging grips.
#include <cmath>

#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"
#include "engine/transform.h"

namespace dvp {

namespace {

Affine translation(Vec v) {
    return Affine::translation(v);
}

// Moves the center to the origin, rotates, and moves it back, so the rotation happens about c
// rather than about the origin.
Affine rotationAbout(Point c, double angle) {
    return Affine::translation({-c.x, -c.y})
        .then(Affine::rotation(angle))
        .then(Affine::translation({c.x, c.y}));
}

// Scales about c in the same way. With factor 2 about (1,1), the point (3,1) goes to (2,0), then
// (4,0), then (5,1).
Affine scalingAbout(Point c, double f) {
    return Affine::translation({-c.x, -c.y})
        .then(Affine::scaling(f, f))
        .then(Affine::translation({c.x, c.y}));
}

void transformAll(CommandContext& c, const std::vector<EntityId>& ids, const Affine& xf) {
    // Only entities that modify found are reported as edited; ids that no longer exist are
    // skipped.
    for (EntityId id : ids)
        if (c.drawing().modify(id, [&](Entity& e) { transformEntity(e, xf); }))
            c.edited(id);
}

void copyAll(CommandContext& c, const std::vector<EntityId>& ids, const Affine& xf) {
    for (EntityId id : ids) {
        const Entity* e = c.drawing().entity(id);
        if (!e)
            continue;
        // The copy's handle and the handles of its attributes are cleared so that the added entity
        // does not reuse the source's identities.
        Entity copy = *e;
        copy.handle = {};
        if (auto* ins = copy.tryAs<InsertGeom>())
            for (Attribute& a : ins->attributes)
                a.handle = {};
        transformEntity(copy, xf);
        c.add(std::move(copy));
    }
}

// The commands that move a selection about: the selected entities and their outline for
// the preview are taken once, then the command's first point is asked.
class ShapedSelectionCommand : public SelectingCommand {
public:
    explicit ShapedSelectionCommand(Str firstPrompt) : m_firstPrompt(firstPrompt) {}

    bool clearsSelection() const override { return true; }

protected:
    // The selected ids and the preview outline are taken once here. Later previews only redraw
    // that outline under a transform, and the transforms act on these same ids.
    void selected(CommandContext& c) override {
        m_ids = selectedEntities(c);
        m_shape.build(c.drawing(), m_ids);
        c.ask(makePrompt(c, m_firstPrompt, Expect::Point));
    }

    std::vector<EntityId> m_ids;
    PreviewShape m_shape;

private:
    Str m_firstPrompt;
};

// Move and copy: a base point, then one destination (move) or several (copy).
class MoveCopyCommand : public ShapedSelectionCommand {
public:
    explicit MoveCopyCommand(bool copy) : ShapedSelectionCommand(Str::BasePoint), m_copy(copy) {}

    // The first point becomes the base. Each later point moves or copies the selection by its
    // offset from the base: a move ends after one destination, while a copy keeps asking until
    // Enter.
    void point(CommandContext& c, Point p) override {
        if (!m_base) {
            m_base = p;
            c.reportPoint(2, p);
            askDestination(c);
            return;
        }
        apply(c, p - *m_base);
        c.reportPoint(1, p);
        if (!m_copy)
            c.finish();
    }

    void enter(CommandContext& c) override {
        // Enter at the destination of a move: the base point's coordinates are the distance.
        if (m_base && !m_copy && !m_copied)
            apply(c, {m_base->x, m_base->y});
        c.finish();
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (!m_base)
            return;
        // Shows the outline shifted by the cursor's offset from the base, plus a line from the
        // base to the cursor.
        m_shape.draw(out, translation(cursor - *m_base));
        out.addSegment(*m_base, cursor);
    }

private:
    void apply(CommandContext& c, Vec by) {
        if (m_copy)
            copyAll(c, m_ids, translation(by));
        else
            transformAll(c, m_ids, translation(by));
        // Records that at least one move or copy has been made, which stops Enter from applying
        // the base-as-distance shift afterwards.
        m_copied = true;
    }
    void askDestination(CommandContext& c) {
        Prompt p =
            makePrompt(c, m_copy ? Str::SecondPointOrEnd : Str::SecondPoint, Expect::Point, m_base);
        p.dragRelease = true;
        c.ask(std::move(p));
    }

    bool m_copy;
    bool m_copied = false;
    std::optional<Point> m_base;
};

// Rotate and scale share one dialogue: a base point, then a value (an angle, a factor), or
// "R", a reference value and the new value. A value may also be shown by a point, measured
// from the base point.
struct ReferenceTransform {
    Str valuePrompt, referencePrompt, newValuePrompt;
    Expect expect;
    double initialReference; // what a plain value is measured against
    // Turns a picked point into a value measured from the base point: an angle for rotate, a
    // distance for scale.
    double (*fromPoint)(Point base, Point p);
    // Rejects values the transform cannot use; for scale this rules out zero or negative factors
    // and reference lengths.
    bool (*accepts)(double value);
    // Builds the transform from the base, the value and the current reference.
    Affine (*transform)(Point base, double value, double reference);
};

class ReferenceTransformCommand : public ShapedSelectionCommand {
public:
    explicit ReferenceTransformCommand(const ReferenceTransform& kind)
        : ShapedSelectionCommand(Str::BasePoint), m_kind(kind), m_reference(kind.initialReference) {
    }

    void point(CommandContext& c, Point p) override {
        if (!m_base) {
            m_base = p;
            c.reportPoint(2, p);
            askValue(c);
            return;
        }
        // A point on the base is rejected because it gives no direction or length to measure.
        if (p == *m_base) {
            invalid(c);
            return;
        }
        c.reportPoint(1, p);
        // Picked points go through value, so they get the same checks and step handling as typed
        // values.
        value(c, m_kind.fromPoint(*m_base, p));
    }

    void value(CommandContext& c, double v) override {
        // Values typed before the base point, or refused by accepts, are rejected. The accepts
        // check also applies to a typed reference, which keeps scale's reference above zero.
        if (!m_base || !m_kind.accepts(v)) {
            invalid(c);
            return;
        }
        // In the reference step, the value is stored and the new value is asked for. In the Value
        // and NewValue steps, the transform is applied against the current reference and the
        // command ends.
        if (m_step == Step::Reference) {
            m_reference = v;
            m_step = Step::NewValue;
            c.ask(makePrompt(c, m_kind.newValuePrompt, m_kind.expect, m_base));
            return;
        }
        // With scale reference 4 and new length 10 the factor is 2.5. With rotate reference angle
        // r and new angle n the rotation is n − r. A plain value uses the initial reference, so
        // the factor or angle is used as given.
        transformAll(c, m_ids, m_kind.transform(*m_base, v, m_reference));
        c.finish();
    }

    void option(CommandContext& c, const std::string& key, std::string_view) override {
        // R is accepted only after the base point and only once, while a plain value is still
        // expected.
        if (key == "R" && m_base && m_step == Step::Value) {
            m_step = Step::Reference;
            c.ask(makePrompt(c, m_kind.referencePrompt, m_kind.expect, m_base));
        } else {
            invalid(c);
        }
    }

    void enter(CommandContext& c) override {
        // Enter at the reference takes the plain measure (angle 0, length 1).
        if (m_step == Step::Reference)
            value(c, m_kind.initialReference);
        else
            c.cancel();
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        // No preview is drawn during the reference step, because the cursor then shows the
        // reference rather than the result.
        if (!m_base || cursor == *m_base || m_step == Step::Reference)
            return;
        const double v = m_kind.fromPoint(*m_base, cursor);
        // The transformed outline is shown only for an acceptable value; the line from the base to
        // the cursor is drawn either way.
        if (m_kind.accepts(v))
            m_shape.draw(out, m_kind.transform(*m_base, v, m_reference));
        out.addSegment(*m_base, cursor);
    }

private:
    enum class Step { Value, Reference, NewValue };
    void askValue(CommandContext& c) {
        Prompt p = makePrompt(c, m_kind.valuePrompt, m_kind.expect, m_base);
        addOption(c, p, Str::OptReference, "R");
        c.ask(std::move(p));
    }

    // Refers to kRotate or kScale, the namespace-level constants that the factories pass in.
    const ReferenceTransform& m_kind;
    Step m_step = Step::Value;
    std::optional<Point> m_base;
    // Starts at the kind's initial reference (0 or 1), so a plain value acts directly as the angle
    // or factor.
    double m_reference;
};

// Rotate: by an angle, or from a reference angle to the new angle.
const ReferenceTransform kRotate{Str::RotateAngle,
                                 Str::ReferenceAngle,
                                 Str::NewAngle,
                                 Expect::Angle,
                                 0,
                                 [](Point base, Point p) { return angleOf(base, p); },
                                 [](double) { return true; },
                                 [](Point base, double angle, double reference) {
                                     return rotationAbout(base, angle - reference);
                                 }};

// Scale: by a factor, or from a reference length to the new length.
const ReferenceTransform kScale{Str::ScaleFactor,
                                Str::ReferenceLength,
                                Str::NewLength,
                                Expect::Distance,
                                1,
                                [](Point base, Point p) { return distance(base, p); },
                                [](double v) { return v > 0; },
                                [](Point base, double length, double reference) {
                                    return scalingAbout(base, length / reference);
                                }};

// Mirror: two points of the mirror line, then whether the source is erased. Erasing mirrors the
// entities in place (they keep their handles); keeping adds mirrored copies.
class MirrorCommand : public ShapedSelectionCommand {
public:
    MirrorCommand() : ShapedSelectionCommand(Str::MirrorFirst) {}

    void point(CommandContext& c, Point p) override {
        if (!m_first) {
            m_first = p;
            c.reportPoint(2, p);
            c.ask(makePrompt(c, Str::MirrorSecond, Expect::Point, p));
            return;
        }
        // Once the line is complete, further points are rejected; a second point on the first is
        // rejected because it defines no line.
        if (m_second || p == *m_first) {
            invalid(c);
            return;
        }
        m_second = p;
        c.reportPoint(1, p);
        Prompt pr = makePrompt(c, Str::MirrorErase, Expect::None);
        addOption(c, pr, Str::OptYes, "E");
        addOption(c, pr, Str::OptNo, "H");
        c.ask(std::move(pr));
    }

    void option(CommandContext& c, const std::string& key, std::string_view) override {
        if (!m_second) {
            invalid(c);
            return;
        }
        // Only E erases the source; any other key, including H, keeps it and adds mirrored copies.
        apply(c, key == "E");
    }

    void enter(CommandContext& c) override {
        // Enter at the erase question keeps the source; before the line is complete, Enter
        // cancels.
        if (m_second)
            apply(c, false);
        else
            c.cancel();
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        // The live mirror preview uses the cursor as the second line point. It stops once the line
        // is fixed or when the cursor sits on the first point.
        if (!m_first || m_second || cursor == *m_first)
            return;
        m_shape.draw(out, mirrorAcross(*m_first, cursor));
        out.addSegment(*m_first, cursor);
    }

private:
    void apply(CommandContext& c, bool eraseSource) {
        const Affine xf = mirrorAcross(*m_first, *m_second);
        if (eraseSource)
            transformAll(c, m_ids, xf);
        else
            copyAll(c, m_ids, xf);
        c.finish();
    }

    std::optional<Point> m_first, m_second;
};

class EraseCommand : public SelectingCommand {
public:
    bool clearsSelection() const override { return true; }

protected:
    void selected(CommandContext& c) override {
        for (EntityId id : selectedEntities(c))
            c.drawing().erase(id);
        // After erasing, handles that no longer exist in the drawing are pruned from the
        // selection, and listeners are told it changed.
        c.cad().selection().prune(c.drawing());
        c.selectionChanged();
        c.finish();
    }
};

// ---- Grips ------------------------------------------------------------------------------------

class GripEditCommand : public Command {
public:
    explicit GripEditCommand(std::vector<Grip> grips) : m_grips(std::move(grips)) {}

    void start(CommandContext& c) override {
        // With no grips there is nothing to drag, so the command cancels without prompting.
        if (m_grips.empty()) {
            c.cancel();
            return;
        }
        ask(c);
    }

    void point(CommandContext& c, Point p) override {
        // Each grip's entity is replaced with the changed copy. In add mode a vertex is inserted
        // after the grip's index; otherwise the grip moves to p. Missing entities, and changes
        // that return nothing, are skipped, and the command ends after one point either way.
        for (const Grip& g : m_grips) {
            const Entity* e = c.drawing().entity(g.entity);
            if (!e)
                continue;
            const std::optional<Entity> changed =
                m_adding ? withVertexAfter(*e, g.index, p) : movedGrip(*e, g.index, p);
            if (!changed)
                continue;
            c.drawing().modify(g.entity, [&](Entity& x) { x = *changed; });
            c.edited(g.entity);
        }
        c.reportPoint(1, p);
        c.finish();
    }

    // Enter (or the menu's "place the point") puts the grip where the cursor is.
    void enter(CommandContext& c) override { point(c, c.cursor()); }

    void option(CommandContext& c, const std::string& key, std::string_view) override {
        // S deletes the vertex at each grip. If no grip's vertex can be removed, the input is
        // rejected and the command keeps waiting.
        if (key == "S") {
            bool any = false;
            for (const Grip& g : m_grips) {
                const Entity* e = c.drawing().entity(g.entity);
                if (auto changed = e ? withoutVertex(*e, g.index) : std::nullopt) {
                    c.drawing().modify(g.entity, [&](Entity& x) { x = *changed; });
                    c.edited(g.entity);
                    any = true;
                }
            }
            if (!any) {
                invalid(c);
                return;
            }
            c.finish();
        } else if (key == "E") {
            // E requires the first grip to be on a polyline. Only that grip is kept and the
            // command switches to add mode, so the next point inserts a new vertex after it.
            const Entity* e = c.drawing().entity(m_grips.front().entity);
            if (!e || !e->tryAs<PolylineGeom>()) {
                invalid(c);
                return;
            }
            m_grips.resize(1);
            m_adding = true;
            ask(c);
        } else {
            invalid(c);
        }
    }

    void preview(CommandContext& c, Point cursor, Preview& out) override {
        // Runs the same change as point against the cursor, without modifying the drawing, and
        // draws the resulting entities.
        for (const Grip& g : m_grips) {
            const Entity* e = c.drawing().entity(g.entity);
            if (!e)
                continue;
            const std::optional<Entity> changed =
                m_adding ? withVertexAfter(*e, g.index, cursor) : movedGrip(*e, g.index, cursor);
            if (changed)
                out.addEntity(c.drawing(), *changed);
        }
    }

    std::optional<ContextMenuKind> contextMenu() const override {
        return ContextMenuKind::GripEditing;
    }
    bool repeatable() const override { return false; }

private:
    void ask(CommandContext& c) {
        // The prompt is anchored at the first grip's position.
        Prompt p = makePrompt(c, Str::GripNewPoint, Expect::Point, m_grips.front().p);
        addOption(c, p, Str::OptDeletePoint, "S");
        addOption(c, p, Str::OptAddPoint, "E");
        p.dragRelease = true;
        c.ask(std::move(p));
    }

    std::vector<Grip> m_grips;
    bool m_adding = false;
};

} // namespace

// Lets code outside this file start a grip drag, since the command class itself is file-local.
std::unique_ptr<Command> makeGripEditCommand(std::vector<Grip> grips) {
    return std::make_unique<GripEditCommand>(std::move(grips));
}

void registerModifyCommands(CommandRegistry& r) {
    // Move and copy share one class, selected by the flag. Rotate and scale share
    // ReferenceTransformCommand with different kinds.
    r.add(cmd::Move, Str::NameMove, [] { return std::make_unique<MoveCopyCommand>(false); }, {"M"});
    r.add(cmd::Copy, Str::NameCopy, [] { return std::make_unique<MoveCopyCommand>(true); },
          {"CO", "CP"});
    r.add(cmd::Rotate, Str::NameRotate,
          [] { return std::make_unique<ReferenceTransformCommand>(kRotate); }, {"RO"});
    r.add(cmd::Scale, Str::NameScale,
          [] { return std::make_unique<ReferenceTransformCommand>(kScale); }, {"SC"});
    r.add(cmd::Mirror, Str::NameMirror, [] { return std::make_unique<MirrorCommand>(); }, {"MI"});
    r.add(cmd::Erase, Str::NameErase, [] { return std::make_unique<EraseCommand>(); }, {"E"});
}

} // namespace dvp
