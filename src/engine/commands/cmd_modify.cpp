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

Affine rotationAbout(Point c, double angle) {
    return Affine::translation({-c.x, -c.y})
        .then(Affine::rotation(angle))
        .then(Affine::translation({c.x, c.y}));
}

Affine scalingAbout(Point c, double f) {
    return Affine::translation({-c.x, -c.y})
        .then(Affine::scaling(f, f))
        .then(Affine::translation({c.x, c.y}));
}

void transformAll(CommandContext& c, const std::vector<EntityId>& ids, const Affine& xf) {
    for (EntityId id : ids)
        if (c.drawing().modify(id, [&](Entity& e) { transformEntity(e, xf); }))
            c.edited(id);
}

void copyAll(CommandContext& c, const std::vector<EntityId>& ids, const Affine& xf) {
    for (EntityId id : ids) {
        const Entity* e = c.drawing().entity(id);
        if (!e)
            continue;
        Entity copy = *e;
        copy.handle = {};
        if (auto* ins = copy.tryAs<InsertGeom>())
            for (Attribute& a : ins->attributes)
                a.handle = {};
        transformEntity(copy, xf);
        c.add(std::move(copy));
    }
}

// Move and copy: a base point, then one destination (move) or several (copy).
class MoveCopyCommand : public SelectingCommand {
public:
    explicit MoveCopyCommand(bool copy) : m_copy(copy) {}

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
        m_shape.draw(out, translation(cursor - *m_base));
        out.addSegment(*m_base, cursor);
    }

    bool clearsSelection() const override { return true; }

protected:
    void selected(CommandContext& c) override {
        m_ids = selectedEntities(c);
        m_shape.build(c.drawing(), m_ids);
        c.ask(makePrompt(c, Str::BasePoint, Expect::Point));
    }

private:
    void apply(CommandContext& c, Vec by) {
        if (m_copy)
            copyAll(c, m_ids, translation(by));
        else
            transformAll(c, m_ids, translation(by));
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
    std::vector<EntityId> m_ids;
    PreviewShape m_shape;
};

// Rotate: a base point, then an angle, or a reference angle and the new angle.
class RotateCommand : public SelectingCommand {
public:
    void point(CommandContext& c, Point p) override {
        if (!m_base) {
            m_base = p;
            c.reportPoint(2, p);
            askAngle(c);
            return;
        }
        if (p == *m_base) {
            invalid(c);
            return;
        }
        c.reportPoint(1, p);
        value(c, angleOf(*m_base, p));
    }

    void value(CommandContext& c, double a) override {
        if (!m_base) {
            invalid(c);
            return;
        }
        if (m_step == Step::Reference) {
            m_reference = a;
            m_step = Step::NewAngle;
            c.ask(makePrompt(c, Str::NewAngle, Expect::Angle, m_base));
            return;
        }
        transformAll(c, m_ids, rotationAbout(*m_base, a - m_reference));
        c.finish();
    }

    void option(CommandContext& c, const std::string& key, std::string_view) override {
        if (key == "R" && m_base && m_step == Step::Angle) {
            m_step = Step::Reference;
            c.ask(makePrompt(c, Str::ReferenceAngle, Expect::Angle, m_base));
        } else {
            invalid(c);
        }
    }

    void enter(CommandContext& c) override {
        if (m_step == Step::Reference)
            value(c, 0);
        else
            c.cancel();
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (!m_base || cursor == *m_base || m_step == Step::Reference)
            return;
        m_shape.draw(out, rotationAbout(*m_base, angleOf(*m_base, cursor) - m_reference));
        out.addSegment(*m_base, cursor);
    }

    bool clearsSelection() const override { return true; }

protected:
    void selected(CommandContext& c) override {
        m_ids = selectedEntities(c);
        m_shape.build(c.drawing(), m_ids);
        c.ask(makePrompt(c, Str::BasePoint, Expect::Point));
    }

private:
    enum class Step { Angle, Reference, NewAngle };
    void askAngle(CommandContext& c) {
        Prompt p = makePrompt(c, Str::RotateAngle, Expect::Angle, m_base);
        addOption(c, p, Str::OptReference, "R");
        c.ask(std::move(p));
    }

    Step m_step = Step::Angle;
    std::optional<Point> m_base;
    double m_reference = 0;
    std::vector<EntityId> m_ids;
    PreviewShape m_shape;
};

// Scale: a base point, then a factor, or a reference length and the new length.
class ScaleCommand : public SelectingCommand {
public:
    void point(CommandContext& c, Point p) override {
        if (!m_base) {
            m_base = p;
            c.reportPoint(2, p);
            askFactor(c);
            return;
        }
        c.reportPoint(1, p);
        value(c, distance(*m_base, p));
    }

