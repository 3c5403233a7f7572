// Block commands: make a block from the selection (the selection becomes one reference),
// insert a block (point, scale, angle, then each attribute's value asked with its prompt),
// define an attribute, edit the attribute values of a reference, and purge what nothing uses.
#include <cmath>

#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"
#include "engine/interaction.h"
#include "engine/shape.h"
#include "engine/text_case.h"

namespace dvp {

namespace {

// Text height of a new attribute definition until a height is typed, picked or taken from the text
// style.
constexpr double kDefaultAttributeHeight = 2.5;

// Characters a block name may not hold (they have meanings in files and commands).
bool validBlockName(std::string_view name) {
    // Empty names, names over 255 characters and names starting with '*' are refused.
    if (name.empty() || name.size() > 255 || name.front() == '*')
        return false;
    return name.find_first_of("<>/\\\":;?*|,=`") == std::string_view::npos;
}

// A reference to `block` with its attributes: the definition's defaults, or the values given
// in the order of the attribute definitions.
Entity makeInsert(const Drawing& d, BlockId block, Point at, double scale, double angle,
                  const std::vector<std::string>* values = nullptr) {
    InsertGeom ins;
    ins.block = block;
    ins.position = at;
    ins.xScale = ins.yScale = ins.zScale = scale;
    ins.rotation = angle;
    // Attributes are built only when the block exists. Each non-constant definition yields one
    // attribute placed by the insert's transform, with its height scaled by |scale| and the insert
    // angle added to its rotation. Example: 2.5 high at 10° in a reference scaled 2 at 30° gives 5
    // high at 40°.
    if (const Block* b = d.block(block)) {
        const Affine xf = Affine::forInsert(ins, b->base);
        // k counts only non-constant definitions, in the same order askedAttributes lists them, so
        // values[k] answers the k-th prompt. A missing value leaves the definition's default text.
        size_t k = 0;
        for (const Entity& child : b->entities) {
            const auto* def = child.tryAs<AttDefGeom>();
            if (!def || (def->flags & AttributeFlags::Constant))
                continue;
            Attribute a;
            a.tag = def->tag;
            a.flags = def->flags;
            a.colour = child.colour;
            a.text = def->text;
            a.text.position = xf.apply(def->text.position);
            a.text.alignPoint = xf.apply(def->text.alignPoint);
            a.text.height = def->text.height * std::abs(scale);
            a.text.rotation = def->text.rotation + angle;
            if (values && k < values->size())
                a.text.text = (*values)[k];
            ++k;
            ins.attributes.push_back(std::move(a));
        }
    }
    Entity e;
    e.geom = std::move(ins);
    return e;
}

// The attribute definitions of a block that are asked for on insertion (copies: the block may
// change while a command waits).
std::vector<AttDefGeom> askedAttributes(const Block& b) {
    // Constant definitions are left out, matching those makeInsert turns into attributes.
    std::vector<AttDefGeom> out;
    for (const Entity& child : b.entities)
        if (const auto* def = child.tryAs<AttDefGeom>();
            def && !(def->flags & AttributeFlags::Constant))
            out.push_back(*def);
    return out;
}

// ---- Make block ---------------------------------------------------------------------------------

class MakeBlockCommand : public SelectingCommand {
public:
    // Runs after selection: it validates the typed name, confirms any redefinition, then asks for
    // the base point. An invalid name is reported on the command line, and also in a warning box
    // when a user interface is present, then the command ends.
    void text(CommandContext& c, const std::string& t) override {
        const std::string name(trimBlanks(t));
        if (!validBlockName(name)) {
            c.say(c.text(Str::BlockNameInvalid));
            if (Interaction* ui = c.interaction())
                ui->message(c.text(Str::BlockNameInvalid), c.text(Str::NameBlock), Buttons::Ok,
                            Icon::Warning);
            c.cancel();
            return;
        }
        if (const BlockId existing = c.drawing().blockByName(name)) {
            // Redefining changes every reference of the block: ask, No by default.
            Interaction* ui = c.interaction();
            const std::string q = fillText(c.text(Str::BlockExists), {name});
            // Without a user interface a redefinition is refused.
            if (!ui || ui->message(q, c.text(Str::NameBlock), Buttons::YesNo, Icon::Question,
                                   Answer::No) != Answer::Yes) {
                c.say(q);
                c.cancel();
                return;
            }
            // A block cannot hold a reference to itself: it would never end drawing.
            for (EntityId id : m_ids) {
                const Entity* e = c.drawing().entity(id);
                const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
                if (ins && ins->block == existing) {
                    c.say(c.text(Str::BlockSelfReference));
                    c.cancel();
                    return;
                }
            }
            // m_existing stays empty for a new name; point uses it to choose between redefining
            // and adding a block.
            m_existing = existing;
        }
        m_name = name;
        c.ask(makePrompt(c, Str::BlockBase, Expect::Point));
    }

