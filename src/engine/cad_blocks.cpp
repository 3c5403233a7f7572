// Block operations of the engine: definitions, references and their attributes.
#include "engine/cad.h"

#include <algorithm>
#include <cmath>

#include "engine/shape.h"
#include "engine/text_case.h"
#include "engine/transfer.h"
#include "engine/transform.h"

namespace dvp {

// ---- Blocks -------------------------------------------------------------------------------

BlockId Cad::cadBlockById(uint32_t handle) const {
    // A handle that names no block gives the empty id, never an id for a block that does not
    // exist, so callers can test the result directly.
    return m_dwg.block(BlockId(handle)) ? BlockId(handle) : BlockId();
}

// Only an entity holding InsertGeom has a block. Any other entity, or an id the drawing does not
// know, gives the empty id.
BlockId Cad::cadBlockId(EntityId insert) const {
    const Entity* e = m_dwg.entity(insert);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    return ins ? ins->block : BlockId();
}

std::string Cad::cadBlockName(BlockId b) const {
    const Block* blk = m_dwg.block(b);
    return blk ? blk->name : std::string();
}

bool Cad::cadSetBlockName(BlockId b, const std::string& name) {
    // An empty name is refused. A name held by a different block is also refused, but renaming a
    // block to its own current name passes the check and goes through modifyBlock, whose result is
    // returned.
    if (name.empty())
        return false;
    const BlockId other = m_dwg.blockByName(name);
    if (other && other != b)
        return false;
    return m_dwg.modifyBlock(b, [&](Block& blk) { blk.name = name; });
}

BlockId Cad::cadFirstBlock() const {
    const auto& bs = m_dwg.blocks();
    return bs.empty() ? BlockId() : bs.front().handle;
}

// Blocks are walked in the order of m_dwg.blocks(), with a linear scan on each call. The last
// block, or a handle not in the list, ends the walk with the empty id.
BlockId Cad::cadNextBlock(BlockId b) const {
    const auto& bs = m_dwg.blocks();
    for (size_t i = 0; i + 1 < bs.size(); ++i)
        if (bs[i].handle == b)
            return bs[i + 1].handle;
    return {};
}

EntityId Cad::cadBlockFirstEntity(BlockId b) const {
    const Block* blk = m_dwg.block(b);
    return blk && !blk->entities.empty() ? blk->entities.front().handle : EntityId();
}

// This walks a block's entity list the same way cadNextBlock walks the blocks. An unknown block,
// the last entity or an entity not in the block gives the empty id.
EntityId Cad::cadBlockNextEntity(BlockId b, EntityId e) const {
    const Block* blk = m_dwg.block(b);
    if (!blk)
        return {};
    for (size_t i = 0; i + 1 < blk->entities.size(); ++i)
        if (blk->entities[i].handle == e)
            return blk->entities[i + 1].handle;
    return {};
}

const Entity* Cad::blockEntity(BlockId b, EntityId e) const {
    const Block* blk = m_dwg.block(b);
    if (!blk)
        return nullptr;
    for (const Entity& x : blk->entities)
        if (x.handle == e)
            return &x;
    return nullptr;
}

BlockId Cad::cadImportBlock(const Drawing& source, BlockId block) {
    Transfer t(source, m_dwg);
    return t.block(block);
}

bool Cad::cadLoadBlocks(const std::string& path) {
    if (!m_io) {
        m_lastError = "Dosya okuyucu yok.";
        return false;
    }
    // The whole file is read into a throwaway drawing first, so an unreadable file changes nothing
    // here and leaves the reader's message in m_lastError.
    Drawing lib;
    if (!m_io->load(lib, path, m_lastError))
        return false;
    Transaction tr(m_dwg, "Blokları Yükle");
    Transfer t(lib, m_dwg);
    // Every block with a name is copied, except those whose name starts with '*'; the Transfer
    // brings along what each copied block needs.
    for (const Block& b : lib.blocks())
        if (!b.name.empty() && b.name[0] != '*')
            t.block(b.handle);
    return true;
}

EntityId Cad::cadInsertBlock(std::string_view name, double x, double y, double scale,
                             double angle) {
    // An unknown name gives the empty BlockId, which cadInsertBlockId turns into a 0 result.
    return cadInsertBlockId(m_dwg.blockByName(name), x, y, scale, angle);
}

EntityId Cad::cadInsertBlockId(BlockId block, double x, double y, double scale, double angle) {
    const Block* b = m_dwg.block(block);
    if (!b)
        return {};
    // One scale is used for all three axes. Each attribute definition that is not Constant becomes
    // one Attribute, placed by the same transform the reference applies to the block relative to
    // its base point; Constant definitions get no attribute.
    InsertGeom ins;
    ins.block = block;
    ins.position = {x, y};
    ins.xScale = ins.yScale = ins.zScale = scale;
    ins.rotation = angle;
    const Affine xf = Affine::forInsert(ins, b->base);
    const double rot = angle;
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
        // The height uses the absolute scale: with scale -2 a 2.5 definition height becomes 5,
        // while the positions above keep the sign through the transform. The rotation is added, so
        // 0.5 plus angle 1 gives 1.5.
        a.text.height = def->text.height * std::abs(scale);
        a.text.rotation = def->text.rotation + rot;
        ins.attributes.push_back(std::move(a));
    }
    Entity e;
    e.geom = std::move(ins);
    const EntityId id = m_dwg.add(std::move(e));
    // Attributes take the reference's layer unless their definition is on another one.
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

// This returns the anchor of each kind: the insert position, the text or mtext position, the
// circle centre or the point itself. Any other type, or an unknown id, gives the default Point.
Point Cad::cadInsertPoint(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return {};
    if (const auto* ins = ent->tryAs<InsertGeom>())
        return ins->position;
    if (const auto* t = ent->tryAs<TextGeom>())
        return t->position;
    if (const auto* m = ent->tryAs<MTextGeom>())
        return m->position;
    if (const auto* c = ent->tryAs<CircleGeom>())
        return c->centre;
    if (const auto* p = ent->tryAs<PointGeom>())
        return p->p;
    return {};
}

void Cad::cadSetInsertPoint(EntityId e, Point p) {
    // The new place is reached by moving the entity by the difference. For example, an old point
    // of (2,3) and a new point p of (5,1) give a move of (3,-2).
    const Point old = cadInsertPoint(e);
    if (m_dwg.entity(e))
        cadMoveEntity(e, p.x - old.x, p.y - old.y);
}

double Cad::cadInsertAngle(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return 0;
    if (const auto* ins = ent->tryAs<InsertGeom>())
        return ins->rotation;
    if (const auto* t = ent->tryAs<TextGeom>())
        return t->rotation;
    return 0;
}

void Cad::cadSetInsertAngle(EntityId e, double angle) {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return;
    // The rotation is applied as a delta about the anchor: a current rotation of 0.3 and a target
    // of 1.0 give a rotation of 0.7 about the position. Any other type is left unchanged.
    if (const auto* ins = ent->tryAs<InsertGeom>())
        cadRotateEntity(e, ins->position, angle - ins->rotation);
    else if (const auto* t = ent->tryAs<TextGeom>())
        cadRotateEntity(e, t->position, angle - t->rotation);
}

EntityId Cad::cadFirstAttrib(EntityId insert) const {
    const Entity* e = m_dwg.entity(insert);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    return ins && !ins->attributes.empty() ? ins->attributes.front().handle : EntityId();
}

EntityId Cad::cadNextAttrib(EntityId attrib) const {
    // The owning reference is found through attributeOwner, then its list gives the next
    // attribute. The last attribute, or an id with no owner, gives the empty id.
    const EntityId owner = m_dwg.attributeOwner(attrib);
    const Entity* e = m_dwg.entity(owner);
    if (!e)
        return {};
    const auto& attrs = e->as<InsertGeom>().attributes;
    for (size_t i = 0; i + 1 < attrs.size(); ++i)
        if (attrs[i].handle == attrib)
            return attrs[i + 1].handle;
    return {};
}

std::string Cad::cadAttribTag(EntityId a) const {
    const Attribute* at = m_dwg.attribute(a);
    return at ? at->tag : std::string();
}

std::string Cad::cadAttribValue(EntityId a) const {
    const Attribute* at = m_dwg.attribute(a);
    return at ? at->text.text : std::string();
}

void Cad::cadSetAttribValue(EntityId a, const std::string& value) {
    m_dwg.modifyAttribute(a, [&](Attribute& at) { at.text.text = value; });
}

void Cad::cadSetAttribTag(EntityId a, const std::string& tag) {
    m_dwg.modifyAttribute(a, [&](Attribute& at) { at.tag = tag; });
}

bool Cad::cadAttribHidden(EntityId a) const {
    const Attribute* at = m_dwg.attribute(a);
    return at && at->hidden();
}

void Cad::cadSetAttribHidden(EntityId a, bool hidden) {
    m_dwg.modifyAttribute(a, [&](Attribute& at) {
        // Only the Hidden bit is set or cleared; other flags such as Constant keep their values.
        at.flags =
            hidden ? (at.flags | AttributeFlags::Hidden) : (at.flags & ~AttributeFlags::Hidden);
    });
}

Point Cad::cadAttribPoint(EntityId a) const {
    const Attribute* at = m_dwg.attribute(a);
    return at ? at->text.position : Point{};
}

void Cad::cadSetAttribPoint(EntityId a, Point p) {
    m_dwg.modifyAttribute(a, [&](Attribute& at) {
        // The align point is moved by the same offset, so the two points keep their spacing. For
        // example, a position of (1,1) and an align point of (4,1) moved to (2,3) put the align
        // point at (5,3).
        const Vec d = p - at.text.position;
        at.text.position = p;
        at.text.alignPoint = at.text.alignPoint + d;
    });
}

void Cad::cadSetAttribAngle(EntityId a, double angle) {
    // This sets the absolute rotation without moving the text, unlike cadSetInsertAngle, which
    // rotates the whole entity about its anchor.
    m_dwg.modifyAttribute(a, [&](Attribute& at) { at.text.rotation = angle; });
}

} // namespace dvp
