// The tools of circuit numbers, sections, feeds and board entries, driven as the main window
// drives them: engine events in, drawing changes and messages out.
#include <gtest/gtest.h>

#include "engine/headless_view.h"
#include "engine/scripted_interaction.h"
#include "model/feed_label.h"
#include "topology/board_entries.h"
#include "topology/board_slots.h"
#include "topology/feed_tools.h"
#include "topology/fixture_builder.h"
#include "topology/number_tool.h"
#include "topology/section_tool.h"

namespace dvp {
namespace {

using fixture::Installation;

// Collects pointers to the entities of one kind in visiting order; the tests collect again after
// each change instead of reusing an earlier vector.
std::vector<const Entity*> entitiesOf(Drawing& d, EntityKind kind) {
    std::vector<const Entity*> out;
    d.forEachEntity([&](const Entity& e) {
        if (e.kind() == kind)
            out.push_back(&e);
    });
    return out;
}

// Lines in slots 1 to `count` of a board, each from a socket.
std::vector<EntityId> fillSlots(Installation& f, EntityId board, int count) {
    std::vector<EntityId> lines;
    for (int k = 1; k <= count; ++k) {
        // The socket stands 60 units outside slot k, so each line runs socket, approach point 20
        // out, slot point, and the stubs never cross one another.
        const EntityId s = f.socket(f.slotApproach(board, k, 60));
        lines.push_back(f.lineToSlot(f.at(s), board, k));
    }
    return lines;
}

struct NumberToolFixture : testing::Test {
    Installation f;
    ScriptedInteraction ui;
    CircuitNumberTool tool{f.cad(), ui};
    HeadlessView view{f.cad()};
    EntityId board;
    std::vector<EntityId> lines;

    void SetUp() override {
        // Scale 2 doubles the board's length along its axis, which gives 20 slots, and only the
        // first 12 are filled.
        board = f.board({0, 0}, "AT", 0, 2); // 20 slots
        lines = fillSlots(f, board, 12);
        f.cad().view().setView({0, 0}, 1);
        // The sink is set before press() so that the armed tool receives the click and the new
        // leader as events.
        f.cad().setEventSink(&tool); // the main window routes the events to the armed tool
        tool.press();
    }
    // The fixture's members are destroyed in reverse order, so the tool dies before the
    // Installation; detaching the sink keeps the Cad from holding a pointer to it.
    void TearDown() override { f.cad().setEventSink(nullptr); }

