// Drawing and editing through the view and the command line, as a user does it: clicks with
// object snaps, typed coordinates, undo and redo, trim, window and crossing selection.
#include <QAction>
#include <QToolButton>
#include <QWheelEvent>

#include "engine/commands/command_processor.h"
#include "window_fixture.h"

namespace dvp::app::testing {
namespace {

std::vector<LineGeom> lines(const Cad& cad) {
    std::vector<LineGeom> out;
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* l = e.tryAs<LineGeom>())
            out.push_back(*l);
    });
    return out;
}

TEST_F(WindowTest, LineByTwoClicksSnapsToAnEndpoint) {
    cad().cadAddLine(0, 0, 100, 0);
    win().menuAction("mnuline")->trigger();
    // Three pixels (1.5 units) off the end of the line, then a free point.
    click({101.5, 1.5});
    click({100, 80});
    key(Qt::Key_Return);
    const auto ls = lines(cad());
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[1].a.x, 100);
    EXPECT_EQ(ls[1].a.y, 0);
    EXPECT_NEAR(ls[1].b.x, 100, 0.5);
    EXPECT_NEAR(ls[1].b.y, 80, 0.5);
    EXPECT_TRUE(win().processor().activeCommand().empty());
}

TEST_F(WindowTest, TypedRelativeAndPolarCoordinates) {
    win().menuAction("mnuline")->trigger();
    type("10,20");
    type("@100,0");
    type("@50<90");
    type(""); // Enter ends the line command
    const auto ls = lines(cad());
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[0].a.x, 10);
    EXPECT_EQ(ls[0].a.y, 20);
    EXPECT_EQ(ls[0].b.x, 110);
    EXPECT_EQ(ls[0].b.y, 20);
    EXPECT_NEAR(ls[1].b.x, 110, 1e-9);
    EXPECT_NEAR(ls[1].b.y, 70, 1e-9);
    // What was typed shows in the command line's history.
    EXPECT_TRUE(win().commandLine()->history().contains("@50<90"));
}

TEST_F(WindowTest, UndoAndRedoWithTheKeysAndTheMenu) {
    win().menuAction("mnuline")->trigger();
    type("0,0");
    type("50,0");
    type("50,50");
    type("");
    ASSERT_EQ(cad().cadEntityCount(), 2u);
    // The whole line command is one step.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cad().cadEntityCount(), 0u);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cad().cadEntityCount(), 2u);
    win().menuAction("mnugerial")->trigger();
    EXPECT_EQ(cad().cadEntityCount(), 0u);
    win().menuAction("mnuyinele")->trigger();
    EXPECT_EQ(cad().cadEntityCount(), 2u);
}

TEST_F(WindowTest, TrimCutsTheMiddlePieceBetweenTwoEdges) {
    cad().cadAddLine(0, -50, 0, 50);
    cad().cadAddLine(100, -50, 100, 50);
    const EntityId cut = cad().cadAddLine(-50, 0, 150, 0);
    win().frameButton("SSCommand4")->click();
    key(Qt::Key_Return); // every entity is an edge
    click({50, 0});
    key(Qt::Key_Return);
    std::vector<LineGeom> horizontal;
    for (const LineGeom& l : lines(cad()))
        if (l.a.y == 0 && l.b.y == 0)
            horizontal.push_back(l);
    ASSERT_EQ(horizontal.size(), 2u);
    auto spans = [](const LineGeom& l) {
        return std::pair{std::min(l.a.x, l.b.x), std::max(l.a.x, l.b.x)};
    };
    std::vector<std::pair<double, double>> got = {spans(horizontal[0]), spans(horizontal[1])};
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got[0], (std::pair<double, double>{-50, 0}));
    EXPECT_EQ(got[1], (std::pair<double, double>{100, 150}));
    (void)cut;
}

