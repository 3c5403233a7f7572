// The drawing model: storage, tables, extents, spatial index and the undo plumbing.
#include "engine/drawing.h"

#include <algorithm>
#include <cassert>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "engine/shape.h"
#include "engine/spatial_index.h"
#include "engine/text_case.h"

namespace dvp {

namespace {

// The nesting limit whose value, less one, `blockExtents` passes to `collectPrimitives` when it
// measures an entity inside a block definition.
constexpr int kMaxBlockDepth = 16;

// A linear scan by handle, returning a pointer into the vector. The pointer is invalidated by any
// later insertion into or erasure from that same table.
template <class T, class IdT> T* findByHandle(std::vector<T>& v, IdT id) {
    for (auto& x : v)
        if (x.handle == id)
            return &x;
    return nullptr;
}

// The read-only twin, used by the `const` lookups such as `layer()` and `textStyle()`.
template <class T, class IdT> const T* findByHandle(const std::vector<T>& v, IdT id) {
    for (const auto& x : v)
        if (x.handle == id)
            return &x;
    return nullptr;
}

// The row index of `key`, or `v.size()` when it is absent, so callers compare the result against
// the size. The undo records store this index so that a deleted row can be put back where it was.
template <class T> size_t positionOf(const std::vector<T>& v, uint32_t key) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].handle.value == key)
            return i;
    return v.size();
}

// The handle of the first row, in table order, whose name equals `name` exactly or matches it
// after case folding and trimming the query. Only the query is trimmed; stored names are folded
// but not trimmed. A default (null) handle means no match.
template <class T>
auto findByName(const std::vector<T>& v, std::string_view name) -> decltype(v[0].handle) {
    const std::string key = foldName(trimBlanks(name));
    for (const auto& x : v)
        if (x.name == name || foldName(x.name) == key)
            return x.handle;
    return {};
}

// Opens an undo step for a single change made outside any transaction, and closes it.
class AutoStep {
public:
    // A suspended history (a bulk load, an undo being applied) records nothing: no step.
    explicit AutoStep(UndoHistory& h) : m_h(h), m_own(!h.inTransaction() && !h.suspended()) {
        // `m_own` is decided once at construction. Only an `AutoStep` that opened a step closes
        // it, so a change made inside a transaction joins that transaction's step.
        if (m_own)
            m_h.begin("");
    }
    // Declared first in each mutator, it is destroyed last, after the edit and its notification.
    // That way `commit` snapshots the after-state of the finished change.
    ~AutoStep() {
        if (m_own)
            m_h.commit();
    }

private:
    // The history of the drawing being changed. `AutoStep` lives only for the duration of one
    // mutator call.
    UndoHistory& m_h;
    // True only when this object opened the step.
    bool m_own;
};

} // namespace

// The index and the history must both exist before `clear()` runs, because `clear()` empties the
// one and suspends the other. The history keeps a reference back to this drawing.
Drawing::Drawing() : m_index(std::make_unique<SpatialIndex>()), m_history(*this) {
    // Gives a new drawing the same default tables that `clear()` gives a reset one.
    clear();
}

// Defined here, where `SpatialIndex` is a complete type, so the `unique_ptr` can destroy it.
Drawing::~Drawing() = default;

// Resets the drawing to a fresh state: no entities or blocks, three linetypes, layer `0` and style
// `Standard` as current, and scale 1. The defaults are added with the history suspended, so they
// cannot be undone. `m_modified` is cleared afterwards because each add sets it.
void Drawing::clear() {
    // Slots, handle maps and tables are all dropped together. Otherwise a handle could remain
    // reserved for an object that no longer exists.
    m_slots.clear();
    m_slotOf.clear();
    m_attrOf.clear();
    m_blockEntityOf.clear();
    m_layers.clear();
    m_linetypes.clear();
    m_styles.clear();
    m_blocks.clear();
    m_blockIndex = {};
    m_blockExtents.clear();
    m_blockSizes.clear();
    m_tableHandles.clear();
    m_liveCount = 0;
    // Restarting at 1 means the defaults below take the lowest free handles.
    m_nextHandle = 1;
    m_index->clear();
    m_indexDirty = false;
    // Cleared before suspending, so no undo step from the previous contents survives the reset.
    m_history.clear();
    m_history.suspend();
    for (const char* name : {"ByBlock", "ByLayer", kContinuous}) {
        Linetype lt;
        lt.name = name;
        // `name` is a `const char*`, so it is compared through a `std::string` to test the
        // characters rather than the pointer.
        lt.description = name == std::string(kContinuous) ? "Solid line" : "";
        addLinetype(lt);
    }
    Layer zero;
    zero.name = "0";
    m_currentLayer = addLayer(zero);
    TextStyle standard;
    standard.name = "Standard";
    standard.font = "txt";
    m_currentStyle = addTextStyle(standard);
    m_scale = 1;
    // Balances the `suspend()` above. Later changes are recorded again.
    m_history.resume();
    m_modified = false;
    // One `Reset` rather than a notice per default, since observers must redraw everything anyway.
    notify(DrawingChange::What::Reset);
}

// Moves `o`'s contents into this drawing, typically one loaded elsewhere, and clears `o`.
// Observers stay with their own drawings because `m_observers` is not swapped. Both block indexes
// are reset, because their positions belong to the vectors they were built for. This drawing's
// history is cleared, since its steps describe the old contents.
void Drawing::takeContents(Drawing& o) {
    std::swap(m_slots, o.m_slots);
    std::swap(m_slotOf, o.m_slotOf);
    std::swap(m_attrOf, o.m_attrOf);
    std::swap(m_blockEntityOf, o.m_blockEntityOf);
    std::swap(m_layers, o.m_layers);
    std::swap(m_linetypes, o.m_linetypes);
    std::swap(m_styles, o.m_styles);
    std::swap(m_blocks, o.m_blocks);
    m_blockIndex = {};
    o.m_blockIndex = {};
    std::swap(m_blockExtents, o.m_blockExtents);
    std::swap(m_blockSizes, o.m_blockSizes);
    std::swap(m_liveCount, o.m_liveCount);
    std::swap(m_nextHandle, o.m_nextHandle);
    std::swap(m_tableHandles, o.m_tableHandles);
    std::swap(m_currentLayer, o.m_currentLayer);
    std::swap(m_currentStyle, o.m_currentStyle);
    std::swap(m_scale, o.m_scale);
    // The index pointer and its dirty flag travel together, so a dirty index still gets rebuilt by
    // `ensureIndex()` below.
    std::swap(m_index, o.m_index);
    std::swap(m_indexDirty, o.m_indexDirty);
    m_history.clear();
    m_modified = false;
    // Discards what used to be ours. It also sends `o`'s observers a `Reset`.
    o.clear();
    ensureIndex();
    notify(DrawingChange::What::Reset);
}

