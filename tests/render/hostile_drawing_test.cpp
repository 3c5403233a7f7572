// Drawings made to exhaust the renderer: nested block references that would expand to
// billions of lines are shown as the frame of their extents, within a budget of block
// contents per frame; drawings within the budget are painted in full.
#include "render_fixture.h"

#include <cmath>

#include "engine/geometry.h"
#include "engine/shape.h"

namespace dvp::render::test {
namespace {

Entity lineEntity(Point a, Point b) {
    Entity e;
    e.geom = LineGeom{a, b};
    return e;
}

Entity insertOf(BlockId block, Point at) {
    Entity e;
    InsertGeom ins;
    ins.block = block;
    ins.position = at;
    e.geom = ins;
    return e;
}

// `levels` block definitions, each holding `fanOut` references of the next; the last holds
// one line. Returns the outermost block.
BlockId nestedBlocks(Drawing& d, const std::string& prefix, int levels, int fanOut) {
    Block inner;
    inner.name = prefix + std::to_string(levels);
    inner.entities.push_back(lineEntity({0, 0}, {1, 1}));
    BlockId id = d.addBlock(inner);
    for (int level = levels - 1; level >= 1; --level) {
        Block b;
        b.name = prefix + std::to_string(level);
        for (int i = 0; i < fanOut; ++i)
            b.entities.push_back(insertOf(id, {i * 2.0, 0}));
        id = d.addBlock(b);
    }
    return id;
}

class HostileDrawing : public ::testing::Test {
protected:
    void SetUp() override { requireGui(); }
};

TEST_F(HostileDrawing, TenLevelsOfTenReferencesAreDrawnAsTheirFrame) {
    Drawing d;
    const BlockId top = nestedBlocks(d, "L", 10, 10);
    EXPECT_GT(d.blockSize(top), 1'000'000'000u);
    d.add(insertOf(top, {10, 10}));
    // The outer reference's extents, 10 by 10 references 2 units apart: x 10..30 at the
    // first level. Its frame is what shows; the billion lines are not painted.
    const Rendered r = render(d, pixelView(400, 100), crisp());
    EXPECT_EQ(r.stats.framedBlocks, 1u);
    const Box b = d.blockExtents(top);
    EXPECT_FALSE(isBackground(at(r.image, 10 + b.min.x + 3, 10 + b.min.y)));
    EXPECT_FALSE(isBackground(at(r.image, 10 + b.max.x - 3, 10 + b.max.y - 0.5)));

    // Selection and snapping see the same frame instead of expanding the references.
    Primitives prims;
    collectPrimitives(d, *d.entity(d.entityIds().front()), prims);
    EXPECT_EQ(prims.segments.size(), 4u);
}

TEST_F(HostileDrawing, NestingWithinTheBudgetIsPaintedInFull) {
    Drawing d;
    const BlockId top = nestedBlocks(d, "K", 4, 10); // a thousand lines
    EXPECT_EQ(d.blockSize(top), 1000u + 1110u);      // and the references holding them
    d.add(insertOf(top, {0, 0}));
    const Rendered r = render(d, pixelView(400, 100), crisp());
    EXPECT_EQ(r.stats.framedBlocks, 0u);
    Primitives prims;
    collectPrimitives(d, *d.entity(d.entityIds().front()), prims);
    EXPECT_EQ(prims.segments.size(), 1000u);
}

TEST_F(HostileDrawing, TheBudgetIsSharedByTheReferencesOfAFrame) {
    // Each reference shows about 1.1 million entities: the first fits the frame's budget
    // of two million, the others are drawn as frames.
    Drawing d;
    const BlockId top = nestedBlocks(d, "M", 7, 9);
    ASSERT_LT(d.blockSize(top), kBlockPrimitiveBudget);
    ASSERT_GT(2 * d.blockSize(top), kBlockPrimitiveBudget);
    for (int i = 0; i < 3; ++i)
        d.add(insertOf(top, {0, i * 5.0}));
    const Rendered r = render(d, pixelView(100, 100), crisp());
    EXPECT_EQ(r.stats.framedBlocks, 2u);
}

Entity solidHatch(std::vector<Point> ring) {
    HatchGeom h;
    HatchLoop loop;
    for (Point p : ring)
        loop.vertices.push_back({p});
    h.loops.push_back(loop);
    Entity e;
    e.colour = 1;
    e.geom = h;
    return e;
}

TEST_F(HostileDrawing, SolidHatchesOfManyVerticesFillLikeSmallOnes) {
    // A disc of 20 000 vertices and a square of four, both filled red: the large boundary
    // takes the scanline filler, the small one QPainter's own.
    Drawing d;
    std::vector<Point> disc;
    for (int i = 0; i < 20000; ++i) {
        const double a = 2 * kPi * i / 20000;
        disc.push_back({50 + 40.4 * std::cos(a), 50 + 40.4 * std::sin(a)});
    }
    d.add(solidHatch(disc));
    d.add(solidHatch({{110, 10}, {190, 10}, {190, 90}, {110, 90}}));
    const Rendered r = render(d, pixelView(200, 100), crisp());
    const QColor red = r.image.pixelColor(150, 50);
    EXPECT_EQ(red, QColor(Qt::red));
    EXPECT_EQ(at(r.image, 50, 50), red);
    EXPECT_EQ(at(r.image, 50, 85), red);
    EXPECT_EQ(at(r.image, 20, 50), red);
    for (const auto& [x, y] : {std::pair{5.0, 5.0}, {50.0, 95.0}, {95.0, 50.0}, {8.0, 50.0}})
        EXPECT_TRUE(isBackground(at(r.image, x, y))) << x << "," << y;
    // Antialiased, the rim of the disc is partly covered: neither red nor white.
    RenderOptions smooth;
    const Rendered s = render(d, pixelView(200, 100), smooth);
    EXPECT_EQ(at(s.image, 50, 50), red);
    int partial = 0;
    for (int x = 0; x < 100; ++x) {
        const QColor c = s.image.pixelColor(x, 50);
        partial += c != red && !isBackground(c);
    }
    EXPECT_GE(partial, 2);
}

TEST_F(HostileDrawing, AZigzagHatchOf200000VerticesFills) {
    // Every edge crosses the whole height: QPainter took minutes on this boundary.
    Drawing d;
    std::vector<Point> zigzag;
    for (int i = 0; i < 100000; ++i) {
        zigzag.push_back({i * 0.01, 0});
        zigzag.push_back({i * 0.01 + 0.005, 100});
    }
    d.add(solidHatch(zigzag));
    ViewTransform view;
    view.setWindowSize(2000, 400);
    view.setView({500, 50}, 2);
    const Rendered r = render(d, view);
    // The teeth are far narrower than a pixel: what shows is a red band (its exact pattern
    // depends on where the samples fall), and nothing outside it.
    size_t inked = 0, outside = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 2000; ++x)
            if (!isBackground(r.image.pixelColor(x, y)))
                ++(y >= 100 && y < 300 ? inked : outside);
    EXPECT_GT(inked, 2000u * 200 / 5);
    EXPECT_EQ(outside, 0u);
}

} // namespace
} // namespace dvp::render::test
