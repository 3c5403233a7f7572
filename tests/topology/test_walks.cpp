// The walks along installation lines on small fixture drawings: board-ward and light walks,
// the feeding line of a board, riser lengths, downstream socket power, and the small line
// queries.
#include <gtest/gtest.h>

#include "engine/scripted_interaction.h"
#include "topology/board_walk.h"
#include "topology/downstream_power.h"
#include "topology/feeding_line.h"
#include "topology/fixture_builder.h"
#include "topology/line_queries.h"
#include "topology/multi_line.h"
#include "topology/trace_state.h"

namespace dvp {
namespace {

using fixture::Installation;

// Turns an entity id into the decimal text that the path strings use, so an expected path such as
// start-box-toBoard can be built from the ids.
std::string handle(EntityId e) {
    return std::to_string(e.value);
}

// A socket circuit: socket → junction box, the box's line to slot 1, two more consumers
// at the box.
struct JunctionCircuit {
    // The fixture drawing owns the Cad, and every id below names an entity in it.
    Installation f;
    EntityId board, box, start, toBoard, side1, side2;
    // Only toBoard reaches the board. side2 bends at (60, 80), so its box end is vertex 2, and the
    // downstream power test starts its walk there.
    JunctionCircuit() {
        board = f.board({0, 0}, "AT");
        box = f.junctionBox({22.5, 80});
        const EntityId s = f.socket({22.5, 140}, "300W");
        start = f.line({f.at(s), f.onFeed(box, f.at(s))});
        toBoard = f.lineToSlot(f.onFeed(box, {22.5, 0}), board, 1);
        const EntityId a = f.socket({-40, 80}, "500W"), b = f.socket({90, 80}, "700W");
        side1 = f.line({f.at(a), f.onFeed(box, f.at(a))});
        side2 = f.line({f.at(b), {60, 80}, f.onFeed(box, f.at(b))});
    }
};

TEST(BoardWardWalk, OpensOneJunctionAndABranchPerLineAtTheBox) {
    JunctionCircuit c;
    Cad& cad = c.f.cad();
    TraceState s;
    cad.cadSelectEntity(c.board);
    // The walk starts at vertex 0 of start, which is the socket end. The board is selected
    // beforehand, and the test expects the selection to be empty afterwards.
    ucundangit(cad, s, c.start, cad.cadGetVertex(c.start, 0), 0, true, handle(c.start));

    EXPECT_EQ(s.foundBoard, c.board);
    EXPECT_EQ(s.pathText, handle(c.start) + "-" + handle(c.box) + "-" + handle(c.toBoard));
    EXPECT_EQ(s.junctionCount, 1);
    // ASSERT stops the test here, so the loop never reads the 1-based branch arrays past the
    // count. Branch b is expected to carry tag b on its own line.
    ASSERT_EQ(s.branchCount, 4);
    const EntityId lines[] = {c.start, c.toBoard, c.side1, c.side2};
    for (int b = 1; b <= 4; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(s.branchFlags[b], -1);
        EXPECT_DOUBLE_EQ(s.branchLengths[b], cad.cadPolylineLength(lines[b - 1]));
        EXPECT_EQ(cad.cadEntityTag(lines[b - 1]), b);
    }
    EXPECT_TRUE(cad.selection().empty());
}

TEST(LightWalk, FindsTheBoardAndThePath) {
    JunctionCircuit c;
    TraceState s;
    yolbuluc(c.f.cad(), s, c.start, c.f.cad().cadGetVertex(c.start, 0), handle(c.start));
    EXPECT_EQ(s.foundBoard, c.board);
    // parsePath fills pathList from the pathText that the light walk wrote, so the same three
    // handles come back as numbers.
    parsePath(s);
    EXPECT_EQ(s.pathList, (std::vector<uint32_t>{c.start.value, c.box.value, c.toBoard.value}));
    EXPECT_EQ(s.branchCount, 0); // the light walk keeps no branches
}

TEST(BoardWardWalk, ConnectsWithinHalfAUnitOfTheFarEnd) {
    // The far end of a is (10, 0). b passes gap away from it, either as a horizontal line at y =
    // gap or as a vertical line at x = 10 + gap. 0.4 must connect and 0.6 must not, on either
    // axis.
    for (auto [gap, connected] : {std::pair{0.4, true}, {0.6, false}}) {
        for (bool alongY : {false, true}) {
            SCOPED_TRACE(testing::Message() << gap << (alongY ? " y" : " x"));
            Installation f;
            const EntityId a = f.line({{0, 0}, {10, 0}});
            const EntityId b =
                alongY ? f.line({{5, gap}, {15, gap}}) : f.line({{10 + gap, -5}, {10 + gap, 5}});
            TraceState s;
            ucundangit(f.cad(), s, a, {0, 0}, 0, true, handle(a));
            // A nonzero tag on b means the walk opened a branch on it.
            EXPECT_EQ(f.cad().cadEntityTag(b) != 0, connected);
        }
    }
}

// a, b and the third line close a triangle back to (0, 0). The walk is expected to tag only b, as
// branch 1, and to report no board and no path.
TEST(BoardWardWalk, RingsAndTiesEnd) {
    Installation f;
    const EntityId a = f.line({{0, 0}, {10, 0}}), b = f.line({{10, 0}, {10, 10}});
    f.line({{10, 10}, {0, 0}});
    TraceState s;
    ucundangit(f.cad(), s, a, {0, 0}, 0, true, handle(a));
    EXPECT_EQ(s.branchCount, 1);
    EXPECT_EQ(f.cad().cadEntityTag(b), 1);
    EXPECT_FALSE(s.foundBoard);
    EXPECT_TRUE(s.pathText.empty());
    // (5, 3) lies sqrt(34) from both (0, 0) and (10, 0), so neither end is the far one.
    EXPECT_FALSE(farEnd({0, 0}, {10, 0}, {5, 3})); // both ends equally far: no way on
}

TEST(PathText, ParsesUpToTheFirstEmptyPiece) {
    // Empty text gives no handles. "12--7" stops at the empty piece, so 7 is dropped. A piece that
    // is not a number, such as "x", becomes 0 and does not end the list.
    const std::pair<const char*, std::vector<uint32_t>> cases[] = {
        {"12-40-7", {12, 40, 7}}, {"5", {5}}, {"", {}}, {"12--7", {12}}, {"3-x-4", {3, 0, 4}}};
    for (const auto& [text, handles] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parsePathText(text), handles);
    }
    EXPECT_EQ(formatPathText({12, 40, 7}), "12-40-7");
}

// The line feeding a board, walked up to the feed or board at its far end.
TEST(FeedingLine, FindsTheFeedAtTheFarEnd) {
    Installation f;
    const EntityId nt = f.board({0, 0}, "NT1");
    // The second line stops at y -99.6, 2.8 units short of the feed's insertion point, and the
    // feed is still expected to be found.
    const EntityId feed = f.feed({0, -102.4}, fixture::kSend, "T:NT1=NT1");
    f.line({{0, 0}, {0, -50}}, "elkkolonhat1F");
    f.line({{0, -50}, {0, -99.6}}, "elkkolonhat1F");
    ScriptedInteraction ui;
    const FeedingLine r = panocikisinibul(f.cad(), nt, ui);
    EXPECT_EQ(r.label, "T:NT1=NT1");
    EXPECT_EQ(r.element, feed);
    EXPECT_EQ(r.length, 100); // 50 + 49.6, rounded at each addition
    EXPECT_TRUE(ui.messages().empty());
}

TEST(FeedingLine, Messages) {
    struct Case {
        const char* name;
        int lines;
        bool junctionBoxAtEnd;
        std::string message;
    };
    const Case cases[] = {
        {"no line", 0, false, std::string("NT1") + kNoLineFeedsBoardTail},
        {"two lines", 2, false, std::string("NT1") + kBoardLineFeedsBoardTail},
        {"junction box", 1, true, kJunctionBoxFeedsBoardMessage},
    };
    // Each case must return kErrorLabel and show exactly one message through the scripted
    // interaction.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation f;
        const EntityId nt = f.board({0, 0}, "NT1");
        for (int i = 0; i < c.lines; ++i)
            f.line({{0, 0}, {i * 10.0, -97.6}}, "elkprizhat");
        if (c.junctionBoxAtEnd)
            f.junctionBox({0, -100});
        ScriptedInteraction ui;
        EXPECT_EQ(panocikisinibul(f.cad(), nt, ui).label, kErrorLabel);
        EXPECT_EQ(ui.messages(), (std::vector<std::string>{c.message}));
    }
}

