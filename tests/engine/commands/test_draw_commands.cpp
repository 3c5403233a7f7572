// Drawing commands as lists of user events and the drawing they must leave.
#include <gtest/gtest.h>

#include "../builders.h"
#include "command_bench.h"
#include "engine/commands/command_names.h"
#include "engine/shape.h"

namespace dvp {
namespace {

using namespace dvp::testing;

// The click at (103,2) is about 3.6 units from the end (100,0), yet the new segment must begin
// exactly at (100,0), so the click is pulled onto the existing endpoint rather than taken as
// typed.
TEST(DrawCommands, LineClickedNearAnEndpointSnapsOntoIt) {
    Bench b;
    b.d().add(line({0, 0}, {100, 0}));
    b.play({run(cmd::Line), click(103, 2), click(100, 100), enter()});
    EXPECT_EQ(b.dump(), dumpOf({LineGeom{{0, 0}, {100, 0}}, LineGeom{{100, 0}, {100, 100}}}));
}

TEST(DrawCommands, TypedAbsoluteRelativeAndPolarPoints) {
    Bench b;
    // "@100,0" is relative to the last point (10,10), giving (110,10); "@50<90" then goes 50 units
    // at 90° from there, giving (110,60).
    b.play({run(cmd::Line), type("10,10"), type("@100,0"), type("@50<90"), enter()});
    EXPECT_EQ(b.dump(), dumpOf({LineGeom{{10, 10}, {110, 10}}, LineGeom{{110, 10}, {110, 60}}}));
    EXPECT_EQ(b.proc->activeCommand(), "");
}

TEST(DrawCommands, PolarTrackingPullsANearlyLevelSegmentToZeroDegrees) {
    Bench b;
    b.cad.settings().polarOn = true;
    // Moving to (100,3) is about 1.7° off level, close enough for polar tracking to take over the
    // snap marker.
    b.play({run(cmd::Line), click(0, 0), move(100, 3)});
    EXPECT_EQ(b.proc->snapMarker().kind, SnapKind::Polar);
    b.play({click(100, 3), enter()});
    // The click at (100,3) is stored on the 0° ray as (100,0), not where the mouse was.
    EXPECT_EQ(b.dump(), dumpOf({LineGeom{{0, 0}, {100, 0}}}));
}

TEST(DrawCommands, LineTakeBackRemovesTheLastSegment) {
    Bench b;
    // "G" takes back (10,0)-(10,10), so the next point continues from (10,0) and the dump holds
    // only two segments.
    b.play({run(cmd::Line), type("0,0"), type("10,0"), type("10,10"), type("G"), type("20,20"),
            enter()});
    EXPECT_EQ(b.dump(), dumpOf({LineGeom{{0, 0}, {10, 0}}, LineGeom{{10, 0}, {20, 20}}}));
}

TEST(DrawCommands, PolylineWithATangentArcClosed) {
    Bench b;
    // "Yay" switches the polyline to arcs, "Çizgi" back to straight segments and "Kapat" closes
    // it, which sets the closed flag to true.
    b.play({run(cmd::Polyline), type("0,0"), type("100,0"), type("Yay"), type("100,100"),
            type("Çizgi"), type("0,100"), type("Kapat")});
    // Leaving (100,0) eastwards and ending at (100,100): a half circle, bulge 1.
    EXPECT_EQ(b.dump(),
              dumpOf({PolylineGeom{
                  {{{0, 0}, 0}, {{100, 0}, 1}, {{100, 100}, 0}, {{0, 100}, 0}}, true, 0}}));
}

TEST(DrawCommands, EscapeLeavesAHalfDrawnPolylineOut) {
    Bench b;
    b.d().add(line({0, 0}, {10, 0}));
    // Clearing the history makes the later canUndo check prove that Esc itself leaves no undo step
    // behind.
    b.d().history().clear();
    const auto before = b.dump();
    // Three clicks give two segments; while the polyline is still running, the context menu is its
    // own drawing menu.
    b.play({run(cmd::Polyline), click(0, 50), click(50, 50), click(50, 100)});
    EXPECT_EQ(b.proc->contextMenuKind(), ContextMenuKind::PolylineDrawing);
    b.play(esc());
    EXPECT_EQ(b.dump(), before);
    EXPECT_FALSE(b.d().history().canUndo());
    EXPECT_EQ(b.proc->activeCommand(), "");
    EXPECT_EQ(b.lastLine(), "*İptal*");
}

TEST(DrawCommands, RectanglePolygonAndParallelLines) {
    struct Case {
        const char* name;
        std::vector<Act> acts;
        std::vector<std::string> expected;
    };
    // The rectangle is stored as centre (20,-10), width 40 and height 20. For the polygon, Enter
    // takes a default of four sides, and "D" makes the circle touch the edge middles, so (10,0)
    // gives corners at (±10,±10). For the triangle, radius 2 puts the corners on the circle:
    // (±2·cos 30°, -1), which is about (±1.732,-1), and (0,2). The multiline places two polylines
    // 10 either side of the picked centreline.
    const Case cases[] = {
        {"rectangle",
         {run(cmd::Rectangle), type("0,0"), type("40,-20")},
         dumpOf({RectangleGeom{{20, -10}, 40, 20, 0}})},
        {"square circumscribed about a circle through a clicked edge middle",
         {run(cmd::Polygon), enter(), type("0,0"), type("D"), click(10, 0)},
         dumpOf({PolylineGeom{
             {{{10, 10}, 0}, {{-10, 10}, 0}, {{-10, -10}, 0}, {{10, -10}, 0}}, true, 0}})},
        {"triangle inscribed, typed radius: bottom edge level",
         {run(cmd::Polygon), type("3"), type("0,0"), enter(), type("2")},
         dumpOf({PolylineGeom{
             {{{1.7320508075688772, -1}, 0}, {{0, 2}, 0}, {{-1.7320508075688772, -1}, 0}},
             true,
             0}})},
        {"parallel lines 20 apart",
         {run(cmd::Multiline), type("0,0"), type("100,0"), enter()},
         dumpOf({PolylineGeom{{{{0, 10}, 0}, {{100, 10}, 0}}, false, 0},
                 PolylineGeom{{{{0, -10}, 0}, {{100, -10}, 0}}, false, 0}})},
        {"point", {run(cmd::DrawPoint), type("3,4"), enter()}, dumpOf({PointGeom{{3, 4}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh Bench so no drawing or mode carries over, and SCOPED_TRACE names
        // the case in a failure message.
        Bench b;
        for (const Act& a : c.acts)
            b.play(a);
        EXPECT_EQ(b.dump(), c.expected);
    }
}

TEST(DrawCommands, CirclesAndArcsInEveryWay) {
    struct Case {
        const char* command;
        std::vector<const char*> typed; // "x y" is clicked, anything else typed
        Geometry expected;
    };
    const double pi = kPi;
    // Arcs are stored counterclockwise from start to end angle, so both orders of Arc3P give 0 to
    // π and a -90° sweep from angle 0 becomes 3π/2 to 0. The SCL and CSL lengths are arc lengths:
    // 15.708 is 10·π/2 and 31.416 is 10·π. For the ellipse, "10" is half the other axis over the
    // 20-long axis, a ratio of 0.5; when "20" is longer than the axis (10,0), the major axis turns
    // to (0,20).
    const Case cases[] = {
        {cmd::Circle, {"0,0", "5"}, CircleGeom{{0, 0}, 5}},
        {cmd::Circle, {"0,0", "3 4"}, CircleGeom{{0, 0}, 5}},
        {cmd::Circle, {"0,0", "2,5"}, CircleGeom{{0, 0}, 2.5}}, // a distance: decimal comma
        {cmd::Circle, {"0,0", "Çap", "10"}, CircleGeom{{0, 0}, 5}},
        {cmd::Circle, {"2N", "0,0", "10,0"}, CircleGeom{{5, 0}, 5}},
        {cmd::Circle2P, {"0,0", "10,0"}, CircleGeom{{5, 0}, 5}},
        {cmd::Circle3P, {"0,10", "10,0", "-10,0"}, CircleGeom{{0, 0}, 10}},
        {cmd::Arc3P, {"10,0", "0,10", "-10,0"}, ArcGeom{{0, 0}, 10, 0, pi}},
        {cmd::Arc3P, {"-10,0", "0,10", "10,0"}, ArcGeom{{0, 0}, 10, 0, pi}},
        {cmd::ArcSCE, {"10,0", "0,0", "0,-10"}, ArcGeom{{0, 0}, 10, 0, 3 * pi / 2}},
        {cmd::ArcSCA, {"10,0", "0,0", "90"}, ArcGeom{{0, 0}, 10, 0, pi / 2}},
        {cmd::ArcSCA, {"10,0", "0,0", "-90"}, ArcGeom{{0, 0}, 10, 3 * pi / 2, 0}},
        {cmd::ArcSCL, {"10,0", "0,0", "15.707963267949"}, ArcGeom{{0, 0}, 10, 0, pi / 2}},
        {cmd::ArcSEA, {"10,0", "0,10", "90"}, ArcGeom{{0, 0}, 10, 0, pi / 2}},
        {cmd::ArcCSE, {"0,0", "0,10", "-10,0"}, ArcGeom{{0, 0}, 10, pi / 2, pi}},
        {cmd::ArcCSA, {"0,0", "0,10", "180"}, ArcGeom{{0, 0}, 10, pi / 2, 3 * pi / 2}},
        {cmd::ArcCSL, {"0,0", "10,0", "31.4159265358979"}, ArcGeom{{0, 0}, 10, 0, pi}},
        {cmd::Ellipse, {"0,0", "20,0", "10"}, EllipseGeom{{0, 0}, {20, 0}, 0.5, 0, 2 * pi}},
        {cmd::Ellipse, {"0,0", "10,0", "20"}, EllipseGeom{{0, 0}, {0, 20}, 0.5, 0, 2 * pi}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.typed.front());
        Bench b;
        b.play(run(c.command));
        // An entry holding a blank is split into x and y and clicked; any other entry, such as
        // "2,5", goes through type() as text.
        for (std::string t : c.typed) {
            if (const size_t blank = t.find(' '); blank != std::string::npos)
                b.play(click(std::stod(t.substr(0, blank)), std::stod(t.substr(blank + 1))));
            else
                b.play(type(t));
        }
        EXPECT_EQ(b.dump(), dumpOf({c.expected}));
        // Every case's last input finishes its command, so none is left running.
        EXPECT_EQ(b.proc->activeCommand(), "");
    }
}

TEST(DrawCommands, ThreePointsOnALineMakeNoCircle) {
    Bench b;
    // The three points are collinear, so no circle fits through them.
    b.play({run(cmd::Circle3P), type("0,0"), type("5,0"), type("10,0")});
    EXPECT_TRUE(b.dump().empty());
    EXPECT_EQ(b.lastLine(), "Geçersiz değer.");
    EXPECT_EQ(b.proc->activeCommand(), cmd::Circle3P); // the third point is asked again
}

TEST(DrawCommands, SplinePassesThroughTheClickedPoints) {
    Bench b;
    const std::vector<Point> fit{{0, 0}, {10, 10}, {20, 0}, {35, 10}, {40, -5}};
    b.play(run(cmd::Spline));
    for (Point p : fit)
        b.play(click(p.x, p.y));
    b.play(enter());
    ASSERT_EQ(b.d().entityCount(), 1u);
    const auto& s = b.d().entity(b.d().firstEntity())->as<SplineGeom>();
    EXPECT_EQ(s.degree, 3);
    // A degree-3 B-spline has knots equal to control points plus degree plus one, which is the +4.
    EXPECT_EQ(s.knots.size(), s.controlPoints.size() + 4);
    // Sampling 400 points along the curve, each fit point must lie within 0.05 of one of them.
    const std::vector<Point> along = splinePoints(s, 400);
    for (Point p : fit) {
        // Starts above any real distance, so the first sample always becomes the nearest.
        double nearest = 1e300;
        for (Point q : along)
            nearest = std::min(nearest, distance(p, q));
        EXPECT_LT(nearest, 0.05) << p.x << "," << p.y;
    }
}

TEST(DrawCommands, TextAsksItsContentThroughTheDialog) {
    Bench b;
    // The queued answer is what the text dialog returns when the command asks for the content.
    b.ui.queueInput("Salon");
    b.play({run(cmd::Text), click(10, 10), type("5"), type("90")});
    ASSERT_EQ(b.d().entityCount(), 1u);
    const auto& t = b.d().entity(b.d().firstEntity())->as<TextGeom>();
    EXPECT_EQ(t.text, "Salon");
    EXPECT_EQ(t.position, (Point{10, 10}));
    EXPECT_EQ(t.height, 5);
    // The rotation was typed as 90 degrees and is stored in radians.
    EXPECT_NEAR(t.rotation, kPi / 2, 1e-12);
    EXPECT_EQ(b.d().textStyle(t.style)->name, "Standard");
    ASSERT_FALSE(b.ui.transcript().empty());
    EXPECT_EQ(b.ui.transcript().back().text, "Yazıyı Girin:");
    // A cancelled dialog leaves nothing behind.
    b.play({run(cmd::Text), click(50, 50), enter(), enter()});
    EXPECT_EQ(b.d().entityCount(), 1u);
    EXPECT_EQ(b.proc->activeCommand(), "");
}

TEST(DrawCommands, HatchOfAPickedBoundaryAndOfADrawnOne) {
    Bench b;
    const std::vector<Vertex> square{{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{0, 10}, 0}};
    b.d().add(polyline(square, true));
    // Enter takes the default pattern, which yields a solid hatch; the click at (5,0) lies on the
    // square's bottom edge and picks it as the boundary.
    b.play({run(cmd::Hatch), enter(), click(5, 0), enter()});
    b.play(
        {run(cmd::Hatch), type("ansi31"), type("Çiz"), type("20,0"), type("30,0"), type("30,10")});
    EXPECT_EQ(b.proc->contextMenuKind(), ContextMenuKind::BoundaryDrawing);
    b.play(type("K"));
    ASSERT_EQ(b.d().entityCount(), 3u);
    // Entities come back in the order they were added: the square, then the two hatches.
    const EntityId first = b.d().nextEntity(b.d().firstEntity());
    const auto& solid = b.d().entity(first)->as<HatchGeom>();
    EXPECT_TRUE(solid.solid);
    ASSERT_EQ(solid.loops.size(), 1u);
    EXPECT_EQ(solid.loops[0].vertices, square);
    const auto& drawn = b.d().entity(b.d().nextEntity(first))->as<HatchGeom>();
    EXPECT_EQ(drawn.pattern, "ANSI31");
    EXPECT_FALSE(drawn.solid);
    EXPECT_EQ(drawn.loops[0].vertices.size(), 3u);
}

TEST(DrawCommands, DimensionsCarryTheirOwnBlock) {
    Bench b;
    b.d().add(circle({200, 0}, 7.5));
    // The linear dimension measures (0,0)-(100,0), with its line placed through (50,30); the
    // aligned one measures (0,0)-(30,40), which is 50 long.
    b.play({run(cmd::DimLinear), type("0,0"), type("100,0"), type("50,30")});
    b.play({run(cmd::DimAligned), type("0,0"), type("30,40"), type("0,60")});
    // The click at (207.5,0) lies on the circle of radius 7.5, so the text reads Ø15.
    b.play({run(cmd::DimDiameter), click(207.5, 0), type("230,0")});
    ASSERT_EQ(b.d().entityCount(), 4u);
    std::vector<std::string> texts;
    b.d().forEachEntity([&](const Entity& e) {
        const auto* dim = e.tryAs<DimensionGeom>();
        if (!dim)
            return;
        const Block* blk = b.d().block(b.d().blockByName(dim->blockName));
        ASSERT_NE(blk, nullptr);
        // Bit 1 of the block flags marks the block as anonymous.
        EXPECT_EQ(blk->flags & 1, 1); // anonymous
        for (const Entity& piece : blk->entities)
            if (const auto* t = piece.tryAs<TextGeom>())
                texts.push_back(t->text);
        // It draws through its block.
        Primitives prims;
        collectPrimitives(b.d(), e, prims);
        EXPECT_GE(prims.segments.size(), 3u);
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"100", "50", "Ø15"}));
    // The circle was added first, so the linear dimension is the second entity.
    const auto& linear = b.d().entity(b.d().nextEntity(b.d().firstEntity()))->as<DimensionGeom>();
    EXPECT_EQ(linear.blockName, "*D1");
    EXPECT_EQ(linear.defPoint2, (Point{0, 0}));
    EXPECT_EQ(linear.defPoint3, (Point{100, 0}));
    // defPoint lies on the dimension line: the second measured x of 100 at the placed height of
    // 30.
    EXPECT_EQ(linear.defPoint, (Point{100, 30}));
}

} // namespace
} // namespace dvp
