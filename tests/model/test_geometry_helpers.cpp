// Polar points, program angles, line and segment crossings, layer styles.
#include <gtest/gtest.h>

#include "model/geometry_helpers.h"

namespace dvp {
namespace {

// Converts degrees to radians so the cases can be written in degrees.
constexpr double kDeg = kPi / 180;

// polarPoint adds distance·(cos, sin) of the angle to the origin; at π/2 the computed cosine is
// not exactly 0, so x is compared with a tolerance.
TEST(PolarPoint, DistanceInSinglePrecision) {
    const Point p = polarPoint(kPi / 2, 2.0f, {10, 10});
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_DOUBLE_EQ(p.y, 12);
    // The distance goes through single precision: 0.1f is not 0.1.
    const Point q = polarPoint(0, 0.1f, {0, 0});
    EXPECT_DOUBLE_EQ(q.x, static_cast<double>(0.1f));
    EXPECT_NE(q.x, 0.1);
}

// The direction from the first point to the second in whole degrees, returned in radians: (10, 1)
// is 5.71°, giving 6, and (-10, 1) is 174.29°, giving 174.
TEST(RoundedAngle, WholeDegreesFromTheEngineDirection) {
    struct Case {
        Point q;
        double degrees;
    };
    const Case cases[] = {
        {{10, 1}, 6},    {{10, 0}, 0},    {{0, 10}, 90},
        {{-10, 0}, 180}, {{0, -10}, 270}, {{10, -0.01}, 0}, // 359.94° rounds to 360, which is 0
        {{-10, 1}, 174},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(roundedAngle({0, 0}, c.q), c.degrees * kDeg, 1e-12) << c.q.x << "," << c.q.y;
}

// Angles less than 15° from an axis snap onto it and those exactly 15° away stay: 14.9 gives 0,
// 75.1 gives 90 and 350 gives 0, while 360 and negative inputs such as -5 come back unchanged.
TEST(SnapAngleToAxes, BoundariesAreKept) {
    struct Case {
        double in, out; // degrees
    };
    const Case cases[] = {
        {14.9, 0},  {15, 15},   {0.1, 0},     {75, 75},   {75.1, 90}, {104.9, 90}, {105, 105},
        {165, 165}, {170, 180}, {194.9, 180}, {195, 195}, {255, 255}, {260, 270},  {285, 285},
        {345, 345}, {350, 0},   {360, 360},   {-5, -5},   {-80, -80}, {45, 45},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(snapAngleToAxes(c.in * kDeg), c.out * kDeg, 1e-12) << c.in;
}

// Whole turns come off only while the angle is above 360°, so 720 gives 360, not 0; a negative
// angle gains one turn only, so -10 gives 350 but -370 gives -10.
TEST(NormaliseAngle, WholeTurnsDownOneTurnUp) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {{370, 10},  {-370, -10}, {360, 360}, {720, 360},
                          {-10, 350}, {0, 0},      {45, 45},   {1090, 10}};
    for (const Case& c : cases)
        EXPECT_NEAR(normaliseAngle(c.in * kDeg), c.out * kDeg, 1e-12) << c.in;
}

// Both pairs are taken as infinite lines, so a crossing past the points still counts; parallel
// lines in either direction give nothing, as does the nearly parallel pair whose crossing would
// lie at x = -2000.
TEST(LineCrossing, CrossingsAndParallels) {
    struct Case {
        const char* name;
        Point p1, p2, p3, p4;
        std::optional<Point> expected;
    };
    const Case cases[] = {
        {"perpendicular", {0, 0}, {10, 0}, {5, -5}, {5, 5}, Point{5, 0}},
        {"beyond the segments", {0, 0}, {10, 0}, {15, -5}, {15, 5}, Point{15, 0}},
        // The two diagonals of a square: directions 45° and 315° are mirror images, not
        // parallel, and cross in the middle.
        {"square diagonals", {0, 0}, {10, 10}, {0, 10}, {10, 0}, Point{5, 5}},
        {"mirror 30 and 330",
         {0, 0},
         {10, 5.773502691896258},
         {0, 5.773502691896258},
         {10, 0},
         Point{5, 2.886751345948129}},
        {"first line vertical", {3, -10}, {3, 10}, {0, 0}, {10, 10}, Point{3, 3}},
        {"second line vertical", {0, 0}, {10, 10}, {3, -10}, {3, 10}, Point{3, 3}},
        {"two horizontals", {0, 0}, {10, 0}, {0, 5}, {10, 5}, std::nullopt},
        {"opposite horizontals", {0, 0}, {10, 0}, {10, 5}, {0, 5}, std::nullopt},
        {"two verticals", {0, 0}, {0, 10}, {5, 10}, {5, 0}, std::nullopt},
        {"parallel diagonals", {0, 0}, {10, 10}, {0, 5}, {10, 15}, std::nullopt},
        {"nearly parallel", {0, 0}, {1000, 0}, {0, 1}, {1000, 1.5}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = lineCrossing(c.p1, c.p2, c.p3, c.p4);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(got->x, c.expected->x, 1e-9) << c.name;
            EXPECT_NEAR(got->y, c.expected->y, 1e-9) << c.name;
        }
    }
}

TEST(SegmentCrossing, CasesOfTheToolbox) {
    struct Case {
        const char* name;
        Point p1, p2, p3, p4;
        std::optional<Point> expected;
    };
    const Case cases[] = {
        {"plus sign", {0, 0}, {10, 0}, {5, -5}, {5, 5}, Point{5, 0}},
        {"lines cross beyond the segment", {0, 0}, {10, 0}, {15, -5}, {15, 5}, std::nullopt},
        {"square diagonals", {0, 0}, {10, 10}, {0, 10}, {10, 0}, Point{5, 5}},
        {"verticals side by side", {0, 0}, {0, 10}, {5, 0}, {5, 10}, std::nullopt},
        {"verticals end to start", {0, 0}, {0, 10}, {0, 10}, {0, 20}, Point{0, 10}},
        {"verticals meeting head on", {0, 0}, {0, 10}, {0, 20}, {0, 10}, Point{0, 10}},
        {"verticals opposite side by side", {0, 0}, {0, 10}, {5, 10}, {5, 0}, std::nullopt},
        {"horizontals end to start", {0, 0}, {10, 0}, {10, 0}, {20, 0}, Point{10, 0}},
        {"leftwards end to start", {20, 0}, {10, 0}, {10, 0}, {0, 0}, Point{10, 0}},
        {"horizontals back to back", {0, 0}, {10, 0}, {0, 0}, {-10, 0}, Point{0, 0}},
        {"horizontal touching vertical at its end",
         {0, 0},
         {10, 0},
         {10.005, 0},
         {10.005, 8},
         Point{10.005, 0}},
        {"T just short of touching", {0, 0}, {10, 0}, {10.5, 0.5}, {10.5, 8}, std::nullopt},
        {"diagonals apart", {0, 0}, {10, 10}, {20, 0}, {30, 10}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = segmentCrossing(c.p1, c.p2, c.p3, c.p4);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(got->x, c.expected->x, 1e-9) << c.name;
            EXPECT_NEAR(got->y, c.expected->y, 1e-9) << c.name;
        }
    }
}

// Compared with == so the sentinels must come back exactly; a real crossing is returned as an
// ordinary point.
TEST(Crossings, SentinelFormsCarryTheDocumentedValue) {
    EXPECT_EQ(segmentCrossingOrSentinel({0, 0}, {10, 0}, {15, -5}, {15, 5}).x, 5.55555555555556e19);
    EXPECT_EQ(lineCrossingOrSentinel({0, 0}, {10, 0}, {0, 5}, {10, 5}).y, kNoCrossing);
    EXPECT_EQ(segmentCrossingOrSentinel({0, 0}, {10, 0}, {5, -5}, {5, 5}), (Point{5, 0}));
}

// The linetype is added to the drawing before the layer that names it; the entity then takes the
// layer's colour 0, its linetype and its weight 20, and an unknown id returns false.
TEST(ApplyLayerStyle, CopiesTheLayerLookOntoTheEntity) {
    Cad cad;
    Linetype dashed;
    dashed.name = "ACAD_ISO02W100";
    dashed.pattern = {12, -3};
    cad.drawing().addLinetype(dashed);
    const LayerId layer = cad.cadAddLayer("elktoprak", 0, "ACAD_ISO02W100", 20);
    cad.cadSetCurrentLayer(layer);
    const EntityId line = cad.cadAddLine(0, 0, 10, 0);
    ASSERT_TRUE(applyLayerStyle(cad, line));
    const Entity* e = cad.drawing().entity(line);
    EXPECT_EQ(e->colour, 0);
    EXPECT_EQ(e->linetype, "ACAD_ISO02W100");
    EXPECT_EQ(e->lineWeight, 20);
    EXPECT_FALSE(applyLayerStyle(cad, EntityId(9999)));
}

} // namespace
} // namespace dvp
