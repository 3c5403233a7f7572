// "Linyeleri Say" on small installations: the whole list text, the stored board total and
// every message, for the circuit shapes engineers draw and the mistakes they make.
#include <gtest/gtest.h>

#include "engine/scripted_interaction.h"
#include "schedule/count_board.h"
#include "schedule/count_command.h"
#include "schedule/count_messages.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

using fixture::Installation;
using Lines = std::vector<std::string>;

struct Counted {
    CountResult result;
    std::vector<std::string> messages;
};

Counted count(Installation& f, EntityId board, ScriptedInteraction& ui) {
    Counted c;
    c.result = linyesay(f.cad(), board, ui);
    c.messages = ui.messages();
    ui.clearTranscript();
    return c;
}

Counted count(Installation& f, EntityId board) {
    ScriptedInteraction ui;
    return count(f, board, ui);
}

Lines listed(const CountResult& r) {
    EXPECT_EQ(r.outcome, CountResult::Outcome::Listed);
    return r.list;
}

// A daisy chain of two sockets into slot 1.
TEST(Count, DaisyChainListsOneCircuitAndStoresTheTotal) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const EntityId s1 = f.socket({-20, 100}, "300W");
    const EntityId s2 = f.socket({-20, 60}, "250W");
    f.line({f.at(s1), f.at(s2)});
    f.lineToSlot(f.at(s2), at, 1);

    const Counted c = count(f, at);
    EXPECT_EQ(listed(c.result), (Lines{"1 nolu linye 2 adet Priz gücü 550 W", "",
                                       "Toplamda2 adet Priz ve 0 adet Lamba 550 W"}));
    EXPECT_TRUE(c.messages.empty());
    EXPECT_EQ(f.cad().cadEntityTag(at), 550);
    EXPECT_EQ(c.result.circuits.at(0).totals.label, fixture::kSocket);
}

// A junction box with three consumer branches and the board line in slot 2 only; slots
// are compacted, so the circuit is number 1.
TEST(Count, JunctionBoxWithThreeBranchesInSlotTwo) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const EntityId j = f.junctionBox({20, 80});
    f.lineToSlot(f.onFeed(j, {20, 0}), at, 2);
    for (auto [p, w] :
         {std::pair{Point{-30, 80}, "100W"}, {Point{70, 80}, "200W"}, {Point{20, 130}, "300W"}}) {
        const EntityId s = f.socket(p, w);
        f.line({f.at(s), f.onFeed(j, f.at(s))});
    }
    EXPECT_EQ(listed(count(f, at).result), (Lines{"1 nolu linye 3 adet Priz gücü 600 W", "",
                                                  "Toplamda3 adet Priz ve 0 adet Lamba 600 W"}));
}

// Lighting: two luminaires in a chain, a chandelier reached on its circle, and a socket on
// the lighting line, which is not counted.
TEST(Count, LightingCircuitCountsLuminairesNotSockets) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const EntityId l1 = f.luminaire({-10, 80}, "T1-3x40W");
    const EntityId l2 = f.luminaire({-60, 80}, "J-60W");
    const EntityId l3 = f.luminaire({-110, 80}, "A-2x60W", fixture::kChandelier);
    const EntityId s = f.socket({-60, 130});
    f.lineToSlot(f.at(l1), at, 3, "elkisikhat");
    f.line({f.at(l2), f.at(l1)}, "elkisikhat");
    f.line({f.at(s), f.at(l2)}, "elkisikhat");
    f.line({f.at(l3) + Vec{9, 0}, f.at(l2)}, "elkisikhat");

    EXPECT_EQ(listed(count(f, at).result), (Lines{"1 nolu linye 3 adet Lamba gücü 300 W", "",
                                                  "Toplamda0 adet Priz ve 3 adet Lamba 300 W"}));
}