// ---- Handles ----------------------------------------------------------------------------

bool Drawing::handleInUse(uint32_t h) const {
    // A handle counts as taken when it belongs to a slot, an attribute, a block's content or a
    // table row. `erase` never drops a slot's `m_slotOf` entry, so the handle of an erased entity
    // is never reused, and undo can bring it back under the same handle.
    return m_slotOf.count(h) || m_attrOf.count(h) || m_blockEntityOf.count(h) ||
           m_tableHandles.count(h);
}

// Honours `wanted` when it is non-zero and free, and moves `m_nextHandle` past it: with
// `m_nextHandle` 10 and `wanted` 50, it returns 50 and sets the counter to 51. Otherwise it scans
// up from `m_nextHandle` for the first free value. For `wanted` at `UINT32_MAX`, `wanted + 1`
// wraps to 0, so the counter stays where it was.
uint32_t Drawing::takeHandle(uint32_t wanted) {
    if (wanted != 0 && !handleInUse(wanted)) {
        m_nextHandle = std::max(m_nextHandle, wanted + 1);
        return wanted;
    }
    while (handleInUse(m_nextHandle))
        ++m_nextHandle;
    return m_nextHandle++;
}

// Gives each attribute of an insert a unique handle. Attributes without a layer take the insert's
// layer.
void Drawing::assignChildHandles(Entity& e) {
    if (auto* ins = e.tryAs<InsertGeom>()) {
        for (Attribute& a : ins->attributes) {
            // An attribute handle may not clash with anything, nor with its siblings.
            uint32_t h = takeHandle(a.handle.value);
            // Reserving at once makes the next sibling's `takeHandle` see this one as taken.
            // Without it, two attributes asking for the same handle would both get it.
            m_attrOf[h] = AttrRef{}; // reserved; filled by indexAttributes
            a.handle = EntityId(h);
            if (!a.layer)
                a.layer = e.layer;
        }
    }
}

// Maps each attribute handle to its owner and its position. This must rerun after every edit,
// because an edit may reorder or remove attributes.
void Drawing::indexAttributes(const Entity& e) {
    if (const auto* ins = e.tryAs<InsertGeom>())
        for (uint32_t i = 0; i < ins->attributes.size(); ++i)
            m_attrOf[ins->attributes[i].handle.value] = AttrRef{e.handle, i};
}

// Run before an edit, so attributes the edit removes leave no stale entry behind. Their handles
// become free again.
void Drawing::unindexAttributes(const Entity& e) {
    if (const auto* ins = e.tryAs<InsertGeom>())
        for (const Attribute& a : ins->attributes)
            m_attrOf.erase(a.handle.value);
}

// ---- Entities ---------------------------------------------------------------------------

EntityId Drawing::add(Entity e) {
    // Stores a new entity and returns its handle. The handle the entity carries is kept if free. A
    // missing or unknown layer becomes the current layer.
    AutoStep step(m_history);
    const uint32_t h = takeHandle(e.handle.value);
    e.handle = EntityId(h);
    if (!e.layer || !layer(e.layer))
        e.layer = m_currentLayer;
    assignChildHandles(e);
    // Recorded while the handle is not yet in a live slot, so the before-state is empty. Undoing
    // the add therefore removes the entity again.
    recordEntity(e.handle); // before: absent
    const auto slot = static_cast<uint32_t>(m_slots.size());
    // The box is left empty here. It is filled just below or by the next index rebuild.
    m_slots.push_back(Slot{std::move(e), true, {}});
    Slot& s = m_slots.back();
    m_slotOf[h] = slot;
    indexAttributes(s.entity);
    // While the index waits for a rebuild (a bulk load), the rebuild computes every box.
    if (m_bulkDepth == 0 && !m_indexDirty) {
        s.box = computeBox(s.entity);
        m_index->insert(s.box, slot);
    } else {
        m_indexDirty = true;
    }
    ++m_liveCount;
    m_modified = true;
    // During a bulk load the end of the load sends a single `Reset` instead of a notice per
    // entity.
    if (m_bulkDepth == 0)
        notify(DrawingChange::What::EntityAdded, EntityId(h));
    return EntityId(h);
}

