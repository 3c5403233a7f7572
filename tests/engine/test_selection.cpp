// Indexed queries must return exactly what a naive scan of every entity returns, in the
// same (creation) order; and the polygon semantics the tracing tools rely on.
#include <gtest/gtest.h>

#include "builders.h"
#include "engine/cad.h"
#include "engine/selection.h"
#include "engine/shape.h"

namespace dvp {
namespace {

using namespace dvp::testing;

std::vector<EntityId> naive(const Drawing& d, std::span<const Point> poly, SelectMode mode) {
    std::vector<EntityId> out;
    d.forEachEntity([&](const Entity& e) {
        if (!selectable(d, e))
            return;
        const bool hit =
            mode == SelectMode::Window ? entityInside(d, e, poly) : entityTouches(d, e, poly);
        if (hit)
            out.push_back(e.handle);
    });
    return out;
}

TEST(Selection, IndexedQueriesEqualNaiveScan) {
    std::mt19937 rng(20261212);
    Drawing d;
    fillRandom(d, rng, 3000, 1000);
    // Erase some and move some, so the index has seen removals and updates.
    auto ids = d.entityIds();
    for (size_t i = 0; i < ids.size(); i += 7)
        d.erase(ids[i]);
    for (size_t i = 3; i < ids.size(); i += 11)
        d.modify(ids[i], [](Entity& e) {
            if (auto* c = e.tryAs<CircleGeom>())
                c->centre = {c->centre.x + 40, c->centre.y - 25};
        });
    std::uniform_real_distribution<double> pos(-20, 1020), half(0.1, 30), ang(0, 2 * kPi);
    size_t nonEmpty = 0;
    for (int i = 0; i < 3000; ++i) {
        const Point c{pos(rng), pos(rng)};
        std::vector<Point> poly;
        switch (i % 3) {
        case 0: { // small probe square, the tracing tools' query
            const double h = half(rng) / 10;
            poly = {{c.x - h, c.y + h}, {c.x + h, c.y + h}, {c.x + h, c.y - h}, {c.x - h, c.y - h}};
            break;
        }
        case 1: // two-vertex fence
            poly = {c, polar(c, ang(rng), half(rng) * 3)};
            break;
        default: { // irregular polygon (may be concave)
            const int n = 3 + i % 5;
            for (int k = 0; k < n; ++k)
                poly.push_back(polar(c, 2 * kPi * k / n, half(rng) * 2));
        }
        }
        for (SelectMode mode : {SelectMode::Crossing, SelectMode::Window}) {
            if (mode == SelectMode::Window && poly.size() < 3)
                continue;
            QueryOptions opt;
            opt.mode = mode;
            const auto indexed = queryPolygon(d, poly, opt);
            ASSERT_EQ(indexed, naive(d, poly, mode)) << "query " << i;
            nonEmpty += !indexed.empty();
        }
    }
    EXPECT_GT(nonEmpty, 500u); // the probes do find things
}

TEST(Selection, BlockReferencesTestTheirShapeNotTheirBox) {
    Drawing d;
    // An L-shaped symbol: a probe in the empty corner of its box must not find it.
    Block b;
    b.name = "L Kutusu";
    b.entities.push_back(polyline({{{0, 10}}, {{0, 0}}, {{10, 0}}}));
    const BlockId id = d.addBlock(b);
    const EntityId ref = d.add(insert(id, {100, 100}, kPi / 2)); // rotated: arms go up and left
    const Point emptyCorner[] = {{95, 105}, {96, 105}, {96, 106}, {95, 106}};
    EXPECT_TRUE(queryPolygon(d, emptyCorner).empty());
    const Point onArm[] = {{99.5, 105}, {100.5, 105}, {100.5, 106}, {99.5, 106}};
    EXPECT_EQ(queryPolygon(d, onArm), std::vector<EntityId>{ref});
}

TEST(Selection, ProbeSquareSemantics) {
    Cad cad;
    Drawing& d = cad.drawing();
    const EntityId a = d.add(line({0, 0}, {10, 0}));
    const EntityId big = d.add(circle({5, 5}, 50));  // encloses the probe: not touched
    const EntityId ring = d.add(circle({11, 0}, 1)); // its outline reaches into the probe
    const Point probe[] = {{9.5, 0.5}, {10.5, 0.5}, {10.5, -0.5}, {9.5, -0.5}, {9.5, 0.5}};
    cad.cadClearVertices();
    for (Point p : probe)
        cad.cadAddVertex(p.x, p.y);
    EXPECT_EQ(cad.cadSelectByPolygon(), 2u);
    EXPECT_EQ(cad.selection().items(), (std::vector<EntityId>{a, ring}));
    EXPECT_FALSE(cad.selection().contains(big));
    // Hidden layers are not selectable.
    Layer hidden;
    hidden.name = "gizli";
    hidden.hidden = true;
    const LayerId h = d.addLayer(hidden);
    d.modify(a, [&](Entity& e) { e.layer = h; });
    cad.cadUnselectAll();
    EXPECT_EQ(cad.cadSelectByPolygon(), 1u);
}

TEST(Selection, BlockEditMovesReferencesInTheIndex) {
    Drawing d;
    const BlockId id = addSquareBlock(d, "Kare");
    const EntityId ref = d.add(insert(id, {0, 0}));
    const Point far[] = {{49, 49}, {51, 49}, {51, 51}, {49, 51}};
    EXPECT_TRUE(queryPolygon(d, far).empty());
    d.modifyBlock(id, [](Block& b) { b.entities.push_back(line({45, 45}, {55, 55})); });
    EXPECT_EQ(queryPolygon(d, far), std::vector<EntityId>{ref});
}

TEST(Selection, PickPrefersNearestThenTopmost) {
    Drawing d;
    const EntityId first = d.add(line({0, 0}, {10, 0}));
    const EntityId second = d.add(line({0, 0}, {10, 0}));
    const EntityId nearer = d.add(line({0, 0.2}, {10, 0.2}));
    EXPECT_EQ(pickEntity(d, {5, 0.15}, 1), nearer);
    EXPECT_EQ(pickEntity(d, {5, -0.1}, 1), second); // equal distance: the later one
    EXPECT_FALSE(pickEntity(d, {5, 5}, 1));
    (void)first;
}

} // namespace
} // namespace dvp