// Circuits in slot order, whatever the order of drawing, on a board turned by 90°.
TEST(Count, SlotsOrderCircuitsOnARotatedBoard) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT", kPi / 2);
    const int slots[] = {5, 2, 9};
    const char* powers[] = {"500W", "200W", "900W"};
    for (int i = 0; i < 3; ++i) {
        const Point far = f.slotApproach(at, slots[i], 60);
        const EntityId s = f.socket(far, powers[i]);
        f.lineToSlot(f.at(s), at, slots[i]);
    }
    EXPECT_EQ(listed(count(f, at).result),
              (Lines{"1 nolu linye 1 adet Priz gücü 200 W", "2 nolu linye 1 adet Priz gücü 500 W",
                     "3 nolu linye 1 adet Priz gücü 900 W", "",
                     "Toplamda3 adet Priz ve 0 adet Lamba 1600 W"}));
}

// A multi-line bundle in slot 1 carries three circuits, listed in the engine's order of
// the lines leaving the symbol; the plain line in slot 2 follows them.
TEST(Count, MultiLineBundleIsSplitIntoItsCircuits) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const Point base = {22.5, 40};
    f.multiLine(base);
    f.line({base, f.slotPoint(at, 1)});
    for (auto [x, w] : {std::pair{28.0, "100W"}, {16.0, "200W"}, {22.0, "300W"}}) {
        const EntityId s = f.socket({x, 100}, w);
        f.line({f.at(s), {x, 43}});
    }
    const EntityId s4 = f.socket({-30, 100}, "400W");
    f.lineToSlot(f.at(s4), at, 2);

    EXPECT_EQ(listed(count(f, at).result),
              (Lines{"1 nolu linye 1 adet Priz gücü 100 W", "2 nolu linye 1 adet Priz gücü 200 W",
                     "3 nolu linye 1 adet Priz gücü 300 W", "4 nolu linye 1 adet Priz gücü 400 W",
                     "", "Toplamda4 adet Priz ve 0 adet Lamba 1000 W"}));
}

// A sub-board fed by a three-phase riser: not counted yet stops the count; counted, it is a
// "kolon" entry with its total, name and demand.
TEST(Count, SubBoardMustBeCountedFirst) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT", 0, 1, "", fixture::kMainBoard);
    const EntityId nt = f.board({100, 100}, "NT1", 0, 1, "0.6");
    f.line({f.at(nt), {100, 40}, f.slotApproach(at, 1), f.slotPoint(at, 1)}, "elkkolonhat3F");
    const EntityId s = f.socket({122.5, 160}, "500W");
    f.lineToSlot(f.at(s), nt, 1);

    Counted first = count(f, at);
    EXPECT_EQ(first.result.outcome, CountResult::Outcome::Stopped);
    EXPECT_EQ(first.messages, (Lines{countmsg::kBoardNotCounted}));
    EXPECT_EQ(f.cad().cadEntityTag(at), 0);

    EXPECT_EQ(listed(count(f, nt).result).front(), "1 nolu linye 1 adet Priz gücü 500 W");
    const Counted second = count(f, at);
    EXPECT_EQ(listed(second.result), (Lines{"1 nolu linye 1 adet kolon gücü 500 W", "",
                                            "Toplamda1 adet Priz ve 0 adet Lamba 500 W"}));
    const CircuitTotals& t = second.result.circuits.at(0).totals;
    EXPECT_EQ(t.label, "NT1");
    EXPECT_EQ(t.demand, "0.6");
    EXPECT_TRUE(t.threePhase);
    EXPECT_EQ(t.kind, "kolon");
}

