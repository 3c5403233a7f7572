// The allocator of the drawing's large arrays: blocks below and above the size that is
// mapped from the system keep their contents across growth, and a drawing large enough to
// use mapped blocks loads and queries as any other.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/drawing.h"
#include "engine/large_block_allocator.h"

namespace dvp {
namespace {

TEST(LargeBlockAllocator, GrowsAcrossTheMappedSizeKeepingItsContents) {
    std::vector<int, LargeBlockAllocator<int>> v;
    for (int i = 0; i < 3'000'000; ++i) // 12 MB: starts on the heap, ends mapped
        v.push_back(i);
    std::vector<int, LargeBlockAllocator<int>> copy = v;
    v.clear();
    v.shrink_to_fit();
    ASSERT_EQ(copy.size(), 3'000'000u);
    const long long sum = std::accumulate(copy.begin(), copy.end(), 0LL);
    EXPECT_EQ(sum, 3'000'000LL * 2'999'999 / 2);
    LargeBlockAllocator<int> a;
    EXPECT_THROW((void)a.allocate(static_cast<size_t>(-1) / 2), std::bad_array_new_length);
}

TEST(LargeBlockAllocator, ABulkLoadedDrawingOfManyEntitiesIsIndexed) {
    Drawing d;
    {
        Drawing::BulkLoad bulk(d);
        d.reserveEntities(40'000);
        for (int i = 0; i < 40'000; ++i) {
            Entity e;
            e.geom = LineGeom{{i * 1.0, 0}, {i * 1.0, 1}};
            d.add(e);
        }
    }
    EXPECT_EQ(d.queryBox(Box{{99.5, -1}, {102.5, 2}}).size(), 3u);
    EXPECT_FALSE(d.history().canUndo()); // nothing of a bulk load is an undo step
}

} // namespace
} // namespace dvp