// Reserves room for `count` more entities. On Linux it also asks for huge pages over the slot
// buffer, rounded inward to whole pages. For example, with 4096-byte pages, `begin` 0x1010 and
// `end` 0x5020 give the range 0x2000 to 0x5000, three pages. Any result from `madvise` is ignored.
void Drawing::reserveEntities(size_t count) {
    m_slots.reserve(m_slots.size() + count);
    m_slotOf.reserve(m_slotOf.size() + count);
#ifdef __linux__
    // Large pages for the entity array: a big plan touches tens of megabytes here at once,
    // and a fault per 4 KB page costs more than reading the file.
    const auto begin = reinterpret_cast<uintptr_t>(m_slots.data());
    const uintptr_t end = begin + m_slots.capacity() * sizeof(Slot);
    const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t first = (begin + page - 1) & ~(page - 1), last = end & ~(page - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

// A pointer into `m_slots`. It is invalidated when a later `add` makes the vector grow.
const Entity* Drawing::entity(EntityId id) const {
    auto it = m_slotOf.find(id.value);
    if (it == m_slotOf.end() || !m_slots[it->second].alive)
        return nullptr;
    return &m_slots[it->second].entity;
}

// Lets `edit` change an entity in place, records it for undo, and keeps the attribute map and the
// spatial index in step. It returns false, recording nothing, for an unknown or erased id.
bool Drawing::modify(EntityId id, const std::function<void(Entity&)>& edit) {
    auto it = m_slotOf.find(id.value);
    if (it == m_slotOf.end() || !m_slots[it->second].alive)
        return false;
    AutoStep step(m_history);
    recordEntity(id);
    Slot& s = m_slots[it->second];
    unindexAttributes(s.entity);
    edit(s.entity);
    s.entity.handle = id; // identity is not editable
    // The attributes were unindexed above, so their existing handles are free again and are kept.
    // Attributes the edit added without a handle receive fresh ones.
    assignChildHandles(s.entity);
    indexAttributes(s.entity);
    const Box box = computeBox(s.entity);
    // An edit that leaves the extents as they were (a tag, a colour, a layer) keeps its place
    // in the index: queries sort by slot, so nothing depends on the index's inner order.
    const bool moved = box.min.x != s.box.min.x || box.min.y != s.box.min.y ||
                       box.max.x != s.box.max.x || box.max.y != s.box.max.y;
    // With the index dirty the rebuild will place the entity, so only the stored box is updated.
    if (!m_indexDirty && moved) {
        m_index->remove(s.box, it->second);
        m_index->insert(box, it->second);
    }
    s.box = box;
    m_modified = true;
    notify(DrawingChange::What::EntityChanged, id);
    return true;
}

// Marks the slot dead, but keeps both the slot and its handle mapping. This keeps the handle
// reserved and lets `nextEntity` continue from an erased id.
bool Drawing::erase(EntityId id) {
    auto it = m_slotOf.find(id.value);
    if (it == m_slotOf.end() || !m_slots[it->second].alive)
        return false;
    AutoStep step(m_history);
    recordEntity(id);
    Slot& s = m_slots[it->second];
    if (!m_indexDirty)
        m_index->remove(s.box, it->second);
    unindexAttributes(s.entity);
    s.alive = false;
    --m_liveCount;
    m_modified = true;
    notify(DrawingChange::What::EntityErased, id);
    return true;
}

// The first live entity in creation (slot) order, or a null id when there is none.
EntityId Drawing::firstEntity() const {
    for (const Slot& s : m_slots)
        if (s.alive)
            return s.entity.handle;
    return {};
}

// Works even when `id` is erased, because its slot remains; the scan skips dead slots.
EntityId Drawing::nextEntity(EntityId id) const {
    auto it = m_slotOf.find(id.value);
    if (it == m_slotOf.end())
        return {};
    for (size_t i = it->second + 1; i < m_slots.size(); ++i)
        if (m_slots[i].alive)
            return m_slots[i].entity.handle;
    return {};
}

// The slot index, including erased slots, so two live entities compare by creation order. An
// unknown id gives `UINT32_MAX`, which sorts last.
uint32_t Drawing::orderOf(EntityId id) const {
    auto it = m_slotOf.find(id.value);
    return it == m_slotOf.end() ? UINT32_MAX : it->second;
}

// Live handles in creation order. `m_liveCount` sizes the vector exactly.
std::vector<EntityId> Drawing::entityIds() const {
    std::vector<EntityId> ids;
    ids.reserve(m_liveCount);
    for (const Slot& s : m_slots)
        if (s.alive)
            ids.push_back(s.entity.handle);
    return ids;
}

// Resolves an attribute handle through its owning insert. It returns null for an unknown handle,
// an erased owner (whose `entity()` is null) or a stale position.
const Attribute* Drawing::attribute(EntityId h) const {
    auto it = m_attrOf.find(h.value);
    if (it == m_attrOf.end())
        return nullptr;
    const Entity* owner = entity(it->second.owner);
    if (!owner)
        return nullptr;
    const auto& attrs = owner->as<InsertGeom>().attributes;
    return it->second.index < attrs.size() ? &attrs[it->second.index] : nullptr;
}

// A null id for a handle that is not an attribute.
EntityId Drawing::attributeOwner(EntityId h) const {
    auto it = m_attrOf.find(h.value);
    return it == m_attrOf.end() ? EntityId() : it->second.owner;
}

// Goes through `modify` on the owner, so the whole insert is recorded for undo and re-indexed. The
// handle is re-imposed after `edit`, so the attribute's identity cannot change.
bool Drawing::modifyAttribute(EntityId h, const std::function<void(Attribute&)>& edit) {
    const EntityId owner = attributeOwner(h);
    if (!owner)
        return false;
    return modify(owner, [&](Entity& e) {
        for (Attribute& a : e.as<InsertGeom>().attributes)
            if (a.handle == h) {
                edit(a);
                a.handle = h;
            }
    });
}

// ---- Layers -----------------------------------------------------------------------------

LayerId Drawing::addLayer(Layer l) {
    // An empty name, or one matching an existing layer by the folded comparison, is refused with a
    // null id.
    if (l.name.empty() || layerByName(l.name))
        return {};
    AutoStep step(m_history);
    const uint32_t h = takeHandle(l.handle.value);
    // Marks the handle as a table row, so `handleInUse` sees it.
    m_tableHandles[h] = true;
    l.handle = LayerId(h);
    recordLayer(l.handle);
    m_layers.push_back(std::move(l));
    m_modified = true;
    notify(DrawingChange::What::TablesChanged);
    return LayerId(h);
}

LayerId Drawing::layerByName(std::string_view name) const {
    return findByName(m_layers, name);
}

const Layer* Drawing::layer(LayerId id) const {
    return findByHandle(m_layers, id);
}

// Records the layer for undo before editing it in place. A rename to an empty name is reverted to
// the old name.
bool Drawing::modifyLayer(LayerId id, const std::function<void(Layer&)>& edit) {
    Layer* l = findByHandle(m_layers, id);
    if (!l)
        return false;
    AutoStep step(m_history);
    recordLayer(id);
    l = findByHandle(m_layers, id);
    const std::string oldName = l->name;
    edit(*l);
    l->handle = id;
    if (l->name.empty())
        l->name = oldName;
    m_modified = true;
    notify(DrawingChange::What::TablesChanged);
    return true;
}

// A layer is in use if a live entity, an attribute of a live insert, or any entity of a block
// definition sits on it. Erased entities do not count.
bool Drawing::layerInUse(LayerId id) const {
    for (const Slot& s : m_slots) {
        if (!s.alive)
            continue;
        if (s.entity.layer == id)
            return true;
        if (const auto* ins = s.entity.tryAs<InsertGeom>())
            for (const Attribute& a : ins->attributes)
                if (a.layer == id)
                    return true;
    }
    for (const Block& b : m_blocks)
        for (const Entity& e : b.entities)
            if (e.layer == id)
                return true;
    return false;
}

// Layer `0`, the current layer and any layer in use are refused. `positionOf` is in range because
// the lookup above succeeded.
bool Drawing::deleteLayer(LayerId id) {
    const Layer* l = layer(id);
    if (!l || l->name == "0" || id == m_currentLayer || layerInUse(id))
        return false;
    AutoStep step(m_history);
    recordLayer(id);
    m_layers.erase(m_layers.begin() + static_cast<long>(positionOf(m_layers, id.value)));
    m_tableHandles.erase(id.value);
    m_modified = true;
    notify(DrawingChange::What::TablesChanged);
    return true;
}

// ---- Linetypes and styles ------------------------------------------------------------------

LinetypeId Drawing::addLinetype(Linetype lt) {
    // The same rules as for layers: empty or already-known names give a null id.
    if (lt.name.empty() || linetypeByName(lt.name))
        return {};
    AutoStep step(m_history);
    const uint32_t h = takeHandle(lt.handle.value);
    m_tableHandles[h] = true;
    lt.handle = LinetypeId(h);
    recordLinetype(lt.handle);
    m_linetypes.push_back(std::move(lt));
    m_modified = true;
    notify(DrawingChange::What::TablesChanged);
    return LinetypeId(h);
}

LinetypeId Drawing::linetypeByName(std::string_view name) const {
    return findByName(m_linetypes, name);
}

const Linetype* Drawing::linetype(LinetypeId id) const {
    return findByHandle(m_linetypes, id);
}

// The same rules as for layers: empty or already-known names give a null id.
StyleId Drawing::addTextStyle(TextStyle st) {
    if (st.name.empty() || textStyleByName(st.name))
        return {};
    AutoStep step(m_history);
    const uint32_t h = takeHandle(st.handle.value);
    m_tableHandles[h] = true;
    st.handle = StyleId(h);
    recordStyle(st.handle);
    m_styles.push_back(std::move(st));
    m_modified = true;
    notify(DrawingChange::What::TablesChanged);
    return StyleId(h);
}

StyleId Drawing::textStyleByName(std::string_view name) const {
    return findByName(m_styles, name);
}

const TextStyle* Drawing::textStyle(StyleId id) const {
    return findByHandle(m_styles, id);
}

// Unlike `modifyLayer`, nothing here restores an emptied name.
bool Drawing::modifyTextStyle(StyleId id, const std::function<void(TextStyle&)>& edit) {
    if (!findByHandle(m_styles, id))
        return false;
    AutoStep step(m_history);
    recordStyle(id);
    TextStyle* st = findByHandle(m_styles, id);
    edit(*st);
    st->handle = id;
    m_modified = true;
    notify(DrawingChange::What::TablesChanged);
    return true;
}

// A style is in use by texts, multiline texts, attribute definitions and the attributes of
// inserts, both in the model and inside block definitions.
bool Drawing::textStyleInUse(StyleId id) const {
    auto uses = [&](const Entity& e) {
        if (const auto* t = e.tryAs<TextGeom>())
            return t->style == id;
        if (const auto* m = e.tryAs<MTextGeom>())
            return m->style == id;
        if (const auto* a = e.tryAs<AttDefGeom>())
            return a->text.style == id;
        if (const auto* ins = e.tryAs<InsertGeom>())
            for (const Attribute& a : ins->attributes)
                if (a.text.style == id)
                    return true;
        return false;
    };
    for (const Slot& s : m_slots)
        if (s.alive && uses(s.entity))
            return true;
    for (const Block& b : m_blocks)
        for (const Entity& e : b.entities)
            if (uses(e))
                return true;
    return false;
}

bool Drawing::deleteTextStyle(StyleId id) {
    const TextStyle* st = textStyle(id);
    // `Standard` is matched without regard to case, whereas layer `0` is matched exactly.
    if (!st || equalsIgnoreCase(st->name, "Standard") || id == m_currentStyle || textStyleInUse(id))
        return false;
    AutoStep step(m_history);
    recordStyle(id);
    m_styles.erase(m_styles.begin() + static_cast<long>(positionOf(m_styles, id.value)));
    m_tableHandles.erase(id.value);
    m_modified = true;
    notify(DrawingChange::What::TablesChanged);
    return true;
}

// ---- Blocks -------------------------------------------------------------------------------

BlockId Drawing::addBlock(Block b) {
    // Adds a block definition. Each of its entities, and each attribute of a nested insert, gets a
    // drawing-wide handle registered as block content, so it can never clash with a model entity.
    // Content without a valid layer goes on layer `0`, not on the current layer.
    if (b.name.empty() || blockByName(b.name))
        return {};
    AutoStep step(m_history);
    const uint32_t h = takeHandle(b.handle.value);
    m_tableHandles[h] = true;
    b.handle = BlockId(h);
    recordBlock(b.handle);
    for (Entity& e : b.entities) {
        e.handle = EntityId(takeHandle(e.handle.value));
        m_blockEntityOf[e.handle.value] = h;
        if (!e.layer || !layer(e.layer))
            e.layer = layerByName("0");
        if (auto* ins = e.tryAs<InsertGeom>())
            for (Attribute& a : ins->attributes) {
                a.handle = EntityId(takeHandle(a.handle.value));
                m_blockEntityOf[a.handle.value] = h;
            }
    }
    // Extends the lookup in place only when it is current. Otherwise the next lookup rebuilds it
    // from scratch.
    if (m_blockIndex.valid) {
        m_blockIndex.byHandle.emplace(h, m_blocks.size());
        m_blockIndex.byName.emplace(foldName(b.name), m_blocks.size());
    }
    m_blocks.push_back(std::move(b));
    touchBlockExtents(BlockId(h));
    m_modified = true;
    notify(DrawingChange::What::TablesChanged);
    return BlockId(h);
}

// Builds the handle and name lookups for blocks on demand. `const` callers may trigger it. When
// two blocks share a folded name, `emplace` keeps the first, matching the "first block" rule of
// `blockByName`.
void Drawing::ensureBlockIndex() const {
    if (m_blockIndex.valid)
        return;
    m_blockIndex.byHandle.clear();
    m_blockIndex.byName.clear();
    m_blockIndex.byHandle.reserve(m_blocks.size());
    m_blockIndex.byName.reserve(m_blocks.size());
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        m_blockIndex.byHandle.emplace(m_blocks[i].handle.value, i);
        m_blockIndex.byName.emplace(foldName(m_blocks[i].name), i);
    }
    m_blockIndex.valid = true;
}

BlockId Drawing::blockByName(std::string_view name) const {
    // The first block whose name is `name`, or equal to it without regard to case and
    // surrounding blanks (as the other tables are searched).
    ensureBlockIndex();
    size_t best = m_blocks.size();
    // For example, with block `" A"` at position 1 and `"a"` at position 3, the query `" A"` finds
    // position 3 here through the trimmed key.
    if (auto it = m_blockIndex.byName.find(foldName(trimBlanks(name)));
        it != m_blockIndex.byName.end())
        best = it->second;
    // The untrimmed key then finds position 1, and the exact-name check confirms it. The smaller
    // position wins, so an exact match for a name with blanks is found.
    if (auto it = m_blockIndex.byName.find(foldName(name));
        it != m_blockIndex.byName.end() && m_blocks[it->second].name == name)
        best = std::min(best, it->second);
    return best < m_blocks.size() ? m_blocks[best].handle : BlockId();
}

// A pointer into `m_blocks`. It is invalidated by `addBlock`, `purgeBlock` and undo.
const Block* Drawing::block(BlockId id) const {
    ensureBlockIndex();
    const auto it = m_blockIndex.byHandle.find(id.value);
    return it == m_blockIndex.byHandle.end() ? nullptr : &m_blocks[it->second];
}

// Unregisters the old content's handles, lets `edit` rewrite the block, then registers the content
// again. Kept entities keep their handles, because their entries were freed first. New or clashing
// ones get fresh handles.
bool Drawing::modifyBlock(BlockId id, const std::function<void(Block&)>& edit) {
    if (!findByHandle(m_blocks, id))
        return false;
    AutoStep step(m_history);
    recordBlock(id);
    Block* b = findByHandle(m_blocks, id);
    for (const Entity& e : b->entities)
        m_blockEntityOf.erase(e.handle.value);
    edit(*b);
    b->handle = id;
    m_blockIndex.valid = false; // the edit may have renamed it
    for (Entity& e : b->entities) {
        if (!e.handle || handleInUse(e.handle.value))
            e.handle = EntityId(takeHandle(0));
        m_blockEntityOf[e.handle.value] = id.value;
    }
    touchBlockExtents(id);
    m_modified = true;
    notify(DrawingChange::What::TablesChanged);
    return true;
}

// A block is in use when an insert refers to it by id, or a dimension names it (case-insensitive),
// in the model or in another block. A block referring only to itself is not counted.
bool Drawing::blockInUse(BlockId id) const {
    const Block* target = block(id);
    if (!target)
        return false;
    auto uses = [&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>())
            return ins->block == id;
        if (const auto* dim = e.tryAs<DimensionGeom>())
            return equalsIgnoreCase(dim->blockName, target->name);
        return false;
    };
    for (const Slot& s : m_slots)
        if (s.alive && uses(s.entity))
            return true;
    for (const Block& b : m_blocks)
        if (b.handle != id)
            for (const Entity& e : b.entities)
                if (uses(e))
                    return true;
    return false;
}