// A circuit sent to another place of the drawing: the take symbol at the board and its
// send counterpart elsewhere, carrying the room name in its record.
TEST(Count, SendAndTakePair) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const Point stubEnd = f.slotApproach(at, 1, 10);
    const EntityId take = f.feed(stubEnd + Vec{0, fixture::kFeedRadius}, fixture::kTake, "L:AT-1");
    f.line({stubEnd, f.slotPoint(at, 1)});

    ScriptedInteraction ui;
    const Counted missing = count(f, at, ui);
    EXPECT_EQ(missing.result.outcome, CountResult::Outcome::Stopped);
    EXPECT_EQ(missing.messages, (Lines{countmsg::kMissingCounterpart}));
    EXPECT_EQ(f.cad().selection().items(), (std::vector<EntityId>{take}));

    const EntityId send = f.feed({500, 500}, fixture::kSend, "L:AT-1");
    f.cad().CadEntityPutExData(send, std::string("Mutfak") + std::string(24, '\0'));
    const EntityId s = f.socket({450, 500}, "300W");
    f.line({f.at(s), f.onFeed(send, f.at(s))});
    const Counted present = count(f, at, ui);
    EXPECT_EQ(listed(present.result), (Lines{"1 nolu linye 1 adet Priz gücü 300 W", "",
                                             "Toplamda1 adet Priz ve 0 adet Lamba 300 W"}));
    EXPECT_EQ(ui.status(), "Mutfak");
}

// Feed labels that carry power themselves: a staircase feed and risers named by "T:".
TEST(Count, StaircaseAndRiserLabels) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT", 0, 1, "", fixture::kMainBoard);
    const EntityId stair = f.feed({22.5, 80}, fixture::kSend, "M:5=2x60");
    f.lineToSlot(f.onFeed(stair, {22.5, 0}), at, 1, "elkisikhat");
    const EntityId nt1 = f.board({300, 0}, "NT1", 0, 1, "70");
    f.cad().cadSetEntityTag(nt1, 1500);
    const EntityId riser = f.feed({17.5, 120}, fixture::kSend, "T:NT1,NT2=NT1");
    f.lineToSlot(f.onFeed(riser, {17.5, 0}), at, 2, "elkkolonhat1F");

    const Counted c = count(f, at);
    EXPECT_EQ(listed(c.result), (Lines{"1 nolu linye 10 adet Lamba gücü 600 W",
                                       "2 nolu linye 1 adet kolon gücü 1500 W",
                                       "3 nolu linye 1 adet kolon gücü 1500 W", "",
                                       "Toplamda2 adet Priz ve 10 adet Lamba 3600 W"}));
    EXPECT_EQ(c.result.circuits.at(1).totals.label, "NT1,NT2");
    // The riser takes the demand value of the board its label names; the staircase circuit
    // before it has none.
    EXPECT_EQ(c.result.circuits.at(1).totals.demand, "70");
    EXPECT_EQ(c.result.circuits.at(0).totals.demand, "");
    EXPECT_EQ(f.cad().cadEntityTag(at), 3600);
}

TEST(Count, RiserLabelNamingAMissingBoard) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const EntityId riser = f.feed({22.5, 80}, fixture::kSend, "T:NT5=NT5");
    f.lineToSlot(f.onFeed(riser, {22.5, 0}), at, 1, "elkkolonhat1F");
    const Counted c = count(f, at);
    EXPECT_EQ(c.result.outcome, CountResult::Outcome::Stopped);
    EXPECT_EQ(c.messages, (Lines{std::string("NT5") + countmsg::kBoardNotFoundTail}));
}

// Bell transformers count 40 W without a tag of their own; a motor socket turns the
// circuit into a motor circuit.
TEST(Count, BellTransformerAndMotorSocket) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const EntityId j = f.junctionBox({22.5, 80});
    f.lineToSlot(f.onFeed(j, {22.5, 0}), at, 1);
    f.bellTransformer({22.5, 80 + fixture::kFeedRadius + 1});
    const EntityId m = f.socket({-40, 80}, "2200W", fixture::kMotor3);
    f.line({f.at(m), f.onFeed(j, f.at(m))});
    const Counted c = count(f, at);
    EXPECT_EQ(listed(c.result), (Lines{"1 nolu linye 2 adet Motor gücü 2240 W", "",
                                       "Toplamda2 adet Priz ve 0 adet Lamba 2240 W"}));
    EXPECT_EQ(c.result.circuits.at(0).totals.kind, "elkmotorhat");
}