    // The copies keep their coordinates and the block's base is this point, so the reference
    // placed here with scale 1 and angle 0 shows them where the erased originals were.
    void point(CommandContext& c, Point base) override {
        // A point that comes before a valid name is rejected.
        if (m_name.empty()) {
            invalid(c);
            return;
        }
        Drawing& d = c.drawing();
        std::vector<Entity> content;
        bool hasAttributes = false;
        for (EntityId id : m_ids) {
            const Entity* e = d.entity(id);
            if (!e)
                continue;
            Entity copy = *e;
            // Copies drop their handles, as do the attributes of copied references, so the block's
            // contents get handles of their own.
            copy.handle = {};
            if (auto* ins = copy.tryAs<InsertGeom>())
                for (Attribute& a : ins->attributes)
                    a.handle = {};
            // Records whether any attribute definition is copied. Below, this sets or clears the
            // value 2 in the block flags and leaves the other flag bits as they are.
            hasAttributes |= copy.kind() == EntityKind::AttDef;
            content.push_back(std::move(copy));
        }
        // Selected ids that no longer exist are skipped; if none remain, no block is made.
        if (content.empty()) {
            c.say(c.text(Str::BlockEmpty));
            c.cancel();
            return;
        }
        BlockId block = m_existing;
        if (block) {
            d.modifyBlock(block, [&](Block& b) {
                b.base = base;
                b.entities = std::move(content);
                b.flags = hasAttributes ? (b.flags | 2) : (b.flags & ~2);
            });
        } else {
            Block b;
            b.name = m_name;
            b.base = base;
            b.flags = hasAttributes ? 2 : 0;
            b.entities = std::move(content);
            block = d.addBlock(std::move(b));
        }
        // The originals are erased only after the block holds its copies.
        for (EntityId id : m_ids)
            d.erase(id);
        c.add(makeInsert(d, block, base, 1, 0));
        c.reportPoint(1, base);
        c.finish();
    }

    bool clearsSelection() const override { return true; }

protected:
    // Keeps the chosen ids and asks for the block name in a dialog.
    void selected(CommandContext& c) override {
        m_ids = selectedEntities(c);
        Prompt p = makePrompt(c, Str::BlockName, Expect::Text);
        p.dialog = true;
        p.dialogTitle = c.text(Str::NameBlock);
        c.ask(std::move(p));
    }

private:
    // Ids taken at selection time. Each is looked up again before use, since the entity may be
    // gone.
    std::vector<EntityId> m_ids;
    std::string m_name;
    BlockId m_existing;
};

// ---- Insert block -------------------------------------------------------------------------------

class InsertCommand : public Command {
public:
    // The steps run Name, Point, Scale, Angle, then one text answer per asked attribute; m_step
    // says which answer comes next.
    void start(CommandContext& c) override {
        Prompt p = makePrompt(c, Str::InsertName, Expect::Text);
        p.dialog = true;
        p.dialogTitle = c.text(Str::NameInsert);
        c.ask(std::move(p));
    }

    void text(CommandContext& c, const std::string& t) override {
        if (m_step == Step::Name) {
            const std::string name(trimBlanks(t));
            // Names starting with '*' are refused even when such a block exists.
            m_block = c.drawing().blockByName(name);
            if (!m_block || name.empty() || name.front() == '*') {
                c.say(fillText(c.text(Str::BlockNotFound), {name}));
                c.cancel();
                return;
            }
            m_step = Step::Point;
            // The definitions are copied now, so later prompts do not depend on the block staying
            // unchanged.
            m_prompts = askedAttributes(*c.drawing().block(m_block));
            c.ask(makePrompt(c, Str::InsertPoint, Expect::Point));
            return;
        }
        // Text at any step other than Name or Attributes is rejected.
        if (m_step != Step::Attributes) {
            invalid(c);
            return;
        }
        m_values.push_back(t);
        nextAttribute(c);
    }

