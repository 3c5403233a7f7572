// The renderer's box visit hands over exactly what queryBox returns, in the same order, with
// each entity's cached extents — whether it asks the index or walks the whole drawing.
#include <gtest/gtest.h>

#include <random>

#include "builders.h"
#include "engine/drawing.h"

namespace dvp {
namespace {

TEST(VisitBox, MatchesQueryBoxForPartAndWholeOfTheDrawing) {
    Drawing d;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> pos(0, 1000), len(1, 50);
    for (int i = 0; i < 2000; ++i) {
        const Point p{pos(rng), pos(rng)};
        d.add(testing::line(p, {p.x + len(rng), p.y + len(rng)}));
    }
    // Erased entities and an entity without extents (an empty polyline) are never visited.
    d.erase(EntityId(d.firstEntity().value + 5));
    Entity empty;
    empty.geom = PolylineGeom{};
    d.add(empty);
    const Box boxes[] = {
        {{100, 100}, {300, 250}},     // part of the drawing: through the index
        {{-10, -10}, {2000, 2000}},   // all of it: the creation-order walk
        {{5000, 5000}, {6000, 6000}}, // nothing
    };
    for (const Box& box : boxes) {
        std::vector<EntityId> visited;
        d.visitBox(box, [&](const Entity& e, const Box& ext) {
            visited.push_back(e.handle);
            EXPECT_TRUE(box.intersects(ext));
            const Box cached = d.extentsOf(e.handle);
            EXPECT_EQ(ext.min, cached.min);
            EXPECT_EQ(ext.max, cached.max);
        });
        EXPECT_EQ(visited, d.queryBox(box));
    }
}

} // namespace
} // namespace dvp