    // Picks a point on a line, then draws the leader from there.
    EntityId label(Point on, Point leaderEnd) {
        // The click picks the line under the point first. The leader drawn afterwards on the text
        // layer is what makes the tool write the number.
        view.clickAt(on);
        f.cad().cadSetCurrentLayerByName("elkmetin");
        return f.cad().cadAddLine(on.x, on.y, leaderEnd.x, leaderEnd.y);
    }
};

TEST_F(NumberToolFixture, WritesTheNumberInACircleOrASquare) {
    // Forty units out lies on the first leg of slot 3's line, between the socket (60 out) and the
    // approach point (20 out).
    const Point on = f.slotApproach(board, 3, 40);
    label(on, on + Vec{20, 0});
    EXPECT_EQ(tool.lastNumber(), 3);
    auto texts = entitiesOf(f.drawing(), EntityKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    const TextGeom& t = texts[0]->as<TextGeom>();
    // The leader ends 20 units right of the pick point, and the circle of radius 6 sits beyond it,
    // so its centre is 26 units away.
    const Point x = on + Vec{26, 0};
    EXPECT_EQ(t.text, "3");
    EXPECT_DOUBLE_EQ(t.height, 7);
    // The text's base point is offset from the circle centre by (-3.1, -3.6) so that the height-7
    // digit sits inside the circle.
    EXPECT_NEAR(t.position.x, x.x - 3.1, 1e-9);
    EXPECT_NEAR(t.position.y, x.y - 3.6, 1e-9);
    auto circles = entitiesOf(f.drawing(), EntityKind::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->as<CircleGeom>().centre.x, x.x, 1e-9);
    EXPECT_DOUBLE_EQ(circles[0]->as<CircleGeom>().radius, 6);
    EXPECT_EQ(f.drawing().layer(texts[0]->layer)->name, "elkmetin");

    // After the switch, the next number is framed by a square instead of a circle.
    tool.switchFrame();
    const Point on12 = f.slotApproach(board, 12, 40);
    // A vertical leader turns the square by π/2 and puts its centre 26 units above the pick point.
    label(on12, on12 + Vec{0, 20});
    EXPECT_EQ(tool.lastNumber(), 12);
    texts = entitiesOf(f.drawing(), EntityKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->as<TextGeom>().text, "12");
    EXPECT_DOUBLE_EQ(texts[1]->as<TextGeom>().height, 6);
    const auto squares = entitiesOf(f.drawing(), EntityKind::Rectangle);
    ASSERT_EQ(squares.size(), 1u);
    const RectangleGeom& r = squares[0]->as<RectangleGeom>();
    EXPECT_DOUBLE_EQ(r.width, 11);
    EXPECT_NEAR(r.rotation, kPi / 2, 1e-12);
    EXPECT_NEAR(r.centre.y, on12.y + 26, 1e-9);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(NumberToolFixture, NoNumberRemovesTheLeader) {
    // This line is fed by nothing and reaches no board, so no circuit number can be derived for
    // it.
    const EntityId loose = f.line({{500, 500}, {600, 500}});
    const EntityId leader = label({550, 500}, {560, 520});
    // The tool still remembers the picked line, but it reports the failure, erases the leader and
    // writes no text.
    EXPECT_EQ(tool.line(), loose);
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{kCircuitNumberNotFoundMessage}));
    EXPECT_FALSE(f.drawing().contains(leader));
    EXPECT_TRUE(entitiesOf(f.drawing(), EntityKind::Text).empty());
}

// Board entries: one stub and circuit-take symbol per slot, numbered from the +θ end, in
// one undo step; the count finds the stubs in their slots.
TEST(BoardEntries, StubsForEverySlotOfARotatedBoard) {
    // The two cases are a quarter-turned board of scale 1 (10 slots) and an unrotated board of
    // scale 2 (20 slots).
    for (auto [angle, scale] : {std::pair{kPi / 2, 1.0}, {0.0, 2.0}}) {
        SCOPED_TRACE(scale);
        Installation f;
        ProgramState state;
        // The circuit-take symbol is the feed placed at the outer end of each stub.
        state.currentFeedName = fixture::kTake;
        const EntityId at = f.board({100, 50}, "AT", angle, scale);
        const size_t steps = f.drawing().history().size();
        // The command works on the selected board; with nothing selected it refuses (see
        // NeedsABoard).
        f.cad().cadSelectEntity(at);
        ScriptedInteraction ui;
        const int n = boardEntriesCommand(f.cad(), ui, state);
        EXPECT_EQ(n, static_cast<int>(10 * scale));
        EXPECT_EQ(f.drawing().history().size(), steps + 1);

        const TraceView view(f.drawing(), TraceScope::Installation);
        const BoardCircuits bc = boardCircuits(view, at);
        ASSERT_EQ(bc.circuits.size(), static_cast<size_t>(n));
        for (int k = 1; k <= n; ++k) {
            const EntityId stub = bc.circuits[k - 1].line;
            EXPECT_EQ(bc.slots[k - 1], k);
            // Each stub keeps the pen's direction: vertex 0 is 10 units outside the edge and the
            // last vertex is in the slot.
            const Point inner = view.lastVertex(stub), outer = view.firstVertex(stub);
            EXPECT_NEAR(distance(inner, f.slotPoint(at, k)), 0, 1e-6);
            EXPECT_NEAR(distance(outer, f.slotApproach(at, k, 10)), 0, 1e-6);
            // A 0.2 probe around the outer end, ignoring the stub itself, must find exactly the
            // take symbol and nothing else.
            const std::vector<EntityId> take = view.probe(outer, 0.2, {stub});
            ASSERT_EQ(take.size(), 1u);
            EXPECT_EQ(view.blockName(take[0]), fixture::kTake);
            EXPECT_EQ(view.firstAttribute(take[0]), "L:AT-" + std::to_string(k));
            // The take symbol is turned 45° past the board's own angle, so the quarter-turned
            // board gives 3π/4.
            EXPECT_NEAR(view.rotation(take[0]), (scale == 1 ? kPi / 2 : 0) + kPi / 4, 1e-9);
        }
        ASSERT_TRUE(f.drawing().history().undo());
        // Undoing the single step removes every stub and symbol and leaves only the board.
        EXPECT_EQ(f.drawing().entityCount(), 1u);
    }
}

TEST(BoardEntries, NeedsABoard) {
    Installation f;
    ProgramState state;
    state.ownerText = "Deneme";
    ScriptedInteraction ui;
    EXPECT_EQ(boardEntriesCommand(f.cad(), ui, state), 0);
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{kNoBoardForEntriesMessage}));
    // The caption is built from the owner text and keeps a trailing space.
    EXPECT_EQ(ui.caption(), "Devreplan (Deneme) ");
}