// Removes an unused block along with its content registrations, its table handle and every cached
// extent.
bool Drawing::purgeBlock(BlockId id) {
    if (!block(id) || blockInUse(id))
        return false;
    AutoStep step(m_history);
    recordBlock(id);
    const size_t pos = positionOf(m_blocks, id.value);
    for (const Entity& e : m_blocks[pos].entities)
        m_blockEntityOf.erase(e.handle.value);
    m_blocks.erase(m_blocks.begin() + static_cast<long>(pos));
    m_blockIndex.valid = false;
    m_tableHandles.erase(id.value);
    touchBlockExtents(id);
    m_modified = true;
    notify(DrawingChange::What::TablesChanged);
    return true;
}

// The id is ignored, because the whole cache is cleared. The index is marked dirty only when there
// are both blocks and live entities, since only then can an entity's box depend on a block.
void Drawing::touchBlockExtents(BlockId) {
    // A definition may be nested in others, so every cached extent may change; references
    // in the index are refreshed on the next query.
    m_blockExtents.clear();
    m_blockSizes.clear();
    if (!m_blocks.empty() && m_liveCount > 0)
        m_indexDirty = true;
}

// Memoised extents of a definition in its own coordinates. Nested inserts contribute the
// transformed corners of their child's extents; other entities contribute their primitive bounds.
Box Drawing::blockExtents(BlockId id) const {
    auto it = m_blockExtents.find(id.value);
    if (it != m_blockExtents.end())
        return it->second;
    // Mark as in progress with an empty box so that a self-containing block terminates.
    m_blockExtents[id.value] = Box{};
    Box box;
    if (const Block* b = block(id)) {
        Primitives prims;
        for (const Entity& e : b->entities) {
            if (const auto* ins = e.tryAs<InsertGeom>()) {
                const Block* child = block(ins->block);
                if (child && child->handle != id) {
                    const Box cb = blockExtents(child->handle);
                    // An empty child contributes nothing, so it does not drag the box towards the
                    // origin.
                    if (!cb.empty()) {
                        const Affine xf = Affine::forInsert(*ins, child->base);
                        // All four corners are mapped, because a rotation can carry any corner to
                        // an extreme. At 45°, for instance, the mapped `min` and `max` alone miss
                        // the box's widest points.
                        box.add(xf.apply(cb.min));
                        box.add(xf.apply(cb.max));
                        box.add(xf.apply({cb.min.x, cb.max.y}));
                        box.add(xf.apply({cb.max.x, cb.min.y}));
                    }
                }
                // Inserts are measured only through their child's extents, never through
                // `collectPrimitives`.
                continue;
            }
            prims.clear();
            collectPrimitives(*this, e, prims, {}, kMaxBlockDepth - 1);
            box.add(prims.bounds());
        }
    }
    m_blockExtents[id.value] = box;
    return box;
}