// The riser from the feed whose "T:" label names a board to that board.
TEST(RiserLength, MeasuresFromTheNamingFeedToTheBoard) {
    Installation f;
    const EntityId nt = f.board({200, 0}, "NT1", 0, 1, "0.7");
    // The board's tag 4200 is expected back as the power text "4200".
    f.cad().cadSetEntityTag(nt, 4200);
    f.feed({0, 0}, fixture::kSend, "T:NT1,NT2=NT1");
    // The riser starts 2.4 from the feed. Its segments measure 97.6, 60.3, 100 and 60.3, which sum
    // to 318.2 and round to 318.
    f.line({{2.4, 0}, {100, 0}, {100, -60.3}, {200, -60.3}, {200, 0}}, "elkkolonhat3F");
    const double expected = std::round(97.6 + 60.3 + 100 + 60.3);
    // Both names listed after "T:" lead to board NT1, the name after "=". "nt2" still matches NT2
    // although its case differs.
    for (const char* name : {"NT1", "nt2"}) {
        SCOPED_TRACE(name);
        const RiserLength r = kolonhattibeslemeboyu(f.cad(), name);
        EXPECT_EQ(r.length, expected);
        EXPECT_EQ(r.boardLabel, "NT1");
        EXPECT_EQ(r.boardPower, "4200");
        EXPECT_EQ(r.boardDemand, "0.7");
    }
    EXPECT_EQ(kolonhattibeslemeboyu(f.cad(), "NT").length, 0); // a name's beginning is not enough

    f.line({{200, 0}, {260, 0}}, "elkkolonhat3F"); // the riser branches at the board
    // With a second line leaving the board, the test expects -5 instead of a length.
    EXPECT_EQ(kolonhattibeslemeboyu(f.cad(), "NT1").length, -5);
}

