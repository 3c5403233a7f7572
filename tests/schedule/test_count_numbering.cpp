// The circuit number of a line is the number under which the count lists its circuit:
// empty slots are skipped, bundles are split, circuits whose label names several boards
// take several numbers.
#include <gtest/gtest.h>

#include "engine/scripted_interaction.h"
#include "schedule/count_board.h"
#include "schedule/count_numbering.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

using fixture::Installation;

int numberOf(Installation& f, EntityId line, ScriptedInteraction& ui) {
    return LinyeNoBul(f.cad(), line, ui, countListEntryCounter()).number;
}

int numberOf(Installation& f, EntityId line) {
    ScriptedInteraction ui;
    return numberOf(f, line, ui);
}

// Every line of every listed circuit gets the number of its list entry.
void expectNumbersMatchTheCount(Installation& f, EntityId board) {
    ScriptedInteraction ui;
    const CountResult r = linyesay(f.cad(), board, ui);
    ASSERT_EQ(r.outcome, CountResult::Outcome::Listed);
    int listNumber = 0;
    EntityId previous;
    for (const CountedCircuit& c : r.circuits) {
        ++listNumber;
        if (c.where.line == previous)
            continue; // a repeated entry of the same circuit
        previous = c.where.line;
        SCOPED_TRACE(listNumber);
        EXPECT_EQ(numberOf(f, c.where.line), listNumber);
    }
}

TEST(CircuitNumber, SlotsAreCompacted) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    std::map<int, EntityId> lines;
    for (int slot : {4, 1, 3}) {
        const EntityId s = f.socket(f.slotApproach(at, slot, 60));
        lines[slot] = f.lineToSlot(f.at(s), at, slot);
    }
    EXPECT_EQ(numberOf(f, lines[1]), 1);
    EXPECT_EQ(numberOf(f, lines[3]), 2);
    EXPECT_EQ(numberOf(f, lines[4]), 3);
    expectNumbersMatchTheCount(f, at);
}

// A bundle of three circuits in slot 1 and a plain line in slot 2: the plain line is
// circuit 4, as the count lists it; the bundle's lines are 1, 2, 3 in the engine's order.
TEST(CircuitNumber, BundlesAreSplitAsTheCountSplitsThem) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const Point base = {22.5, 40};
    f.multiLine(base);
    const EntityId bundle = f.line({base, f.slotPoint(at, 1)});
    std::vector<EntityId> branches;
    for (double x : {28.0, 16.0, 22.0}) {
        const EntityId s = f.socket({x, 100});
        branches.push_back(f.line({f.at(s), {x, 43}}));
    }
    const EntityId s4 = f.socket({-30, 100}, "400W");
    const EntityId plain = f.lineToSlot(f.at(s4), at, 2);

    EXPECT_EQ(numberOf(f, plain), 4);
    for (size_t i = 0; i < branches.size(); ++i)
        EXPECT_EQ(numberOf(f, branches[i]), static_cast<int>(i) + 1);
    EXPECT_EQ(numberOf(f, bundle), 1);
    expectNumbersMatchTheCount(f, at);
}

// Through junction boxes and daisy chains, and after a riser whose label names two boards.
TEST(CircuitNumber, DeepCircuitsAndRepeatedEntries) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT", 0, 1, "", fixture::kMainBoard);
    const EntityId nt1 = f.board({300, 0}, "NT1");
    f.cad().cadSetEntityTag(nt1, 1500);
    const EntityId riser = f.feed({22.5, 120}, fixture::kSend, "T:NT1,NT2=NT1");
    f.lineToSlot(f.onFeed(riser, {22.5, 0}), at, 1, "elkkolonhat1F");

    const EntityId box = f.junctionBox({-40, 90});
    const EntityId toBoard = f.lineToSlot(f.onFeed(box, {-40, 0}), at, 2);
    const EntityId s1 = f.socket({-80, 90}), s2 = f.socket({-120, 90});
    const EntityId first = f.line({f.at(s1), f.onFeed(box, f.at(s1))});
    const EntityId outer = f.line({f.at(s2), f.at(s1)});

    EXPECT_EQ(numberOf(f, toBoard), 3);
    EXPECT_EQ(numberOf(f, first), 3);
    EXPECT_EQ(numberOf(f, outer), 3);
    expectNumbersMatchTheCount(f, at);
}

TEST(CircuitNumber, ReversedLinesAndPickedSymbols) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const EntityId s = f.socket({0, 100});
    f.lineToSlot(f.at(s), at, 1);
    const EntityId fromBoard = f.line({f.slotPoint(at, 3), f.slotApproach(at, 3), {-40, 100}});
    EXPECT_EQ(numberOf(f, fromBoard), 2);

    ScriptedInteraction ui;
    EXPECT_EQ(numberOf(f, s, ui), 0);
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{kPickLineNotSocketMessage}));

    const EntityId loose = f.line({{500, 500}, {600, 500}});
    EXPECT_EQ(numberOf(f, loose), 0);
}

} // namespace
} // namespace dvp
