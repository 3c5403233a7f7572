// Feed symbols and boards on the symbol layer, found by the value of their first attribute:
// the lookups the count makes for "L:" and "T:" feed labels. Built on first use and kept up
// to date through the drawing's change notifications, so that counting every board of a
// large drawing does not scan the whole drawing once per feed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/drawing.h"

namespace dvp {

class LabelIndex {
public:
    explicit LabelIndex(Drawing& drawing);
    ~LabelIndex();
    LabelIndex(const LabelIndex&) = delete;
    LabelIndex& operator=(const LabelIndex&) = delete;

    // Block references on layer "elksembol" whose block name ends with "Besleme" (feed
    // symbols) or "Panosu" (boards), names compared exactly, whose first attribute value is
    // exactly `label`; in the engine's order.
    std::vector<EntityId> feeds(std::string_view label) const;
    std::vector<EntityId> boards(std::string_view label) const;

private:
    enum class Kind : uint8_t { Feed, Board };
    struct Entry {
        Kind kind;
        std::string label;
        uint32_t order;
    };
    using Bucket = std::map<uint32_t, EntityId>; // engine order → entity

    void ensureBuilt() const;
    void onChange(const DrawingChange& change);
    void index(const Entity& e) const;
    void unindex(EntityId id) const;
    std::vector<EntityId> lookup(Kind kind, std::string_view label) const;

    Drawing& m_d;
    int m_observer = 0;
    mutable bool m_built = false;
    mutable std::unordered_map<std::string, Bucket> m_feeds, m_boards;
    mutable std::unordered_map<uint32_t, Entry> m_entries; // entity handle → where it is filed
};

} // namespace dvp