// The number of entities a block expands to, counting nested inserts fully. For example, three
// entities, one of which inserts a two-entity block, give 3 + 2 = 5. The count is memoised per
// block and saturates at `kBlockSizeLimit`.
uint64_t Drawing::blockSize(BlockId id) const {
    auto it = m_blockSizes.find(id.value);
    if (it != m_blockSizes.end())
        return it->second;
    // In progress counts as empty, so that a self-containing block terminates. Nesting is
    // bounded by the readers; each block is counted once, so this is linear in the blocks.
    m_blockSizes[id.value] = 0;
    uint64_t size = 0;
    if (const Block* b = block(id))
        for (const Entity& e : b->entities) {
            size += 1;
            if (const auto* ins = e.tryAs<InsertGeom>())
                size += blockSize(ins->block);
            // Stops early, so one huge nesting cannot run up the count without bound.
            if (size >= kBlockSizeLimit) {
                size = kBlockSizeLimit;
                break;
            }
        }
    m_blockSizes[id.value] = size;
    return size;
}

// ---- Settings -----------------------------------------------------------------------------

void Drawing::setCurrentLayer(LayerId id) {
    // An unknown or unchanged layer is ignored. The change is recorded as a settings change but
    // does not set `m_modified`.
    if (!layer(id) || id == m_currentLayer)
        return;
    AutoStep step(m_history);
    recordSettings();
    m_currentLayer = id;
}

