// R-tree over the extents of model-space entities (Boost.Geometry). Values are slot
// numbers of the drawing, which are also the creation order.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/geometry.h"

namespace dvp {

class SpatialIndex {
public:
    SpatialIndex();
    ~SpatialIndex();
    void clear();
    // Replaces the whole index by a packed tree of the given boxes (fast for loading).
    void rebuild(std::span<const std::pair<Box, uint32_t>> items);
    void insert(const Box& box, uint32_t slot);
    void remove(const Box& box, uint32_t slot);
    // Slots whose box meets `box`, unordered.
    void query(const Box& box, std::vector<uint32_t>& out) const;
    size_t size() const;
    // The box around every indexed box (empty when the index is).
    Box bounds() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace dvp