// A terminal box is walked through its outline: lines led to its side terminals and to the
// terminals along its top all belong to the circuit.
TEST(Count, TerminalBoxOutline) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const EntityId box = f.feed({0, 80}, fixture::kTerminalBox, "");
    f.lineToSlot(f.at(box) + Vec{7.5, 0}, at, 2);
    const EntityId side = f.socket({-60, 87.5}, "400W"), top = f.socket({-10, 140}, "600W");
    f.line({f.at(side), {-15, 87.5}});
    f.line({f.at(top), {-10, 100}});
    f.socket({40, 140}, "900W"); // not connected
    EXPECT_EQ(listed(count(f, at).result), (Lines{"1 nolu linye 2 adet Priz gücü 1000 W", "",
                                                  "Toplamda2 adet Priz ve 0 adet Lamba 1000 W"}));
}

// A line drawn from the junction box out to the socket: No leaves it, Yes turns it round in
// one undo step, and the next count succeeds.
TEST(Count, ReversedLineAnsweredNoThenYes) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const EntityId j = f.junctionBox({22.5, 60});
    f.lineToSlot(f.onFeed(j, {22.5, 0}), at, 1);
    const EntityId s = f.socket({-30, 60}, "300W");
    const EntityId reversed = f.line({f.onFeed(j, f.at(s)), f.at(s)});
    const Point start = f.cad().cadGetVertex(reversed, 0);

    ScriptedInteraction ui;
    f.cad().cadSelectEntity(at);
    ui.queueAnswer(Answer::No);
    CountResult r = countSelectedBoard(f.cad(), ui);
    EXPECT_EQ(r.outcome, CountResult::Outcome::Stopped);
    ASSERT_EQ(ui.transcript().size() > 0, true);
    EXPECT_EQ(ui.messages(), (Lines{countmsg::kReversedQuestion}));
    EXPECT_EQ(f.cad().cadGetVertex(reversed, 0), start);
    EXPECT_EQ(f.cad().selection().items(), (std::vector<EntityId>{reversed}));

    ui.clearTranscript();
    f.cad().cadUnselectAll();
    f.cad().cadSelectEntity(at);
    ui.queueAnswer(Answer::Yes);
    const size_t steps = f.drawing().history().size();
    r = countSelectedBoard(f.cad(), ui);
    EXPECT_EQ(r.outcome, CountResult::Outcome::Stopped);
    EXPECT_EQ(f.cad().cadGetVertex(reversed, 0), f.at(s));
    EXPECT_EQ(f.drawing().history().size(), steps + 1);

    EXPECT_EQ(listed(count(f, at).result).front(), "1 nolu linye 1 adet Priz gücü 300 W");
    ASSERT_TRUE(f.drawing().history().undo()); // the count's tag
    ASSERT_TRUE(f.drawing().history().undo()); // the repair
    EXPECT_EQ(f.cad().cadGetVertex(reversed, 0), start);
}

