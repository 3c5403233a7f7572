// The record of one electrical element (a block reference): block name, entity, insertion
// point, rotation and the position of its first attribute. `currentElement` is the one
// being placed or edited; the entries of the neighbourhood cache have the same layout.
#pragma once

#include <string>
#include <string_view>

#include "engine/cad.h"

namespace dvp {

// Block names are kept to 50 characters.
inline constexpr size_t kBlockNameLength = 50;

struct ElementRecord {
    std::string blockName;         // at most 50 characters, not padded
    EntityId entity;               // the block reference; 0 before placing
    double x = 0, y = 0;           // insertion point
    double angle = 0;              // rotation, radians (degrees while the luminaire layout runs)
    double attrX = -1, attrY = -1; // first attribute's position; −1, −1 when it has none

    // Sets the name, cut to its first 50 characters.
    void setBlockName(std::string_view name);
    // The name blank-padded to 50 characters, where a fixed-width record is written.
    std::string paddedBlockName() const;
    bool operator==(const ElementRecord&) const = default;
};

// The record of a block reference; nothing filled but the defaults when `insert` is not a
// block reference. With `withAttribute` false the attribute position stays −1, −1.
ElementRecord elementRecordOf(const Cad& cad, EntityId insert, bool withAttribute = true);

} // namespace dvp