TEST(SendLabelRewrite, RewritesOnlyCircuitSendLabels) {
    Installation f;
    const EntityId a = f.feed({0, 0}, fixture::kSend, "L:NT4-3");
    const EntityId empty = f.feed({10, 0}, fixture::kSend, "L:-3");
    const EntityId riser = f.feed({20, 0}, fixture::kSend, "T:NT1=NT1");
    const EntityId take = f.feed({30, 0}, fixture::kTake, "L:NT4-3");
    ScriptedInteraction ui;
    ui.queueInput(std::string("X"));
    // Only a send symbol with an "L:" label naming a board is rewritten: "NT4" and "3" with the
    // input "X" give "NT4/X3". The empty board, the riser and the take symbol keep their labels.
    EXPECT_EQ(sendLabelRewriteCommand(f.cad(), ui), 1);
    const TraceView v(f.drawing(), TraceScope::WholeDrawing);
    EXPECT_EQ(v.firstAttribute(a), "NT4/X3");
    EXPECT_EQ(v.firstAttribute(empty), "L:-3");
    EXPECT_EQ(v.firstAttribute(riser), "T:NT1=NT1");
    EXPECT_EQ(v.firstAttribute(take), "L:NT4-3");
    EXPECT_EQ(ui.transcript().front().title, kSendLabelRewriteTitle);

    ui.queueInput(std::string(""));
    // An empty answer rewrites nothing and returns 0.
    EXPECT_EQ(sendLabelRewriteCommand(f.cad(), ui), 0);
    // The only label that could be converted already has the rewritten form.
    EXPECT_EQ(rewriteSendLabels(f.cad(), "L"), 0); // nothing left in the "L:" form
}

TEST(FeedTools, TextOntoAFeedSymbol) {
    Installation f;
    const EntityId feed = f.feed({0, 0}, fixture::kSend, "L:AT-1");
    f.cad().cadSetCurrentLayerByName("elkmetin");
    const EntityId text = f.cad().cadAddText("Salon Şömine", 10, 10, 2.5);
    ScriptedInteraction ui;

    f.cad().cadSelectEntity(feed);
    f.cad().cadSelectEntity(text);
    // Order counts: picking the feed first and the text second is refused.
    EXPECT_EQ(attachTextToFeed(f.cad(), ui), FeedTextOutcome::Refused);
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{kTextFirstMessage}));

    ui.clearTranscript();
    f.cad().cadSelectEntity(text);
    // The ids differ, so the second pick is a new socket rather than a feed.
    f.cad().cadSelectEntity(text == feed ? feed : f.socket({50, 50}));
    EXPECT_EQ(attachTextToFeed(f.cad(), ui), FeedTextOutcome::Refused);
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{kFeedSecondMessage}));

    ui.clearTranscript();
    f.cad().cadSelectEntity(text);
    f.cad().cadSelectEntity(feed);
    EXPECT_EQ(attachTextToFeed(f.cad(), ui), FeedTextOutcome::Attached);
    EXPECT_EQ(readFeedLabel(f.cad(), feed), "Salon Şömine");
    // A successful attach empties the selection, so calling again finds no pair picked.
    EXPECT_TRUE(f.cad().selection().empty());
    EXPECT_EQ(attachTextToFeed(f.cad(), ui), FeedTextOutcome::NotTwoChosen);

    const std::vector<std::string> names = feedSymbolNames(f.cad());
    // The result lists the four feed blocks the library defines, in this order.
    EXPECT_EQ(names, (std::vector<std::string>{fixture::kJunction, fixture::kSend, fixture::kTake,
                                               fixture::kTerminalBox}));
}

TEST(FeedTools, DeletionGuardAndPickedFeed) {
    Installation f;
    const EntityId feed = f.feed({0, 0}, fixture::kSend, "L:AT-1");
    const EntityId line = f.line({{10, 0}, {50, 0}});
    ScriptedInteraction ui;
    ProgramState state;

    f.cad().cadSelectEntity(feed);
    notePickedFeed(f.cad(), state, feed);
    // Picking a feed keeps its insertion point; picking anything else resets it to the no-feed
    // value.
    EXPECT_EQ(state.selectedFeedPoint, (Point{0, 0}));
    // With the feed alone selected, deletion is not refused; once the line joins the selection it
    // is refused with a message.
    EXPECT_FALSE(refuseFeedDeletion(f.cad(), ui));

    f.cad().cadSelectEntity(line);
    notePickedFeed(f.cad(), state, line);
    EXPECT_EQ(state.selectedFeedPoint, (Point{kNoFeedPoint, kNoFeedPoint}));
    EXPECT_TRUE(refuseFeedDeletion(f.cad(), ui));
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{kDeleteFeedsMessage}));

    for (int i = 0; i < 18; ++i)
        f.cad().cadSelectEntity(f.line({{0, 100.0 + i}, {10, 100.0 + i}}));
    EXPECT_FALSE(refuseFeedDeletion(f.cad(), ui)); // 20 selected: the engine's own rules

    // A feed that becomes the only selected entity has its point kept; other selections
    // leave the kept point alone until the erase command has ended.
    f.cad().cadUnselectAll();
    f.cad().cadSelectEntity(line);
    noteOnlySelectedFeed(f.cad(), state);
    EXPECT_EQ(state.selectedFeedPoint, (Point{kNoFeedPoint, kNoFeedPoint}));
    f.cad().cadUnselectAll();
    f.cad().cadSelectEntity(feed);
    noteOnlySelectedFeed(f.cad(), state);
    EXPECT_EQ(state.selectedFeedPoint, (Point{0, 0}));
    f.cad().cadUnselectAll();
    // An empty selection leaves the kept point at (0, 0).
    noteOnlySelectedFeed(f.cad(), state);
    EXPECT_EQ(state.selectedFeedPoint, (Point{0, 0}));
}