void Drawing::setCurrentTextStyle(StyleId id) {
    if (!textStyle(id) || id == m_currentStyle)
        return;
    AutoStep step(m_history);
    recordSettings();
    m_currentStyle = id;
}

// No range check on `scale`. Unlike the current layer or style, changing it marks the drawing
// modified.
void Drawing::setDrawingScale(int scale) {
    if (scale == m_scale)
        return;
    AutoStep step(m_history);
    recordSettings();
    m_scale = scale;
    m_modified = true;
}

// ---- Extents and index ---------------------------------------------------------------------

Box Drawing::computeBox(const Entity& e) const {
    // An insert's box is the mapped block extents plus the corners of its visible, non-empty
    // attributes. If both are empty, it falls back to the insertion point, so an insert of an
    // empty block still has a point box and stays in the index.
    if (const auto* ins = e.tryAs<InsertGeom>()) {
        Box box;
        if (const Block* b = block(ins->block)) {
            const Box cb = blockExtents(b->handle);
            if (!cb.empty()) {
                const Affine xf = Affine::forInsert(*ins, b->base);
                box.add(xf.apply(cb.min));
                box.add(xf.apply(cb.max));
                box.add(xf.apply({cb.min.x, cb.max.y}));
                box.add(xf.apply({cb.max.x, cb.min.y}));
            }
        }
        for (const Attribute& a : ins->attributes)
            if (!a.hidden() && !a.text.text.empty())
                for (Point p : textCorners(a.text))
                    box.add(p);
        if (box.empty())
            box.add(ins->position);
        return box;
    }
    // Reused across calls on the same thread to avoid a fresh allocation for every entity during a
    // rebuild.
    thread_local Primitives prims;
    prims.clear();
    collectPrimitives(*this, e, prims);
    return prims.bounds();
}

// Brings the index up to date first, because a dirty index means the stored box may be stale.
// Unknown or erased ids give an empty box.
Box Drawing::extentsOf(EntityId id) const {
    auto it = m_slotOf.find(id.value);
    if (it == m_slotOf.end() || !m_slots[it->second].alive)
        return {};
    ensureIndex();
    return m_slots[it->second].box;
}

// The union of all live boxes, after any pending rebuild.
Box Drawing::extents() const {
    ensureIndex();
    Box b;
    for (const Slot& s : m_slots)
        if (s.alive)
            b.add(s.box);
    return b;
}

// Recomputes every live box and rebuilds the index in one pass. It casts away `const` because lazy
// queries reach it through `const` methods.
void Drawing::ensureIndex() const {
    if (!m_indexDirty)
        return;
    auto* self = const_cast<Drawing*>(this);
    std::vector<std::pair<Box, uint32_t>, LargeBlockAllocator<std::pair<Box, uint32_t>>> items;
    items.reserve(m_liveCount);
    for (uint32_t i = 0; i < m_slots.size(); ++i) {
        Slot& s = self->m_slots[i];
        if (!s.alive)
            continue;
        s.box = computeBox(s.entity);
        items.emplace_back(s.box, i);
    }
    self->m_index->rebuild(items);
    m_indexDirty = false;
}

// Slot numbers are sorted, so results come back in creation order whatever the index's inner
// order. Dead slots are filtered out.
std::vector<EntityId> Drawing::queryBox(const Box& box) const {
    ensureIndex();
    std::vector<uint32_t> slots;
    m_index->query(box, slots);
    std::sort(slots.begin(), slots.end());
    std::vector<EntityId> out;
    out.reserve(slots.size());
    for (uint32_t s : slots)
        if (m_slots[s].alive)
            out.push_back(m_slots[s].entity.handle);
    return out;
}

// Calls `visit` for each live entity whose box meets `box`, in creation order. When `box` covers
// the whole index, walking the slots directly avoids a query and a sort.
void Drawing::visitBox(const Box& box,
                       const std::function<void(const Entity&, const Box&)>& visit) const {
    ensureIndex();
    const Box all = m_index->bounds();
    if (all.empty() || box.empty())
        return;
    if (box.contains(all.min) && box.contains(all.max)) {
        // Everything is inside: the slots are already in creation order. Entities without
        // extents are not in the index, so they are left out here too.
        for (const Slot& s : m_slots)
            if (s.alive && !s.box.empty() && box.intersects(s.box))
                visit(s.entity, s.box);
        return;
    }
    std::vector<uint32_t> slots;
    m_index->query(box, slots);
    std::sort(slots.begin(), slots.end());
    for (uint32_t s : slots)
        if (m_slots[s].alive)
            visit(m_slots[s].entity, m_slots[s].box);
}

// Nests: each level suspends the history. Notifications and incremental index updates stay off
// until the outermost load ends.
Drawing::BulkLoad::BulkLoad(Drawing& d) : m_d(d) {
    ++m_d.m_bulkDepth;
    m_d.m_history.suspend();
}