TEST_F(WindowTest, WindowSelectsWhatIsInsideCrossingWhatItTouches) {
    const EntityId inside = cad().cadAddLine(10, 10, 30, 10);
    const EntityId across = cad().cadAddLine(10, 20, 90, 20);
    struct Case {
        Point from, to;
        std::vector<EntityId> expected;
    };
    const Case cases[] = {
        {{0, 0}, {50, 40}, {inside}},         // left to right: window
        {{50, 40}, {0, 0}, {inside, across}}, // right to left: crossing
    };
    for (const Case& c : cases) {
        cad().cadUnselectAll();
        drag(c.from, c.to);
        std::vector<EntityId> got = cad().selection().items();
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << c.from.x << " → " << c.to.x;
    }
}

TEST_F(WindowTest, MiddleButtonPansAndNeverPlacesAPoint) {
    win().menuAction("mnuline")->trigger();
    type("0,0");
    const Point centre = cad().view().centre();
    QTest::mousePress(&view(), Qt::MiddleButton, {}, pixel({20, 20}));
    QTest::mouseMove(&view(), pixel({40, 20}));
    QTest::mouseRelease(&view(), Qt::MiddleButton, {}, pixel({40, 20}));
    EXPECT_EQ(cad().cadEntityCount(), 0u);
    EXPECT_NE(cad().view().centre().x, centre.x);
    EXPECT_FALSE(win().processor().activeCommand().empty());
}

TEST_F(WindowTest, WheelZoomsAboutTheCursor) {
    const QPoint at = pixel({30, 40});
    const Point before = view().toWorld(at);
    const double scale = cad().view().scale();
    QWheelEvent wheel(QPointF(at), view().mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view(), &wheel);
    EXPECT_NEAR(cad().view().scale(), scale * 1.2, 1e-9);
    const Point after = view().toWorld(at);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
}

} // namespace
} // namespace dvp::app::testing

namespace dvp::app::testing {
namespace {

TEST_F(WindowTest, DenseFramesPaintedInBandsMatchTheWholeFrame) {
    // Enough entities for the banded painting, spread over the view and across band edges.
    for (int i = 0; i < 6000; ++i) {
        const double x = (i * 37) % 400 - 200, y = (i * 53) % 300 - 150;
        cad().cadAddLine(x, y, x + 25, y + 40);
    }
    cad().cadAddCircle(0, 0, 120);
    view().setPaintBands(3);
    view().renderFrameNow(); // the first frame of a drawing is painted whole
    const QImage whole = view().frame().copy();
    view().renderFrameNow(); // the next one in bands
    const QImage banded = view().frame();
    ASSERT_EQ(whole.size(), banded.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differing += whole.pixel(x, y) != banded.pixel(x, y);
    // The same pixels, apart from rounding at the band edges.
    EXPECT_LT(differing, whole.width() * 4) << differing;
    EXPECT_GT(view().framesRendered(), 1);
}

} // namespace
} // namespace dvp::app::testing

namespace dvp::app::testing {
namespace {

// Pixels that differ by more than a few steps of smoothing (edges cut at another place
// round their coverage a little differently).
int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > 6 || std::abs(qGreen(p) - qGreen(q)) > 6 ||
                 std::abs(qBlue(p) - qBlue(q)) > 6;
        }
    return n;
}

TEST_F(WindowTest, AddedAndSelectedEntitiesRepaintOnlyTheirPartOfTheFrame) {
    for (int i = 0; i < 40; ++i)
        cad().cadAddLine(-200 + 10 * i, -150, -150 + 10 * i, 150);
    view().renderFrameNow();
    const int partial = view().partialFrames();

    const EntityId added = cad().cadAddLine(-20, -20, 30, 25);
    view().repaint();
    EXPECT_EQ(view().partialFrames(), partial + 1);
    QImage kept = view().frame().copy();
    view().renderFrameNow();
    EXPECT_EQ(differingPixels(kept, view().frame()), 0);

    cad().cadSelectEntity(added);
    view().repaint();
    EXPECT_EQ(view().partialFrames(), partial + 2);
    kept = view().frame().copy();
    view().renderFrameNow();
    EXPECT_EQ(differingPixels(kept, view().frame()), 0);

    // An erased entity's former area is not known: the whole frame is painted.
    cad().cadEraseEntity(added);
    view().repaint();
    EXPECT_EQ(view().partialFrames(), partial + 2);
}

} // namespace
} // namespace dvp::app::testing