    void value(CommandContext& c, double v) override {
        if (!m_base || !(v > 0)) {
            invalid(c);
            return;
        }
        if (m_step == Step::Reference) {
            m_reference = v;
            m_step = Step::NewLength;
            c.ask(makePrompt(c, Str::NewLength, Expect::Distance, m_base));
            return;
        }
        transformAll(c, m_ids, scalingAbout(*m_base, v / m_reference));
        c.finish();
    }

    void option(CommandContext& c, const std::string& key, std::string_view) override {
        if (key == "R" && m_base && m_step == Step::Factor) {
            m_step = Step::Reference;
            c.ask(makePrompt(c, Str::ReferenceLength, Expect::Distance, m_base));
        } else {
            invalid(c);
        }
    }

    void enter(CommandContext& c) override {
        if (m_step == Step::Reference)
            value(c, 1);
        else
            c.cancel();
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (!m_base || m_step == Step::Reference)
            return;
        const double f = distance(*m_base, cursor) / m_reference;
        if (f > 0)
            m_shape.draw(out, scalingAbout(*m_base, f));
        out.addSegment(*m_base, cursor);
    }

    bool clearsSelection() const override { return true; }

protected:
    void selected(CommandContext& c) override {
        m_ids = selectedEntities(c);
        m_shape.build(c.drawing(), m_ids);
        c.ask(makePrompt(c, Str::BasePoint, Expect::Point));
    }

private:
    enum class Step { Factor, Reference, NewLength };
    void askFactor(CommandContext& c) {
        Prompt p = makePrompt(c, Str::ScaleFactor, Expect::Distance, m_base);
        addOption(c, p, Str::OptReference, "R");
        c.ask(std::move(p));
    }

    Step m_step = Step::Factor;
    std::optional<Point> m_base;
    double m_reference = 1;
    std::vector<EntityId> m_ids;
    PreviewShape m_shape;
};

// Mirror: two points of the mirror line, then whether the source is erased. Erasing mirrors the
// entities in place (they keep their handles); keeping adds mirrored copies.
class MirrorCommand : public SelectingCommand {
public:
    void point(CommandContext& c, Point p) override {
        if (!m_first) {
            m_first = p;
            c.reportPoint(2, p);
            c.ask(makePrompt(c, Str::MirrorSecond, Expect::Point, p));
            return;
        }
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
        apply(c, key == "E");
    }

    void enter(CommandContext& c) override {
        if (m_second)
            apply(c, false);
        else
            c.cancel();
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (!m_first || m_second || cursor == *m_first)
            return;
        m_shape.draw(out, mirrorAcross(*m_first, cursor));
        out.addSegment(*m_first, cursor);
    }

    bool clearsSelection() const override { return true; }

protected:
    void selected(CommandContext& c) override {
        m_ids = selectedEntities(c);
        m_shape.build(c.drawing(), m_ids);
        c.ask(makePrompt(c, Str::MirrorFirst, Expect::Point));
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
    std::vector<EntityId> m_ids;
    PreviewShape m_shape;
};

class EraseCommand : public SelectingCommand {
public:
    bool clearsSelection() const override { return true; }

protected:
    void selected(CommandContext& c) override {
        for (EntityId id : selectedEntities(c))
            c.drawing().erase(id);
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
        if (m_grips.empty()) {
            c.cancel();
            return;
        }
        ask(c);
    }

    void point(CommandContext& c, Point p) override {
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

std::unique_ptr<Command> makeGripEditCommand(std::vector<Grip> grips) {
    return std::make_unique<GripEditCommand>(std::move(grips));
}

void registerModifyCommands(CommandRegistry& r) {
    r.add(cmd::Move, Str::NameMove, [] { return std::make_unique<MoveCopyCommand>(false); }, {"M"});
    r.add(cmd::Copy, Str::NameCopy, [] { return std::make_unique<MoveCopyCommand>(true); },
          {"CO", "CP"});
    r.add(cmd::Rotate, Str::NameRotate, [] { return std::make_unique<RotateCommand>(); }, {"RO"});
    r.add(cmd::Scale, Str::NameScale, [] { return std::make_unique<ScaleCommand>(); }, {"SC"});
    r.add(cmd::Mirror, Str::NameMirror, [] { return std::make_unique<MirrorCommand>(); }, {"MI"});
    r.add(cmd::Erase, Str::NameErase, [] { return std::make_unique<EraseCommand>(); }, {"E"});
}

} // namespace dvp