// Only the outermost end rebuilds the index and sends a single `Reset`.
Drawing::BulkLoad::~BulkLoad() {
    m_d.m_history.resume();
    if (--m_d.m_bulkDepth == 0) {
        m_d.m_indexDirty = true;
        m_d.ensureIndex();
        m_d.notify(DrawingChange::What::Reset);
    }
}

// Ids increase from `m_nextObserver` and are never reused. Keep the returned id to pass to
// `removeObserver`.
int Drawing::addObserver(std::function<void(const DrawingChange&)> fn) {
    m_observers.emplace_back(m_nextObserver, std::move(fn));
    return m_nextObserver++;
}

void Drawing::removeObserver(int id) {
    std::erase_if(m_observers, [id](const auto& o) { return o.first == id; });
}

// Silent during a bulk load. Otherwise observers are called in the order they were added.
void Drawing::notify(DrawingChange::What what, EntityId id) {
    if (m_bulkDepth > 0)
        return;
    const DrawingChange change{what, id};
    for (const auto& [oid, fn] : m_observers)
        fn(change);
}

// ---- Undo plumbing ---------------------------------------------------------------------------

std::optional<Entity> Drawing::entitySnapshot(EntityId id) const {
    if (const Entity* e = entity(id))
        return *e;
    return std::nullopt;
}

// Stores the before-state only on the first change to an entity within a step. Modifying one
// entity twice in a transaction yields a single change holding its state from before the first
// edit.
void Drawing::recordEntity(EntityId id) {
    if (!m_history.recording() || !m_history.wants(UndoChange::Kind::Entity, id.value))
        return;
    UndoChange c;
    c.kind = UndoChange::Kind::Entity;
    c.key = id.value;
    if (const Entity* e = entity(id))
        c.before = *e;
    m_history.record(std::move(c));
}

void Drawing::recordLayer(LayerId id) {
    if (!m_history.recording() || !m_history.wants(UndoChange::Kind::Layer, id.value))
        return;
    // The row position is kept so that undo can reinsert the row where it was, preserving table
    // order.
    UndoChange c{UndoChange::Kind::Layer, id.value, positionOf(m_layers, id.value), {}, {}};
    if (const Layer* l = layer(id))
        c.before = *l;
    m_history.record(std::move(c));
}

void Drawing::recordStyle(StyleId id) {
    if (!m_history.recording() || !m_history.wants(UndoChange::Kind::Style, id.value))
        return;
    UndoChange c{UndoChange::Kind::Style, id.value, positionOf(m_styles, id.value), {}, {}};
    if (const TextStyle* s = textStyle(id))
        c.before = *s;
    m_history.record(std::move(c));
}

void Drawing::recordBlock(BlockId id) {
    if (!m_history.recording() || !m_history.wants(UndoChange::Kind::Block, id.value))
        return;
    UndoChange c{UndoChange::Kind::Block, id.value, positionOf(m_blocks, id.value), {}, {}};
    if (const Block* b = block(id))
        c.before = *b;
    m_history.record(std::move(c));
}

void Drawing::recordLinetype(LinetypeId id) {
    if (!m_history.recording() || !m_history.wants(UndoChange::Kind::Linetype, id.value))
        return;
    UndoChange c{UndoChange::Kind::Linetype, id.value, positionOf(m_linetypes, id.value), {}, {}};
    if (const Linetype* l = linetype(id))
        c.before = *l;
    m_history.record(std::move(c));
}

// There is a single settings record per step, keyed by 0.
void Drawing::recordSettings() {
    if (!m_history.recording() || !m_history.wants(UndoChange::Kind::Settings, 0))
        return;
    UndoChange c;
    c.kind = UndoChange::Kind::Settings;
    c.before = DrawingSettings{m_currentLayer, m_currentStyle, m_scale};
    m_history.record(std::move(c));
}

// Makes slot `handle` hold `state`, or makes it dead when `state` is empty. This covers add,
// change and erase in either direction, and keeps the live count, the attribute map and the index
// in step.
void Drawing::restoreEntity(uint32_t handle, const std::optional<Entity>& state) {
    auto it = m_slotOf.find(handle);
    if (it == m_slotOf.end()) {
        if (!state)
            return;
        // Not expected (slots are never dropped), but restore at the end rather than lose it.
        const auto slot = static_cast<uint32_t>(m_slots.size());
        // A dead slot is created first, so the common path below revives it and counts it once.
        m_slots.push_back(Slot{*state, false, {}});
        it = m_slotOf.emplace(handle, slot).first;
    }
    Slot& s = m_slots[it->second];
    if (s.alive) {
        if (!m_indexDirty)
            m_index->remove(s.box, it->second);
        unindexAttributes(s.entity);
        s.alive = false;
        --m_liveCount;
    }
    if (state) {
        s.entity = *state;
        s.alive = true;
        ++m_liveCount;
        indexAttributes(s.entity);
        s.box = computeBox(s.entity);
        if (!m_indexDirty)
            m_index->insert(s.box, it->second);
    }
}

namespace {
// Removes the row with `key`, if any, then inserts the stored row at `position` clamped to the
// table size. A position of 5 in a three-row table appends at 3.
template <class T, class IdT>
void restoreRow(std::vector<T>& table, uint32_t key, size_t position,
                const UndoChange::State& state) {
    const size_t pos = positionOf(table, key);
    if (pos < table.size())
        table.erase(table.begin() + static_cast<long>(pos));
    if (const T* row = std::get_if<T>(&state)) {
        const size_t at = std::min(position, table.size());
        table.insert(table.begin() + static_cast<long>(at), *row);
    }
}
} // namespace

