// The drawing model: model-space entities in creation order, the named tables, the
// drawing settings, an R-tree over entity extents, and undo/redo by transactions.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/entity.h"
#include "engine/large_block_allocator.h"
#include "engine/tables.h"
#include "engine/undo.h"

namespace dvp {

class SpatialIndex;

// What changed, for views and other observers that keep caches of the drawing.
struct DrawingChange {
    enum class What { EntityAdded, EntityChanged, EntityErased, TablesChanged, Reset };
    What what = What::Reset;
    EntityId entity;
};

class Drawing {
public:
    Drawing();
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    // Empties the drawing: the state of a new drawing (layer "0", style "Standard",
    // linetype "Continuous"), history and modified flag cleared. Handles start again.
    void clear();
    // Replaces this drawing's contents by `other`'s (which is left empty), keeping this
    // drawing's observers; the history starts empty. Loading builds a drawing aside and
    // takes it over only when the whole file was read.
    void takeContents(Drawing& other);

    // ---- Model-space entities ------------------------------------------------------
    // Adds an entity at the end of the creation order. A zero handle, or one already in use,
    // gets a fresh handle; an empty layer becomes the current layer. Returns the handle.
    EntityId add(Entity e);
    const Entity* entity(EntityId id) const;
    // Changes an entity through `edit`; extents, index and undo follow. False if absent.
    bool modify(EntityId id, const std::function<void(Entity&)>& edit);
    bool erase(EntityId id);
    bool contains(EntityId id) const { return entity(id) != nullptr; }
    size_t entityCount() const { return m_liveCount; }
    // Room for about `count` more entities (a file reader that knows roughly how many come).
    void reserveEntities(size_t count);

    // Creation order: first and next live entity (0 at the end).
    EntityId firstEntity() const;
    EntityId nextEntity(EntityId id) const;
    // Position of a live entity in the creation order (for sorting query results).
    uint32_t orderOf(EntityId id) const;
    template <class F> void forEachEntity(F&& f) const {
        for (const auto& slot : m_slots)
            if (slot.alive)
                f(slot.entity);
    }
    std::vector<EntityId> entityIds() const;

    // Attributes of block references have handles of their own.
    const Attribute* attribute(EntityId attributeHandle) const;
    EntityId attributeOwner(EntityId attributeHandle) const;
    bool modifyAttribute(EntityId attributeHandle, const std::function<void(Attribute&)>& edit);

    // ---- Tables ------------------------------------------------------------------------
    // Adding a layer whose name exists (ignoring case) changes nothing and returns 0.
    LayerId addLayer(Layer layer);
    LayerId layerByName(std::string_view name) const;
    const Layer* layer(LayerId id) const;
    bool modifyLayer(LayerId id, const std::function<void(Layer&)>& edit);
    // Deletes a layer only when no entity (nor block entity) uses it and it is neither the
    // current layer nor "0".
    bool deleteLayer(LayerId id);
    bool layerInUse(LayerId id) const;
    const std::vector<Layer>& layers() const { return m_layers; }

    LinetypeId addLinetype(Linetype lt);
    LinetypeId linetypeByName(std::string_view name) const;
    const Linetype* linetype(LinetypeId id) const;
    const std::vector<Linetype>& linetypes() const { return m_linetypes; }

    StyleId addTextStyle(TextStyle style);
    StyleId textStyleByName(std::string_view name) const;
    const TextStyle* textStyle(StyleId id) const;
    bool modifyTextStyle(StyleId id, const std::function<void(TextStyle&)>& edit);
    // Deletes a text style only when nothing uses it and it is neither current nor "Standard".
    bool deleteTextStyle(StyleId id);
    bool textStyleInUse(StyleId id) const;
    const std::vector<TextStyle>& textStyles() const { return m_styles; }

    // Block definitions. Entities inside a block get handles from the same handle space.
    BlockId addBlock(Block block);
    BlockId blockByName(std::string_view name) const;
    const Block* block(BlockId id) const;
    bool modifyBlock(BlockId id, const std::function<void(Block&)>& edit);
    // Removes an unreferenced block definition; false when a reference uses it.
    bool purgeBlock(BlockId id);
    bool blockInUse(BlockId id) const;
    const std::vector<Block>& blocks() const { return m_blocks; }
    // Extents of a block definition relative to its base point (cached).
    Box blockExtents(BlockId id) const;
    // How many entities a reference of the block shows with every nested reference
    // expanded: one for each entity, and for a nested reference one plus its block's size.
    // Saturates at kBlockSizeLimit (ten levels of ten references each would be a billion).
    // Cached like the extents.
    uint64_t blockSize(BlockId id) const;
    static constexpr uint64_t kBlockSizeLimit = uint64_t{1} << 40;