    void point(CommandContext& c, Point p) override {
        switch (m_step) {
        case Step::Point:
            m_at = p;
            c.reportPoint(2, p);
            m_step = Step::Scale;
            c.ask(makePrompt(c, Str::InsertScale, Expect::Distance, p));
            break;
        // A picked point gives the scale as its distance from the insertion point, or the angle as
        // its direction from it. Either then passes the same checks as a typed value.
        case Step::Scale:
            value(c, distance(m_at, p));
            break;
        case Step::Angle:
            c.reportPoint(1, p);
            value(c, angleOf(m_at, p));
            break;
        default:
            invalid(c);
        }
    }

    void value(CommandContext& c, double v) override {
        if (m_step == Step::Scale) {
            // The negated test also rejects NaN, along with zero and negative scales.
            if (!(v > 0)) {
                invalid(c);
                return;
            }
            m_scale = v;
            m_step = Step::Angle;
            c.ask(makePrompt(c, Str::InsertAngle, Expect::Angle, m_at));
        } else if (m_step == Step::Angle) {
            m_angle = v;
            m_step = Step::Attributes;
            nextAttribute(c);
        } else {
            invalid(c);
        }
    }

    // Enter takes the current step's default: scale 1, angle 0, or the definition's default text.
    // At Name or Point it cancels.
    void enter(CommandContext& c) override {
        if (m_step == Step::Scale)
            value(c, 1);
        else if (m_step == Step::Angle)
            value(c, 0);
        else if (m_step == Step::Attributes)
            text(c, m_prompts[m_values.size()].text.text); // the default value
        else
            c.cancel();
    }

    // Draws the reference under the cursor while placing, scaling or rotating, with attributes
    // showing their default text. A cursor on the insertion point keeps the stored scale or angle,
    // which avoids a zero scale or an undefined angle.
    void preview(CommandContext& c, Point cursor, Preview& out) override {
        if (m_step == Step::Name || m_step == Step::Attributes)
            return;
        const Point at = m_step == Step::Point ? cursor : m_at;
        double scale = m_scale, angle = m_angle;
        if (m_step == Step::Scale && !(cursor == m_at))
            scale = distance(m_at, cursor);
        else if (m_step == Step::Angle && !(cursor == m_at))
            angle = angleOf(m_at, cursor);
        out.addEntity(c.drawing(), makeInsert(c.drawing(), m_block, at, scale, angle));
    }

private:
    enum class Step { Name, Point, Scale, Angle, Attributes };

    // Fills in preset definitions, then either asks for the next value or, once every asked
    // definition has a value, adds the reference and ends.
    void nextAttribute(CommandContext& c) {
        // Preset attributes keep their default without being asked.
        while (m_values.size() < m_prompts.size() &&
               (m_prompts[m_values.size()].flags & AttributeFlags::Preset))
            m_values.push_back(m_prompts[m_values.size()].text.text);
        if (m_values.size() >= m_prompts.size()) {
            c.add(makeInsert(c.drawing(), m_block, m_at, m_scale, m_angle, &m_values));
            c.finish();
            return;
        }
        const AttDefGeom& def = m_prompts[m_values.size()];
        const Block* b = c.drawing().block(m_block);
        Prompt p;
        p.text = def.prompt.empty() ? def.tag : def.prompt;
        p.expect = Expect::Text;
        p.dialog = true;
        // The dialog title is the block's name, or empty if the block is gone.
        p.dialogTitle = b ? b->name : std::string();
        p.defaultText = def.text.text;
        c.ask(std::move(p));
    }

    Step m_step = Step::Name;
    BlockId m_block;
    Point m_at;
    double m_scale = 1, m_angle = 0;
    std::vector<AttDefGeom> m_prompts;
    std::vector<std::string> m_values;
};

// ---- Define an attribute
// --------------------------------------------------------------------------

class AttDefCommand : public Command {
public:
    // m_step runs 0 tag, 1 prompt, 2 default value, 3 position, 4 height; the definition is added
    // once a height is known.
    void start(CommandContext& c) override { askText(c, Str::AttributeTag, {}); }