// Puts one recorded object into its after-state (redo) or its before-state (undo). An empty state
// means the object did not exist, so it is removed.
void Drawing::restore(const UndoChange& c, bool after) {
    const UndoChange::State& st = after ? c.after : c.before;
    const bool present = !std::holds_alternative<std::monostate>(st);
    switch (c.kind) {
    case UndoChange::Kind::Entity:
        restoreEntity(c.key, present ? std::optional<Entity>(std::get<Entity>(st))
                                     : std::optional<Entity>());
        break;
    case UndoChange::Kind::Layer:
        restoreRow<Layer, LayerId>(m_layers, c.key, c.position, st);
        if (present)
            m_tableHandles[c.key] = true;
        else
            m_tableHandles.erase(c.key);
        break;
    case UndoChange::Kind::Style:
        restoreRow<TextStyle, StyleId>(m_styles, c.key, c.position, st);
        if (present)
            m_tableHandles[c.key] = true;
        else
            m_tableHandles.erase(c.key);
        break;
    case UndoChange::Kind::Linetype:
        restoreRow<Linetype, LinetypeId>(m_linetypes, c.key, c.position, st);
        if (present)
            m_tableHandles[c.key] = true;
        else
            m_tableHandles.erase(c.key);
        break;
    case UndoChange::Kind::Block: {
        // The current content registrations are dropped before the row is replaced, so stale
        // content handles do not stay reserved.
        const size_t pos = positionOf(m_blocks, c.key);
        if (pos < m_blocks.size())
            for (const Entity& e : m_blocks[pos].entities)
                m_blockEntityOf.erase(e.handle.value);
        restoreRow<Block, BlockId>(m_blocks, c.key, c.position, st);
        m_blockIndex.valid = false;
        if (const Block* b = std::get_if<Block>(&st)) {
            m_tableHandles[c.key] = true;
            for (const Entity& e : b->entities)
                m_blockEntityOf[e.handle.value] = c.key;
        } else {
            m_tableHandles.erase(c.key);
        }
        touchBlockExtents(BlockId(c.key));
        break;
    }
    case UndoChange::Kind::Settings:
        if (const auto* s = std::get_if<DrawingSettings>(&st)) {
            m_currentLayer = s->currentLayer;
            m_currentStyle = s->currentStyle;
            m_scale = s->scale;
        }
        break;
    }
}

// ---- UndoHistory (needs the drawing's internals) -------------------------------------------

bool UndoHistory::wants(UndoChange::Kind kind, uint32_t key) const {
    // False once `(kind, key)` has been recorded in the open step, which keeps the first
    // before-state.
    return !m_recorded.count({kind, key});
}

void UndoHistory::record(UndoChange change) {
    m_recorded.insert({change.kind, change.key});
    m_open.changes.push_back(std::move(change));
}

// Only the outermost `begin` opens a step and names it. Inner ones just deepen the nesting.
void UndoHistory::begin(std::string name) {
    if (m_depth++ == 0) {
        m_open = UndoStep{std::move(name), {}};
        m_recorded.clear();
    }
}

// Only the outermost `commit` closes the step. An unbalanced call at depth 0 is ignored, and an
// empty step is dropped without clearing redo.
void UndoHistory::commit() {
    if (m_depth == 0 || --m_depth > 0)
        return;
    if (m_open.changes.empty())
        return;
    // Capture the state after the step for redo.
    for (UndoChange& c : m_open.changes) {
        switch (c.kind) {
        case UndoChange::Kind::Entity:
            if (auto e = m_d.entitySnapshot(EntityId(c.key)))
                c.after = *e;
            break;
        case UndoChange::Kind::Layer:
            if (const Layer* l = m_d.layer(LayerId(c.key)))
                c.after = *l;
            break;
        case UndoChange::Kind::Style:
            if (const TextStyle* s = m_d.textStyle(StyleId(c.key)))
                c.after = *s;
            break;
        case UndoChange::Kind::Linetype:
            if (const Linetype* l = m_d.linetype(LinetypeId(c.key)))
                c.after = *l;
            break;
        case UndoChange::Kind::Block:
            if (const Block* b = m_d.block(BlockId(c.key)))
                c.after = *b;
            break;
        case UndoChange::Kind::Settings:
            c.after = DrawingSettings{m_d.m_currentLayer, m_d.m_currentStyle, m_d.m_scale};
            break;
        }
    }
    // A new step clears the redo stack.
    m_done.push_back(std::move(m_open));
    m_open = {};
    m_undone.clear();
}

// Reopens the last step, so further changes merge into it. The recorded set is rebuilt, and the
// depth is set to 1 so that one `commit` closes it and recaptures the after-states.
bool UndoHistory::reopenLast() {
    if (m_depth > 0 || m_done.empty())
        return false;
    m_open = std::move(m_done.back());
    m_done.pop_back();
    // An object the step already holds keeps its state from before the step.
    m_recorded.clear();
    for (const UndoChange& c : m_open.changes)
        m_recorded.insert({c.kind, c.key});
    m_depth = 1;
    return true;
}

// Drops the whole open step at any nesting depth and rolls its changes back.
void UndoHistory::cancel() {
    if (m_depth == 0)
        return;
    m_depth = 0;
    UndoStep step = std::move(m_open);
    m_open = {};
    apply(step, false);
}

// Suspended while restoring, so the restores are not recorded. Undo runs in reverse: if a step
// added layer A at position 3 and then B at 4, undo removes B then A, and redo inserts A at 3 then
// B at 4.
void UndoHistory::apply(const UndoStep& step, bool forward) {
    ++m_suspended;
    if (forward) {
        for (const UndoChange& c : step.changes)
            m_d.restore(c, true);
    } else {
        for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
            m_d.restore(*it, false);
    }
    --m_suspended;
    m_d.m_modified = true;
    m_d.notify(DrawingChange::What::Reset);
}

// Refused while a step is open.
bool UndoHistory::undo() {
    if (m_depth > 0 || m_done.empty())
        return false;
    UndoStep step = std::move(m_done.back());
    m_done.pop_back();
    apply(step, false);
    m_undone.push_back(std::move(step));
    return true;
}

bool UndoHistory::redo() {
    if (m_depth > 0 || m_undone.empty())
        return false;
    UndoStep step = std::move(m_undone.back());
    m_undone.pop_back();
    apply(step, true);
    m_done.push_back(std::move(step));
    return true;
}

// Leaves the suspension count as it is.
void UndoHistory::clear() {
    m_done.clear();
    m_undone.clear();
    m_open = {};
    m_recorded.clear();
    m_depth = 0;
}

// Opens, or nests into, a history step. It is closed by the destructor.
Transaction::Transaction(Drawing& d, std::string name) : m_d(d) {
    m_d.history().begin(std::move(name));
}

Transaction::~Transaction() {
    // With `m_cancel` set, the whole open step is rolled back instead of committed.
    if (m_cancel)
        m_d.history().cancel();
    else
        m_d.history().commit();
}

} // namespace dvp
