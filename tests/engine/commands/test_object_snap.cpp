// Object snaps near the cursor, polar tracking and the grid.
#include <gtest/gtest.h>

#include <random>

#include "../builders.h"
#include "engine/commands/object_snap.h"

namespace dvp {
namespace {

using namespace dvp::testing;

class ObjectSnap : public ::testing::Test {
protected:
    void SetUp() override {
        d.add(line({0, 0}, {100, 0}));
        d.add(line({70, -30}, {70, 50}));
        d.add(circle({200, 0}, 20));
        const BlockId sq = addSquareBlock(d, "Kare");
        d.add(insert(sq, {300, 0}, 0, 5)); // corners at ±10 around (300, 0)
        Entity pt;
        pt.geom = PointGeom{{400, 0}};
        d.add(pt);
    }
    Drawing d;
};

TEST_F(ObjectSnap, FindsEachKindNearTheCursor) {
    struct Case {
        const char* name;
        Point cursor;
        int modes;
        std::optional<Point> from;
        SnapKind kind;
        Point expected;
    };
    const Case cases[] = {
        {"endpoint", {98, 3}, snap::Standard, {}, SnapKind::Endpoint, {100, 0}},
        {"midpoint", {52, 3}, snap::Standard, {}, SnapKind::Midpoint, {50, 0}},
        {"intersection", {71, 2}, snap::Standard, {}, SnapKind::Intersection, {70, 0}},
        {"centre from the curve", {214.1, 14.1}, snap::Standard, {}, SnapKind::Centre, {200, 0}},
        {"quadrant", {201, 21}, snap::Quadrant, {}, SnapKind::Quadrant, {200, 20}},
        {"perpendicular",
         {30, 2},
         snap::Perpendicular,
         Point{20, 40},
         SnapKind::Perpendicular,
         {20, 0}},
        {"nearest", {33, 2}, snap::Nearest, {}, SnapKind::Nearest, {33, 0}},
        {"insertion", {302, 1}, snap::Standard, {}, SnapKind::Insertion, {300, 0}},
        {"corner inside a reference", {309, 9}, snap::Standard, {}, SnapKind::Endpoint, {310, 10}},
        {"node", {401, 1}, snap::Standard, {}, SnapKind::Node, {400, 0}},
        {"endpoint beats nearest",
         {99, 1},
         snap::Endpoint | snap::Nearest,
         {},
         SnapKind::Endpoint,
         {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapResult r = findObjectSnap(d, {c.cursor, 10, c.modes, c.from});
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_NEAR(r.point.x, c.expected.x, 1e-9);
        EXPECT_NEAR(r.point.y, c.expected.y, 1e-9);
    }
}

TEST_F(ObjectSnap, NothingOutsideTheApertureOrWithTheModeOff) {
    EXPECT_FALSE(findObjectSnap(d, {{112, 0}, 10, snap::Standard, {}})); // end 12 away
    EXPECT_FALSE(findObjectSnap(d, {{98, 3}, 10, snap::Midpoint, {}}));
    EXPECT_FALSE(findObjectSnap(d, {{600, 300}, 10, snap::Standard | snap::Nearest, {}}));
}

TEST_F(ObjectSnap, MatchesANaiveSearchOnARandomPlan) {
    // The indexed search must find what trying every entity finds.
    std::mt19937 rng(7);
    Drawing big;
    fillRandom(big, rng, 3000, 1000);
    std::uniform_real_distribution<double> pos(0, 1000);
    for (int i = 0; i < 400; ++i) {
        const Point cursor{pos(rng), pos(rng)};
        // A narrow aperture, and a wide one (zoomed out) that holds many entities.
        const double aperture = i % 2 ? 8 : 150;
        const SnapResult indexed = findObjectSnap(big, {cursor, aperture, snap::Endpoint, {}});
        // Naive: every end of every line and polyline vertex within the aperture.
        double best = aperture;
        std::optional<Point> naive;
        big.forEachEntity([&](const Entity& e) {
            std::vector<Point> ends;
            if (const auto* l = e.tryAs<LineGeom>())
                ends = {l->a, l->b};
            else if (const auto* p = e.tryAs<PolylineGeom>())
                for (const Vertex& v : p->vertices)
                    ends.push_back(v.p);
            else if (const auto* a = e.tryAs<ArcGeom>())
                ends = {polar(a->centre, a->start, a->radius), polar(a->centre, a->end, a->radius)};
            for (Point q : ends)
                if (distance(q, cursor) <= best) {
                    best = distance(q, cursor);
                    naive = q;
                }
        });
        // Block references hold square corners too, which the naive walk leaves out: the
        // indexed search may only do better.
        if (!naive)
            continue;
        ASSERT_TRUE(indexed);
        EXPECT_LE(distance(indexed.point, cursor), distance(*naive, cursor) + 1e-9);
    }
}

TEST(PolarTracking, SnapsNearARayOnly) {
    const SnapResult r = polarTrack({0, 0}, {100, 2}, 15, 10);
    EXPECT_EQ(r.kind, SnapKind::Polar);
    EXPECT_NEAR(r.point.x, 100, 1e-9);
    EXPECT_NEAR(r.point.y, 0, 1e-9);
    EXPECT_NEAR(r.angle, 0, 1e-12);
    const SnapResult r15 = polarTrack({0, 0}, {100, 30}, 15, 10); // 16.7°: onto the 15° ray
    EXPECT_NEAR(r15.angle, kPi / 12, 1e-12);
    EXPECT_NEAR(std::atan2(r15.point.y, r15.point.x), kPi / 12, 1e-12);
    EXPECT_FALSE(polarTrack({0, 0}, {100, 30}, 15, 2));
    EXPECT_NEAR(polarTrack({10, 10}, {-90, 12}, 90, 5).point.y, 10, 1e-9);
}

TEST(Grid, SnapAndDisplay) {
    EXPECT_EQ(snapToGrid({13, -7}, 10), (Point{10, -10}));
    ViewTransform v; // 800 × 600 pixels, one pixel per unit around the origin
    const GridDisplay g = gridDisplay(v, 10);
    EXPECT_TRUE(g.visible);
    EXPECT_EQ(g.spacing, 10);
    EXPECT_EQ(g.first, (Point{-400, -300}));
    EXPECT_EQ(g.columns, 81);
    EXPECT_EQ(g.rows, 61);
    // One unit is one pixel: too dense, so every tenth line is shown.
    EXPECT_EQ(gridDisplay(v, 1).spacing, 10);
}

} // namespace
} // namespace dvp