TEST(DownstreamPower, SumsSocketsAwayFromTheBoard) {
    JunctionCircuit c;
    TraceState s;
    // toBoard is placed in the path, so the walk from the box leaves it out and adds the three
    // sockets: 300 + 500 + 700 = 1500.
    s.pathList = {c.toBoard.value};
    buatgucu(c.f.cad(), s, c.box, {}, 2);
    EXPECT_EQ(s.powerAt(2), 300 + 500 + 700);
    // Starting at side2's box end, only the 700 W socket lies beyond.
    ucgucu(c.f.cad(), s, c.side2, c.f.cad().cadGetVertex(c.side2, 2), 3);
    EXPECT_EQ(s.powerAt(3), 700);
}

TEST(LineQueries, SectionLabelAndCrossedSegment) {
    Installation f;
    const TraceView view(f.drawing(), TraceScope::WholeDrawing);
    const EntityId lum = f.luminaire({0, 0}, "J-60W");
    const EntityId fromLum = f.line({f.at(lum), {50, 0}});
    const EntityId nt = f.board({0, 200}, "NT1");
    const EntityId fromBoard = f.line({f.at(nt), {100, 200}});
    const EntityId sw = f.cad().cadInsertBlock(fixture::kSwitch, 300, 0);
    const EntityId toSwitch = f.line({{200, 0}, {300, 0}});
    const EntityId bare = f.line({{0, 400}, {10, 400}});
    // A line from a luminaire is expected to give 3x1.5, a line from a board 3x6, and a line
    // ending at the switch inserted at (300, 0) 3x1.5. A line touching none of these gives empty
    // text.
    EXPECT_EQ(coklucigiucunabak(view, fromLum), "3x1.5");
    EXPECT_EQ(coklucigiucunabak(view, fromBoard), "3x6");
    EXPECT_EQ(coklucigiucunabak(view, toSwitch), "3x1.5");
    EXPECT_EQ(coklucigiucunabak(view, bare), "");
    EXPECT_TRUE(sw);

    const EntityId pl = f.line({{0, 600}, {10, 600}, {10, 610}});
    // pl's segment 1 runs along y = 600 and segment 2 along x = 10. The stroke (12,605)–(8,605)
    // crosses x = 10, which gives 2. The stroke (5,599)–(5,601) crosses y = 600, which gives 1.
    // The third stroke touches neither segment.
    EXPECT_EQ(hangiparca(view, pl, {12, 605}, {8, 605}), 2);
    EXPECT_EQ(hangiparca(view, pl, {5, 599}, {5, 601}), 1);
    EXPECT_EQ(hangiparca(view, pl, {20, 620}, {30, 630}), std::nullopt);
}

TEST(MultiLine, BranchesAndOrder) {
    Installation f;
    const Point base{0, 0};
    const EntityId sym = f.multiLine(base, kPi / 2); // exit line 3 units towards −x
    const EntityId bundle = f.line({base, {40, 0}});
    std::vector<EntityId> branches;
    // The branches end at x = -3, where the symbol's exit line ends. Their expected order is the
    // order in which they were created (y 5, -5, 0), not their vertical order.
    for (double y : {5.0, -5.0, 0.0})
        branches.push_back(f.line({{-60, y}, {-3, y}}));
    const TraceView view(f.drawing(), TraceScope::Installation);
    EXPECT_EQ(cokluhatdallari(view, bundle), branches);
    for (size_t i = 0; i < branches.size(); ++i)
        EXPECT_EQ(cokluhatsirasi(view, branches[i]), static_cast<int>(i) + 1);
    // The bundle itself has rank 0, and the branches have ranks from 1.
    EXPECT_EQ(cokluhatsirasi(view, bundle), 0);

    f.drawing().modifyLayer(f.drawing().layerByName("elksembol"),
                            [](Layer& l) { l.locked = true; });
    // A view taken after the layer is locked is expected to find no branches.
    const TraceView locked(f.drawing(), TraceScope::Installation);
    EXPECT_TRUE(cokluhatdallari(locked, bundle).empty());
    EXPECT_TRUE(sym);
}

} // namespace
} // namespace dvp
