// Geometry values: crossings, polygon regions, bulge arcs.
#include <gtest/gtest.h>

#include "engine/geometry.h"

namespace dvp {
namespace {

struct CrossCase {
    const char* name;
    Segment s, t;
    bool meet;
    Point at;
};

TEST(Geometry, SegmentCrossings) {
    const CrossCase cases[] = {
        {"plus", {{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}, true, {5, 0}},
        {"diagonals", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, true, {5, 5}},
        {"touch at end", {{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}, true, {10, 0}},
        {"lines cross beyond", {{0, 0}, {10, 0}}, {{15, -5}, {15, 5}}, false, {}},
        {"parallel apart", {{0, 0}, {0, 10}}, {{1, 0}, {1, 10}}, false, {}},
        {"collinear overlap", {{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}, true, {5, 0}},
        {"collinear apart", {{0, 0}, {10, 0}}, {{11, 0}, {15, 0}}, false, {}},
    };
    for (const auto& c : cases) {
        auto hit = intersectSegments(c.s, c.t);
        EXPECT_EQ(hit.has_value(), c.meet) << c.name;
        if (hit && c.meet) {
            EXPECT_NEAR(hit->x, c.at.x, 1e-9) << c.name;
            EXPECT_NEAR(hit->y, c.at.y, 1e-9) << c.name;
        }
        // The test is symmetric.
        EXPECT_EQ(intersectSegments(c.t, c.s).has_value(), c.meet) << c.name;
    }
}

TEST(Geometry, PolygonRegion) {
    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(pointInPolygon({5, 5}, square));
    EXPECT_TRUE(pointInPolygon({10, 5}, square)); // boundary counts as inside
    EXPECT_FALSE(pointInPolygon({10.001, 5}, square));
    EXPECT_TRUE(segmentTouchesPolygon({{-5, 5}, {15, 5}}, square));    // passes through
    EXPECT_TRUE(segmentTouchesPolygon({{2, 2}, {3, 3}}, square));      // wholly inside
    EXPECT_FALSE(segmentTouchesPolygon({{-5, -5}, {-1, 20}}, square)); // outside
    // A circle around the square does not touch it; one through it does.
    EXPECT_FALSE(arcTouchesPolygon({{5, 5}, 20, 0, 2 * kPi}, square));
    EXPECT_TRUE(arcTouchesPolygon({{5, 5}, 6, 0, 2 * kPi}, square));
    // An arc whose sweep misses the square.
    EXPECT_FALSE(arcTouchesPolygon({{5, -5}, 6, kPi, 2 * kPi}, square));
    EXPECT_TRUE(arcTouchesPolygon({{5, -5}, 6, 0, kPi}, square));
}

TEST(Geometry, BulgeArcs) {
    // A bulge of 1 is a half circle; positive turns counter-clockwise (bulging to the right
    // of the chord direction).
    auto arc = bulgeArc({0, 0}, {2, 0}, 1);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->centre.x, 1, 1e-12);
    EXPECT_NEAR(arc->centre.y, 0, 1e-12);
    EXPECT_NEAR(arc->radius, 1, 1e-12);
    EXPECT_TRUE(arc->containsAngle(3 * kPi / 2));
    EXPECT_FALSE(arc->containsAngle(kPi / 2));
    // Negative bulge: the other side.
    auto neg = bulgeArc({0, 0}, {2, 0}, -1);
    ASSERT_TRUE(neg);
    EXPECT_TRUE(neg->containsAngle(kPi / 2));
    // A bulge over 1 sweeps more than half a circle: the centre moves to the bulging side.
    auto big = bulgeArc({0, 0}, {2, 0}, 2);
    ASSERT_TRUE(big);
    EXPECT_NEAR(big->centre.y, -0.75, 1e-12);
    EXPECT_NEAR(big->radius, 1.25, 1e-12);
    EXPECT_NEAR(big->end - big->start, 4 * std::atan(2.0), 1e-12);
    EXPECT_FALSE(bulgeArc({0, 0}, {2, 0}, 0));
}

} // namespace
} // namespace dvp