    // ---- Settings ----------------------------------------------------------------------
    LayerId currentLayer() const { return m_currentLayer; }
    void setCurrentLayer(LayerId id);
    StyleId currentTextStyle() const { return m_currentStyle; }
    void setCurrentTextStyle(StyleId id);
    // Drawing scale: 1 for 1/50 (1 unit = 1 cm), 2 for 1/100 (1 unit = 2 cm).
    int drawingScale() const { return m_scale; }
    void setDrawingScale(int scale);
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Handles: the next fresh handle, and reserving handles read from a file.
    uint32_t nextHandle() const { return m_nextHandle; }
    bool handleInUse(uint32_t h) const;

    // ---- Spatial queries ------------------------------------------------------------------
    Box extentsOf(EntityId id) const;
    Box extents() const;
    // Live model-space entities whose extents meet the box, in creation order.
    std::vector<EntityId> queryBox(const Box& box) const;
    // The same entities with their extents, handed to `visit` in creation order without a
    // lookup per entity (the renderer's frame loop). A box around the whole drawing walks
    // the creation order instead of asking the index.
    void visitBox(const Box& box,
                  const std::function<void(const Entity&, const Box&)>& visit) const;

    // ---- Undo ------------------------------------------------------------------------------
    UndoHistory& history() { return m_history; }
    const UndoHistory& history() const { return m_history; }
    // While loading a file nothing is recorded, and the index is built once at the end.
    class BulkLoad {
    public:
        explicit BulkLoad(Drawing& d);
        ~BulkLoad();

    private:
        Drawing& m_d;
    };

    // Observers of changes (views repaint, caches drop). Returns an id for removal.
    int addObserver(std::function<void(const DrawingChange&)> fn);
    void removeObserver(int id);

private:
    friend class UndoHistory;
    struct Slot {
        Entity entity;
        bool alive = false;
        Box box; // cached extents
    };
    struct AttrRef {
        EntityId owner;
        uint32_t index = 0;
    };

    uint32_t takeHandle(uint32_t wanted);
    void reserveHandle(uint32_t h);
    void indexAttributes(const Entity& e);
    void unindexAttributes(const Entity& e);
    void assignChildHandles(Entity& e);
    Box computeBox(const Entity& e) const;
    void notify(DrawingChange::What what, EntityId id = {});
    void touchBlockExtents(BlockId id);

    // Undo plumbing: snapshots before a change, restore on undo/redo.
    void recordEntity(EntityId id);
    void recordLayer(LayerId id);
    void recordStyle(StyleId id);
    void recordBlock(BlockId id);
    void recordLinetype(LinetypeId id);
    void recordSettings();
    void restore(const UndoChange& change, bool after);
    std::optional<Entity> entitySnapshot(EntityId id) const;
    void restoreEntity(uint32_t handle, const std::optional<Entity>& state);

    std::vector<Slot, LargeBlockAllocator<Slot>> m_slots;
    std::unordered_map<uint32_t, uint32_t> m_slotOf;        // entity handle → slot (also erased)
    std::unordered_map<uint32_t, AttrRef> m_attrOf;         // attribute handle → owner
    std::unordered_map<uint32_t, uint32_t> m_blockEntityOf; // block entity handle → block
    std::vector<Layer> m_layers;
    std::vector<Linetype> m_linetypes;
    std::vector<TextStyle> m_styles;
    std::vector<Block> m_blocks;
    // Where each block is in `m_blocks`, by handle and by folded name (the first of a
    // name): lookups stay constant-time in drawings with many thousands of definitions.
    // Built on first use, extended by additions, dropped by every other change.
    struct BlockIndex {
        std::unordered_map<uint32_t, size_t> byHandle;
        std::unordered_map<std::string, size_t> byName;
        bool valid = false;
    };
    mutable BlockIndex m_blockIndex;
    mutable std::unordered_map<uint32_t, Box> m_blockExtents;
    mutable std::unordered_map<uint32_t, uint64_t> m_blockSizes;
    size_t m_liveCount = 0;
    uint32_t m_nextHandle = 1;
    std::unordered_map<uint32_t, bool> m_tableHandles;
    LayerId m_currentLayer;
    StyleId m_currentStyle;
    int m_scale = 1;
    bool m_modified = false;
    int m_bulkDepth = 0;
    std::unique_ptr<SpatialIndex> m_index;
    mutable bool m_indexDirty = false;
    UndoHistory m_history;
    std::vector<std::pair<int, std::function<void(const DrawingChange&)>>> m_observers;
    int m_nextObserver = 1;

    void ensureIndex() const;
    void ensureBlockIndex() const;
};

} // namespace dvp
