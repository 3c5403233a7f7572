// Feed symbols and boards by label (see label_index.h).
#include "topology/label_index.h"

#include "model/element_kind.h"
#include "model/layer_names.h"

namespace dvp {

namespace {
// Layer names are compared exactly with this name, with no case folding or trimming.
constexpr std::string_view kSymbolLayer = layer::kSymbols;
}

LabelIndex::LabelIndex(Drawing& drawing) : m_d(drawing) {
    // The observer stays registered until the destructor removes it, so the index must not outlive
    // the drawing.
    m_observer = m_d.addObserver([this](const DrawingChange& c) { onChange(c); });
}

LabelIndex::~LabelIndex() {
    m_d.removeObserver(m_observer);
}

void LabelIndex::onChange(const DrawingChange& change) {
    // Before the first lookup nothing is filed, so changes are ignored. ensureBuilt scans the
    // whole drawing later.
    if (!m_built)
        return;
    switch (change.what) {
    case DrawingChange::What::EntityAdded:
    case DrawingChange::What::EntityChanged:
        // The old filing is removed first, so a changed label or kind is not left filed twice. An
        // entity that no longer exists is only removed.
        unindex(change.entity);
        if (const Entity* e = m_d.entity(change.entity))
            index(*e);
        break;
    case DrawingChange::What::EntityErased:
        unindex(change.entity);
        break;
    // Everything is dropped, and the next lookup rebuilds the index from a full scan.
    case DrawingChange::What::TablesChanged: // a renamed block or layer changes what is filed
    case DrawingChange::What::Reset:
        m_built = false;
        m_feeds.clear();
        m_boards.clear();
        m_entries.clear();
        break;
    }
}

// Only block references with at least one attribute, on the symbol layer, are filed. The label is
// the text of the first attribute.
void LabelIndex::index(const Entity& e) const {
    const auto* ins = e.tryAs<InsertGeom>();
    if (!ins || ins->attributes.empty())
        return;
    const Layer* layer = m_d.layer(e.layer);
    if (!layer || layer->name != kSymbolLayer)
        return;
    const Block* block = m_d.block(ins->block);
    if (!block)
        return;
    Kind kind;
    if (blockNameEndsWith(block->name, "Besleme", NameMatch::Exact))
        kind = Kind::Feed;
    else if (blockNameEndsWith(block->name, "Panosu", NameMatch::Exact))
        kind = Kind::Board;
    else
        return;
    const std::string& label = ins->attributes.front().text.text;
    // Keying buckets by engine order makes each lookup return its entities in drawing order.
    const uint32_t order = m_d.orderOf(e.handle);
    (kind == Kind::Feed ? m_feeds : m_boards)[label].emplace(order, e.handle);
    // The entry records where the entity was filed, so unindex works even after the entity is
    // erased.
    m_entries[e.handle.value] = Entry{kind, label, order};
}

void LabelIndex::unindex(EntityId id) const {
    const auto it = m_entries.find(id.value);
    if (it == m_entries.end())
        return;
    auto& buckets = it->second.kind == Kind::Feed ? m_feeds : m_boards;
    if (auto b = buckets.find(it->second.label); b != buckets.end()) {
        b->second.erase(it->second.order);
        // Empty buckets are erased, so the map holds only labels that still have entities.
        if (b->second.empty())
            buckets.erase(b);
    }
    m_entries.erase(it);
}

void LabelIndex::ensureBuilt() const {
    if (m_built)
        return;
    m_d.forEachEntity([this](const Entity& e) { index(e); });
    m_built = true;
}

std::vector<EntityId> LabelIndex::lookup(Kind kind, std::string_view label) const {
    // Lookups match the label exactly, with no case folding or trimming.
    ensureBuilt();
    const auto& buckets = kind == Kind::Feed ? m_feeds : m_boards;
    std::vector<EntityId> out;
    if (auto it = buckets.find(std::string(label)); it != buckets.end())
        for (const auto& [order, id] : it->second)
            out.push_back(id);
    return out;
}

std::vector<EntityId> LabelIndex::feeds(std::string_view label) const {
    return lookup(Kind::Feed, label);
}

std::vector<EntityId> LabelIndex::boards(std::string_view label) const {
    return lookup(Kind::Board, label);
}

} // namespace dvp