    void text(CommandContext& c, const std::string& t) override {
        switch (m_step) {
        case 0: {
            const std::string tag(trimBlanks(t));
            // A tag must be non-empty and hold no space.
            if (tag.empty() || tag.find(' ') != std::string::npos) {
                c.say(c.text(Str::AttributeTagInvalid));
                c.cancel();
                return;
            }
            m_def.tag = tag;
            m_step = 1;
            askText(c, Str::AttributePrompt, {});
            break;
        }
        case 1:
            m_def.prompt = t;
            m_step = 2;
            askText(c, Str::AttributeDefault, {});
            break;
        case 2:
            m_def.text.text = t;
            m_step = 3;
            c.ask(makePrompt(c, Str::TextStart, Expect::Point));
            break;
        default:
            invalid(c);
        }
    }

    // Enter leaves the prompt or default empty, or accepts the current height at step 4. At the
    // tag or position step it cancels.
    void enter(CommandContext& c) override {
        if (m_step == 1 || m_step == 2)
            text(c, {});
        else if (m_step == 4)
            value(c, m_def.text.height);
        else
            c.cancel();
    }

    void point(CommandContext& c, Point p) override {
        if (m_step == 3) {
            // The position and the align point start equal.
            m_def.text.position = m_def.text.alignPoint = p;
            c.reportPoint(2, p);
            const TextStyle* st = c.drawing().textStyle(c.drawing().currentTextStyle());
            // A text style with a fixed height supplies it, and the height question is skipped.
            if (st && st->height > 0) {
                value(c, st->height);
                return;
            }
            m_step = 4;
            Prompt pr = makePrompt(c, Str::AttributeHeight, Expect::Distance, p);
            // The prompt shows the current height, which is 2.5 unless changed.
            pr.text = fillText(pr.text, {numberText(m_def.text.height)});
            c.ask(std::move(pr));
        } else if (m_step == 4) {
            c.reportPoint(1, p);
            // A picked point gives the height as its distance from the text position.
            value(c, distance(m_def.text.position, p));
        } else {
            invalid(c);
        }
    }

    void value(CommandContext& c, double h) override {
        // Values before the position step are rejected, as are heights that are not positive, NaN
        // included.
        if (m_step < 3 || !(h > 0)) {
            invalid(c);
            return;
        }
        m_def.text.height = h;
        // The definition takes the drawing's current text style.
        m_def.text.style = c.drawing().currentTextStyle();
        Entity e;
        e.geom = m_def;
        c.add(std::move(e));
        c.finish();
    }

private:
    void askText(CommandContext& c, Str prompt, std::string def) {
        Prompt p = makePrompt(c, prompt, Expect::Text);
        p.dialog = true;
        p.dialogTitle = c.text(Str::NameAttDef);
        p.defaultText = std::move(def);
        c.ask(std::move(p));
    }

    int m_step = 0;
    AttDefGeom m_def = [] {
        AttDefGeom d;
        d.text.height = kDefaultAttributeHeight;
        return d;
    }();
};

// ---- Edit attribute values
// -----------------------------------------------------------------------

class AttEditCommand : public Command {
public:
    // When exactly one selected entity is still in the drawing, it is used without asking.
    void start(CommandContext& c) override {
        const auto& sel = c.cad().selection().items();
        if (sel.size() == 1 && c.drawing().contains(sel.front())) {
            pick(c, sel.front(), {});
            return;
        }
        c.ask(makePrompt(c, Str::PickBlock, Expect::EntityPick));
    }

    // Anything but a reference is refused and asked for again. A reference without attributes ends
    // the command.
    void pick(CommandContext& c, EntityId id, Point) override {
        const Entity* e = c.drawing().entity(id);
        const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
        if (!ins) {
            c.say(c.text(Str::NotABlock));
            c.ask(makePrompt(c, Str::PickBlock, Expect::EntityPick));
            return;
        }
        if (ins->attributes.empty()) {
            c.say(c.text(Str::NoAttributes));
            c.finish();
            return;
        }
        m_insert = id;
        m_index = 0;
        askValue(c);
    }

    // Each answer applies to the attribute at m_index. The reference is looked up again in case it
    // changed or was erased.
    void text(CommandContext& c, const std::string& t) override {
        const Entity* e = c.drawing().entity(m_insert);
        if (!e) {
            c.cancel();
            return;
        }
        const auto& attrs = e->as<InsertGeom>().attributes;
        if (m_index >= attrs.size()) {
            c.finish();
            return;
        }
        const Attribute& a = attrs[m_index];
        // Only a changed value is written, through the attribute's own handle, and the reference
        // is then reported as edited.
        if (a.text.text != t) {
            c.drawing().modifyAttribute(a.handle, [&](Attribute& x) { x.text.text = t; });
            c.edited(m_insert);
        }
        ++m_index;
        askValue(c);
    }

