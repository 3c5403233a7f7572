// Copying entities with their dependencies between drawings.
#include "engine/transfer.h"

namespace dvp {

// The clipboard holds entities in a Drawing of its own, so copying into and out of it goes through
// Transfer like any other pair of drawings.
Clipboard::Clipboard() : content(std::make_unique<Drawing>()) {}

// An empty name, or a name the target already has, does nothing. A name the source also lacks is
// dropped without an error. The copy's handle is cleared, so it does not carry the source's handle
// into the target.
void Transfer::linetype(const std::string& name) {
    if (name.empty() || m_dst.linetypeByName(name))
        return;
    if (const LinetypeId id = m_src.linetypeByName(name)) {
        Linetype lt = *m_src.linetype(id);
        lt.handle = {};
        m_dst.addLinetype(lt);
    }
}

// Results are cached per source id, so each layer is looked up once. A target layer with the same
// name is used as it is, and the source's colour and linetype are not applied to it. A source id
// with no layer gives an empty id, and that result is not cached.
LayerId Transfer::layer(LayerId s) {
    if (auto it = m_layers.find(s.value); it != m_layers.end())
        return LayerId(it->second);
    const Layer* l = m_src.layer(s);
    if (!l)
        return {};
    LayerId d = m_dst.layerByName(l->name);
    if (!d) {
        Layer copy = *l;
        copy.handle = {};
        linetype(copy.linetype);
        d = m_dst.addLayer(copy);
    }
    m_layers[s.value] = d.value;
    return d;
}

// A null style stays null instead of being looked up.
StyleId Transfer::style(StyleId s) {
    if (!s)
        return {};
    if (auto it = m_styles.find(s.value); it != m_styles.end())
        return StyleId(it->second);
    const TextStyle* st = m_src.textStyle(s);
    if (!st)
        return {};
    StyleId d = m_dst.textStyleByName(st->name);
    if (!d) {
        TextStyle copy = *st;
        copy.handle = {};
        d = m_dst.addTextStyle(copy);
    }
    m_styles[s.value] = d.value;
    return d;
}

// Copying a definition calls copy() on each of its entities, which can reach block() again for
// nested references. The cache entry is written only after addBlock, so a block that contains
// itself keeps recursing until m_depth passes 16. At that point the innermost reference gets an
// empty id.
BlockId Transfer::block(BlockId s) {
    if (auto it = m_blocks.find(s.value); it != m_blocks.end())
        return BlockId(it->second);
    const Block* b = m_src.block(s);
    if (!b || m_depth > 16)
        return {};
    BlockId d = m_dst.blockByName(b->name);
    if (!d) {
        ++m_depth;
        Block copy;
        copy.name = b->name;
        copy.base = b->base;
        copy.flags = b->flags;
        copy.description = b->description;
        for (const Entity& e : b->entities)
            copy.entities.push_back(this->copy(e));
        --m_depth;
        d = m_dst.addBlock(std::move(copy));
    }
    m_blocks[s.value] = d.value;
    return d;
}

// Only one geometry branch can match. The handle is cleared first, so the target gives the entity
// its own.
void Transfer::remap(Entity& e) {
    e.handle = {};
    e.layer = layer(e.layer);
    linetype(e.linetype);
    if (auto* t = e.tryAs<TextGeom>())
        t->style = style(t->style);
    else if (auto* m = e.tryAs<MTextGeom>())
        m->style = style(m->style);
    else if (auto* a = e.tryAs<AttDefGeom>())
        a->text.style = style(a->text.style);
    else if (auto* ins = e.tryAs<InsertGeom>()) {
        ins->block = block(ins->block);
        for (Attribute& at : ins->attributes) {
            at.handle = {};
            at.layer = layer(at.layer);
            at.text.style = style(at.text.style);
        }
    } else if (auto* dim = e.tryAs<DimensionGeom>()) {
        // A dimension names its block instead of holding an id, so only the definition is brought
        // over. Its name is the same in the target, so blockName needs no change.
        if (BlockId b = m_src.blockByName(dim->blockName))
            block(b);
    }
}

Entity Transfer::copy(const Entity& e) {
    Entity c = e;
    remap(c);
    return c;
}

} // namespace dvp