// Drawings that would make a naive walk run forever end with the count's error message.
TEST(Count, FaultyDrawingsEndWithTheErrorMessage) {
    struct Case {
        const char* name;
        void (*draw)(Installation&, EntityId board);
    };
    const Case cases[] = {
        {"double line",
         [](Installation& f, EntityId at) {
             const EntityId s1 = f.socket({-20, 100}), s2 = f.socket({-20, 60});
             f.line({f.at(s1), f.at(s2)});
             f.lineToSlot(f.at(s2), at, 1);
             f.lineToSlot(f.at(s2), at, 1);
         }},
        {"reversed daisy chain",
         [](Installation& f, EntityId at) {
             const EntityId s1 = f.socket({-20, 100}), s2 = f.socket({-20, 60});
             f.line({f.at(s2), f.at(s1)});
             f.lineToSlot(f.at(s2), at, 1);
         }},
        {"ring of lines",
         [](Installation& f, EntityId at) {
             const Point a{-20, 60}, b{-60, 60}, c{-60, 100};
             f.socket(a);
             f.line({b, a});
             f.line({c, b});
             f.line({a, c});
             f.lineToSlot(a, at, 1);
         }},
        {"three feeds sharing one label",
         [](Installation& f, EntityId at) {
             const Point stub = f.slotApproach(at, 1, 10);
             f.feed(stub + Vec{0, fixture::kFeedRadius}, fixture::kTake, "L:AT-1");
             f.line({stub, f.slotPoint(at, 1)});
             const EntityId send = f.feed({500, 500}, fixture::kSend, "L:AT-1");
             const EntityId onward = f.feed({500, 600}, fixture::kSend, "L:AT-1");
             f.line({f.onFeed(onward, {500, 500}), f.onFeed(send, {500, 600})});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation f;
        const EntityId at = f.board({0, 0}, "AT");
        c.draw(f, at);
        const Counted r = count(f, at);
        EXPECT_EQ(r.result.outcome, CountResult::Outcome::Stopped);
        EXPECT_EQ(r.messages, (Lines{countmsg::kWalkErrorCount}));
        EXPECT_EQ(f.cad().cadEntityTag(at), 0);
        EXPECT_FALSE(f.cad().selection().empty()); // the place is pointed at
    }
}

TEST(Count, BoardStops) {
    struct Case {
        const char* name;
        void (*draw)(Installation&, EntityId board);
        std::string message;
    };
    const Case cases[] = {
        {"foreign installation line across the edge",
         [](Installation& f, EntityId at) {
             const EntityId s = f.socket({-20, 60});
             f.lineToSlot(f.at(s), at, 1);
             f.line({{0, -100}, {0, 100}});
         },
         countmsg::kForeignLine},
        {"circuit with no power",
         [](Installation& f, EntityId at) {
             f.lineToSlot({-20, 60}, at, 1);
         },
         std::string(countmsg::kZeroPowerHead) + "0" + countmsg::kZeroPowerTail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation f;
        const EntityId at = f.board({0, 0}, "AT");
        c.draw(f, at);
        const Counted r = count(f, at);
        EXPECT_EQ(r.result.outcome, CountResult::Outcome::Stopped);
        EXPECT_EQ(r.messages, (Lines{c.message}));
        EXPECT_EQ(f.cad().cadEntityTag(at), 0);
    }
}

TEST(CountCommand, NeedsASelectedBoardAndKeepsTheSelection) {
    Installation f;
    ScriptedInteraction ui;
    EXPECT_EQ(countSelectedBoard(f.cad(), ui).outcome, CountResult::Outcome::Stopped);
    EXPECT_EQ(ui.messages(), (Lines{countmsg::kNoBoardSelected}));

    ui.clearTranscript();
    const EntityId notBoard = f.socket({0, 0});
    f.cad().cadSelectEntity(notBoard);
    countSelectedBoard(f.cad(), ui);
    EXPECT_EQ(ui.messages(), (Lines{countmsg::kOnlyBoards}));

    ui.clearTranscript();
    f.cad().cadUnselectAll();
    const EntityId at = f.board({0, 200}, "AT");
    const EntityId s = f.socket({-20, 300});
    f.lineToSlot(f.at(s), at, 1);
    f.cad().cadSelectEntity(at);
    f.cad().cadSelectEntity(s);
    const CountResult r = countSelectedBoard(f.cad(), ui, {.caption = "Devreplan () plan.dvp"});
    EXPECT_EQ(r.outcome, CountResult::Outcome::Listed);
    EXPECT_EQ(f.cad().selection().items(), (std::vector<EntityId>{at, s}));
    EXPECT_EQ(ui.caption(), "Devreplan () plan.dvp");
}

} // namespace
} // namespace dvp