    // Enter skips the current attribute and leaves it unchanged; before a reference is picked, it
    // cancels.
    void enter(CommandContext& c) override {
        if (m_insert) {
            ++m_index; // keeps the value
            askValue(c);
        } else {
            c.cancel();
        }
    }

private:
    // Asks for the attribute at m_index, or ends after the last one.
    void askValue(CommandContext& c) {
        const Entity* e = c.drawing().entity(m_insert);
        if (!e) {
            c.cancel();
            return;
        }
        const auto& attrs = e->as<InsertGeom>().attributes;
        if (m_index >= attrs.size()) {
            c.finish();
            return;
        }
        const Attribute& a = attrs[m_index];
        std::string prompt = a.tag;
        // The definition's prompt says best what the value is.
        if (const Block* b = c.drawing().block(e->as<InsertGeom>().block))
            for (const AttDefGeom& def : askedAttributes(*b))
                if (def.tag == a.tag && !def.prompt.empty())
                    prompt = def.prompt;
        Prompt p;
        p.text = prompt;
        p.expect = Expect::Text;
        p.dialog = true;
        p.dialogTitle = c.text(Str::NameAttEdit);
        p.defaultText = a.text.text;
        c.ask(std::move(p));
    }

    // Stays empty until a reference is picked, which is how enter tells the two states apart.
    EntityId m_insert;
    size_t m_index = 0;
};

// ---- Purge
// ----------------------------------------------------------------------------------------

class PurgeCommand : public Command {
public:
    // Runs at once with no questions: it purges unused blocks, then offers every layer and text
    // style for deletion, and reports the three counts.
    void start(CommandContext& c) override {
        Drawing& d = c.drawing();
        int blocks = 0, layers = 0, styles = 0;
        // A block used only by an unused block becomes unused once that one goes: repeat.
        for (bool again = true; again;) {
            again = false;
            std::vector<BlockId> ids;
            // Blocks whose names start with *Model_Space or *Paper_Space, in any case, are never
            // offered for purging.
            for (const Block& b : d.blocks())
                if (!startsWithIgnoreCase(b.name, "*Model_Space") &&
                    !startsWithIgnoreCase(b.name, "*Paper_Space"))
                    ids.push_back(b.handle);
            // Ids are gathered before any is purged, so the loop does not walk the container being
            // changed.
            for (BlockId id : ids)
                if (d.purgeBlock(id)) {
                    ++blocks;
                    again = true;
                }
        }
        std::vector<LayerId> layerIds;
        for (const Layer& l : d.layers())
            layerIds.push_back(l.handle);
        // Every layer is offered to deleteLayer and its result is added to the count; which layers
        // it removes is decided there.
        for (LayerId id : layerIds)
            layers += d.deleteLayer(id);
        std::vector<StyleId> styleIds;
        for (const TextStyle& s : d.textStyles())
            styleIds.push_back(s.handle);
        for (StyleId id : styleIds)
            styles += d.deleteTextStyle(id);
        c.say(fillText(c.text(Str::PurgeResult),
                       {std::to_string(blocks), std::to_string(layers), std::to_string(styles)}));
        c.finish();
    }
};

} // namespace

// Registers the five block commands, each with a factory making a fresh command object and a short
// alias.
void registerBlockCommands(CommandRegistry& r) {
    r.add(cmd::MakeBlock, Str::NameBlock, [] { return std::make_unique<MakeBlockCommand>(); },
          {"B"});
    r.add(cmd::Insert, Str::NameInsert, [] { return std::make_unique<InsertCommand>(); }, {"I"});
    r.add(cmd::AttDef, Str::NameAttDef, [] { return std::make_unique<AttDefCommand>(); }, {"ATT"});
    r.add(cmd::AttEdit, Str::NameAttEdit, [] { return std::make_unique<AttEditCommand>(); },
          {"ATE"});
    r.add(cmd::Purge, Str::NamePurge, [] { return std::make_unique<PurgeCommand>(); }, {"PU"});
}

} // namespace dvp
