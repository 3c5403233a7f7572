// R-tree of entity extents.
#include "engine/spatial_index.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "engine/large_block_allocator.h"

namespace dvp {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using Value = std::pair<BBox, uint32_t>;

// Copies the min and max corners unchanged. Every caller in this file skips empty boxes before
// calling, so only real boxes reach the tree.
BBox toB(const Box& b) {
    return BBox(BPoint(b.min.x, b.min.y), BPoint(b.max.x, b.max.y));
}

// The packing of a large index works on arrays of megabytes: they get huge pages.
using Tree = bgi::rtree<Value, bgi::rstar<16>, bgi::indexable<Value>, bgi::equal_to<Value>,
                        LargeBlockAllocator<Value>>;
} // namespace

// The tree sits behind a forward-declared Impl, so the header needs no Boost types.
struct SpatialIndex::Impl {
    Tree tree;
};

SpatialIndex::SpatialIndex() : m(std::make_unique<Impl>()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::clear() {
    m->tree.clear();
}

// Skips empty boxes and builds a new tree from the whole list in one packing pass. The new tree
// replaces the old one, so entries added earlier by insert are gone afterwards.
void SpatialIndex::rebuild(std::span<const std::pair<Box, uint32_t>> items) {
    std::vector<Value, LargeBlockAllocator<Value>> values;
    values.reserve(items.size());
    for (const auto& [box, slot] : items)
        if (!box.empty())
            values.emplace_back(toB(box), slot);
    m->tree = Tree(values); // packing constructor
}

void SpatialIndex::insert(const Box& box, uint32_t slot) {
    if (!box.empty())
        m->tree.insert(Value(toB(box), slot));
}

// Only a value equal to the one inserted is removed, both box and slot. If the entity's box
// changed since it was inserted, the old box must be passed here, or the entry stays in the tree.
void SpatialIndex::remove(const Box& box, uint32_t slot) {
    if (!box.empty())
        m->tree.remove(Value(toB(box), slot));
}

// Appends to `out` without clearing it, so results of several queries can be collected in one
// vector. An empty query box finds nothing.
void SpatialIndex::query(const Box& box, std::vector<uint32_t>& out) const {
    if (box.empty())
        return;
    for (auto it = m->tree.qbegin(bgi::intersects(toB(box))); it != m->tree.qend(); ++it)
        out.push_back(it->second);
}

size_t SpatialIndex::size() const {
    return m->tree.size();
}

// An empty tree gives the default Box rather than asking Boost for the bounds of no boxes.
Box SpatialIndex::bounds() const {
    if (m->tree.empty())
        return {};
    const BBox b = m->tree.bounds();
    return {{b.min_corner().get<0>(), b.min_corner().get<1>()},
            {b.max_corner().get<0>(), b.max_corner().get<1>()}};
}

} // namespace dvp