TEST(SectionTool, BlockAndTextByLayer) {
    struct Case {
        const char* layer;
        bool fromLuminaire;
        const char* lighting;
        // Each case gives a line's layer and whether a luminaire stands at its vertex 0, then the
        // expected marker block and section text.
        const char* block; // nullptr: nothing placed
        const char* text;
    };
    const Case cases[] = {
        {"elkprizhat", false, "2x1.5", "3x Kesit", "3x2.5"},
        {"elkprizhat", true, "2x1.5", "3x Kesit", "3x1.5"},
        {"elkkolonhat3F", false, "2x1.5", "3x Kesit", "3x2.5"},
        {"elkisikhat", false, "2x1.5", "2x Kesit", "2x1.5"},
        {"elkisikhat", false, "4x2.5", "4x Kesit", "4x2.5"},
        {"elkisikhat", false, "5x1.5", nullptr, nullptr},
        {"elktelefonhat", false, "2x1.5", "1x Kesit", "4x1"},
        {"elktelevizhat", false, "2x1.5", "1x Kesit", "koaksiyel"},
        {"elkyangin", false, "2x1.5", "2x Kesit", "2x0.75"},
        {"elkdata", false, "2x1.5", "1x Kesit", "8x1"},
        {"elkDuvar", false, "2x1.5", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " " + c.lighting);
        Installation f;
        ScriptedInteraction ui;
        ProgramState state;
        state.lightingSectionText = c.lighting;
        SectionTool tool(f.cad(), ui, state);
        if (c.fromLuminaire)
            f.luminaire({0, 0}, "J-60W");
        const EntityId line = f.line({{0, 0}, {100, 0}}, c.layer);
        // The cursor is 7 units above the line; the marker lands on the line at (40, 0).
        const EntityId placed = tool.place(line, {40.004, 7});
        if (!c.block) {
            EXPECT_FALSE(placed);
            const bool tooMany =
                std::string(c.lighting).front() > '4' && std::string(c.layer) == "elkisikhat";
            EXPECT_EQ(ui.messages().size(), tooMany ? 1u : 0u);
            continue;
        }
        ASSERT_TRUE(placed);
        const TraceView v(f.drawing(), TraceScope::WholeDrawing);
        EXPECT_EQ(v.blockName(placed), c.block);
        EXPECT_EQ(v.firstAttribute(placed), c.text);
        EXPECT_EQ(v.insertPoint(placed), (Point{40, 0}));
        // The direction from the cursor down to the line is -π/2, normalised to 3π/2 (4.712...),
        // and rounding to two decimals gives 4.71.
        EXPECT_NEAR(v.rotation(placed), 4.71, 1e-12); // from the cursor to the line, 2 decimals
        EXPECT_EQ(v.layerName(placed), "elksembol");
        EXPECT_EQ(f.cad().cadAttribPoint(f.cad().cadFirstAttrib(placed)), (Point{50, 10}));
    }
}

TEST(SectionTool, LightingDefaultFromTheRightButton) {
    Installation f;
    ScriptedInteraction ui;
    ProgramState state;
    SectionTool tool(f.cad(), ui, state);
    ui.queueInput(std::string("3x2.5mm2 NYM"));
    tool.askLightingText();
    // Only the first word of the answer is kept as the lighting section.
    EXPECT_EQ(state.lightingSectionText, "3x2.5mm2");
    EXPECT_EQ(ui.transcript().back().text, kLightingSectionPrompt);
    // No queued answer counts as a cancel, and the earlier value stays.
    tool.askLightingText(); // cancelled: kept
    EXPECT_EQ(state.lightingSectionText, "3x2.5mm2");
}

} // namespace
} // namespace dvp
