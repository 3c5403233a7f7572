// The route copy: a guide line drawn from a new socket to an existing circuit becomes a new
// circuit line along it into the next slot of the board; and the polyline offset it uses.
#include <gtest/gtest.h>

#include "engine/scripted_interaction.h"
#include "model/offset.h"
#include "topology/board_slots.h"
#include "topology/fixture_builder.h"
#include "topology/route_copy.h"

namespace dvp {
namespace {

using fixture::Installation;

// Reads the polyline's vertices through the engine and rounds each coordinate to three decimals,
// so that the exact vector comparisons below hold despite floating-point noise from offsets; for
// example 17.4999999 reads back as 17.5.
std::vector<Point> pointsOf(Cad& cad, EntityId line) {
    std::vector<Point> pts;
    for (int i = 0; i < cad.cadVertexCount(line); ++i) {
        const Point p = cad.cadGetVertex(line, i);
        pts.push_back({std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000});
    }
    return pts;
}

// Socket S2 in slot 1 through a bend, socket S1 chained to it; a new socket S3 with a guide
// drawn to just below the line S1–S2.
struct RouteFixture {
    Installation f;
    EntityId board, chain, toBoard, s3, guide;
    RouteFixture() {
        // An unrotated board of scale 1 at the origin puts slot 1 at 22.5 along the axis and 12
        // off it, that is (22.5, 12), and slot 2 five units further in, at (17.5, 12).
        board = f.board({0, 0}, "AT");
        const EntityId s1 = f.socket({-100, 100}), s2 = f.socket({-20, 100});
        chain = f.line({f.at(s1), f.at(s2)});
        // Drawn as the pen draws: S2 is vertex 0, then the bend above the slot, then slot 1 last,
        // so a walk from the chain reaches the board.
        toBoard = f.line({f.at(s2), {22.5, 100}, f.slotPoint(board, 1)});
        s3 = f.socket({-80, 140}, "250W");
        f.cad().cadSetCurrentLayerByName("elkDuvar");
        // The guide lies on the wall layer and ends 1.5 units below the chain line at y 100; that
        // end is the pick point passed to yolbul.
        guide = f.cad().cadAddLine(-80, 140, -60, 98.5);
    }
};

TEST(RouteCopy, DrawsTheCopyIntoTheNextSlot) {
    RouteFixture r;
    Cad& cad = r.f.cad();
    ScriptedInteraction ui;
    TraceState state;
    // Taken before the call so the test can check that erasing the guide and adding the copy
    // together make one undo step.
    const size_t steps = cad.drawing().history().size();
    const EntityId line = yolbul(cad, state, r.chain, r.guide, {-60, 98.5}, 5, ui);
    ASSERT_TRUE(line);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(state.foundBoard, r.board);
    // The copy runs 5 units inside the original route. The bend (22.5, 100) becomes (17.5, 95),
    // and its last leg drops onto slot 2 at (17.5, 12) instead of slot 1.
    EXPECT_EQ(pointsOf(cad, line), (std::vector<Point>{{-80, 140}, {17.5, 95}, {17.5, 12}}));
    EXPECT_EQ(cad.cadLayerName(cad.cadEntityLayerId(line)), "elkprizhat");
    EXPECT_FALSE(cad.drawing().contains(r.guide));
    EXPECT_EQ(cad.drawing().history().size(), steps + 1);

    // A fresh count of the board must now find both circuits, with the copy as the line in the
    // newest slot.
    const TraceView view(cad.drawing(), TraceScope::Installation);
    const BoardCircuits bc = boardCircuits(view, r.board);
    EXPECT_EQ(bc.slots, (std::vector<int>{1, 2}));
    EXPECT_EQ(bc.boardLines.back(), line);
}

TEST(RouteCopy, GuideInSeveralSegmentsIsFollowedBack) {
    RouteFixture r;
    Cad& cad = r.f.cad();
    cad.cadEraseEntity(r.guide);
    const EntityId s4 = r.f.socket({-140, 160});
    cad.cadSetCurrentLayerByName("elkDuvar");
    // The three wall segments run from S4 to (-80,160), then to (-80,140), then to the chain. Only
    // the last one is handed to yolbul.
    cad.cadAddLine(-140, 160, -80, 160);
    cad.cadAddLine(-80, 160, -80, 140);
    const EntityId last = cad.cadAddLine(-80, 140, -60, 98.5);
    ScriptedInteraction ui;
    TraceState state;
    const EntityId line = yolbul(cad, state, r.chain, last, {-60, 98.5}, 5, ui);
    ASSERT_TRUE(line);
    EXPECT_EQ(pointsOf(cad, line).front(), r.f.at(s4));
    // S4, the two guide joints, the offset bend and slot 2 make five vertices.
    EXPECT_EQ(pointsOf(cad, line).size(), 5u);
}

TEST(RouteCopy, Refusals) {
    { // the picked circuit leads nowhere
        Installation f;
        const EntityId loose = f.line({{0, 0}, {100, 0}});
        f.cad().cadSetCurrentLayerByName("elkDuvar");
        // Neither end of this line touches a board, so the walk from it finds no slot to copy
        // into.
        const EntityId guide = f.cad().cadAddLine(50, 40, 50, -1.5);
        ScriptedInteraction ui;
        TraceState state;
        EXPECT_FALSE(yolbul(f.cad(), state, loose, guide, {50, -1.5}, 5, ui));
        EXPECT_EQ(ui.messages(), (std::vector<std::string>{kRouteBrokenMessage}));
    }
    { // the picked line runs from the board outwards
        Installation f;
        const EntityId at = f.board({0, 0}, "AT");
        // Vertex 0 sits in the slot here, the opposite of the pen's direction, and yolbul reports
        // that instead of copying.
        const EntityId reversed = f.line({f.slotPoint(at, 1), {22.5, 100}, {-100, 100}});
        f.cad().cadSetCurrentLayerByName("elkDuvar");
        const EntityId guide = f.cad().cadAddLine(-80, 140, -60, 98.5);
        ScriptedInteraction ui;
        TraceState state;
        EXPECT_FALSE(yolbul(f.cad(), state, reversed, guide, {-60, 98.5}, 5, ui));
        EXPECT_EQ(ui.messages(), (std::vector<std::string>{kRouteReversedMessage}));
    }
    { // the guide does not reach the line: nothing, silently
        RouteFixture r;
        ScriptedInteraction ui;
        TraceState state;
        // The pick point is 20 units below the chain, too far for the guide to count as reaching
        // it.
        EXPECT_FALSE(yolbul(r.f.cad(), state, r.chain, r.guide, {-60, 80}, 5, ui));
        EXPECT_TRUE(ui.messages().empty());
    }
}

TEST(Offset, ParallelCopyOnTheSideOfThePoint) {
    Installation f;
    f.cad().cadSetCurrentLayerByName("elkprizhat");
    const EntityId l = f.line({{0, 0}, {100, 0}, {100, 50}});
    // The point (50, 10) lies above the first segment, so the copy is inside the corner. Both
    // segments move 5 units in, and the corner lands at (95, 5).
    const EntityId inside = offsetPolyline(f.cad(), l, {50, 10}, 5);
    EXPECT_EQ(pointsOf(f.cad(), inside), (std::vector<Point>{{0, 5}, {95, 5}, {95, 50}}));
    const EntityId outside = offsetPolyline(f.cad(), l, {50, -10}, 5);
    // On the other side the corner moves out to (105, 5), while the free ends keep their x and y
    // along their segments.
    EXPECT_EQ(pointsOf(f.cad(), outside), (std::vector<Point>{{0, -5}, {105, -5}, {105, 50}}));
    const EntityId single = f.line({{0, 200}, {100, 200}});
    // A single segment just shifts: the point below y 200 gives y 197.5 for an offset of 2.5.
    EXPECT_EQ(pointsOf(f.cad(), offsetPolyline(f.cad(), single, {10, 190}, 2.5)),
              (std::vector<Point>{{0, 197.5}, {100, 197.5}}));
}

} // namespace
} // namespace dvp
