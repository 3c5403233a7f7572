// Culling and level of detail: a frame costs what is visible, counted by the renderer's
// statistics (never by time).
#include "render_fixture.h"

namespace dvp::render::test {
namespace {

// 100 000 short lines on a 400 × 250 grid of 10-unit cells, in creation order row by row.
class Culling : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        requireGui();
        drawing = new Drawing;
        Drawing::BulkLoad bulk(*drawing);
        for (int row = 0; row < 250; ++row)
            for (int col = 0; col < 400; ++col)
                drawing->add(lineEntity({col * 10.0 + 1, row * 10.0 + 1},
                                        {col * 10.0 + 6, row * 10.0 + 4}, 1 + (col + row) % 7));
    }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    static Drawing* drawing;
};
Drawing* Culling::drawing = nullptr;

TEST_F(Culling, ZoomedIntoACornerPaintsOnlyTheVisibleEntities) {
    ASSERT_EQ(drawing->entityCount(), 100000u);
    // The lower-left corner, 200 × 120 units at 4 pixels per unit.
    const ViewTransform view = pixelView(800, 480, 4);
    const auto r = render(*drawing, view);
    // What the index returned is exactly what a scan finds in the asked box...
    size_t expected = 0;
    drawing->forEachEntity([&](const Entity& e) {
        expected += r.stats.queryBox.intersects(drawing->extentsOf(e.handle));
    });
    EXPECT_EQ(r.stats.queried, expected);
    // ...which is the visible 20 × 12 cells and a margin, nowhere near the whole drawing.
    EXPECT_GE(r.stats.queried, 20u * 12u);
    EXPECT_LE(r.stats.queried, 21u * 13u);
    EXPECT_EQ(r.stats.painted, r.stats.queried);
    EXPECT_EQ(r.stats.dots, 0u);
    EXPECT_GT(inkCount(r.image), 0);
}

TEST_F(Culling, EntitiesSmallerThanAPixelBecomeDots) {
    // The whole drawing in 400 × 250 pixels: every 5-unit line is half a pixel long.
    ViewTransform view;
    view.setWindowSize(400, 250);
    view.zoomToBox(drawing->extents(), 0);
    const auto r = render(*drawing, view);
    EXPECT_EQ(r.stats.queried, 100000u);
    EXPECT_EQ(r.stats.dots, 100000u);
    EXPECT_EQ(r.stats.painted, 0u);
    // One dot per cell at most: about one pixel in two carries ink.
    EXPECT_GT(inkCount(r.image), 400 * 250 / 4);
    // Without level of detail every entity is painted in full.
    RenderOptions full;
    full.levelOfDetail = false;
    const auto f = render(*drawing, view, full);
    EXPECT_EQ(f.stats.painted, 100000u);
    EXPECT_EQ(f.stats.dots, 0u);
}

TEST_F(Culling, TinyTextsBecomeLines) {
    Drawing d;
    for (int i = 0; i < 50; ++i) {
        Entity e;
        e.colour = 7;
        TextGeom t;
        t.position = {i * 40.0, 0};
        t.height = 10;
        t.text = "Priz Hattı";
        e.geom = t;
        d.add(e);
    }
    // 10 units at 0.15 px per unit: 1.5 pixels high, too small to read.
    ViewTransform view;
    view.setWindowSize(400, 100);
    view.setView({1000, 5}, 0.15);
    const auto r = render(d, view);
    EXPECT_EQ(r.stats.textLines, 50u);
    view.setView({1000, 5}, 1);
    const auto big = render(d, view);
    EXPECT_EQ(big.stats.textLines, 0u);
}

} // namespace
} // namespace dvp::render::test
