// Counting with a progress bar that can be cancelled: "Linyeleri Say" on one board and the
// count of every board one after another. A cancel leaves no undo step and no total for the
// board under way; boards counted before it keep theirs.
#include <gtest/gtest.h>

#include "engine/scripted_interaction.h"
#include "schedule/count_command.h"
#include "schedule/count_messages.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

using fixture::Installation;
using Steps = std::vector<std::pair<std::string, int>>;

// A flat board NT1 with one socket circuit, fed by a riser from slot 1 of the main board AT;
// AT has a second circuit of its own.
struct TwoBoards {
    Installation f;
    EntityId at, nt;
    TwoBoards() {
        at = f.board({0, 0}, "AT", 0, 1, "", fixture::kMainBoard);
        nt = f.board({100, 100}, "NT1", 0, 1, "0.6");
        f.line({f.at(nt), {100, 40}, f.slotApproach(at, 1), f.slotPoint(at, 1)}, "elkkolonhat3F");
        const EntityId s = f.socket({122.5, 160}, "500W");
        f.lineToSlot(f.at(s), nt, 1);
        const EntityId own = f.socket({-20, 100}, "300W");
        f.lineToSlot(f.at(own), at, 2);
    }
};

TEST(CountCancel, OneBoardReportsEachCircuitAndACancelLeavesNothing) {
    TwoBoards b;
    b.f.cad().cadSelectEntity(b.nt);
    ScriptedInteraction ui;
    ASSERT_EQ(countSelectedBoard(b.f.cad(), ui).outcome, CountResult::Outcome::Listed);
    b.f.cad().cadUnselectAll();

    // AT has two circuits: the bar shows 0 % and 50 % (no text: the caption keeps the
    // count's own), then goes.
    b.f.cad().cadSelectEntity(b.at);
    ScriptedInteraction counted;
    ASSERT_EQ(countSelectedBoard(b.f.cad(), counted).outcome, CountResult::Outcome::Listed);
    EXPECT_EQ(counted.progressSteps(), (Steps{{"", 0}, {"", 50}, {"", -1}}));
    EXPECT_EQ(b.f.cad().cadEntityTag(b.at), 800);

    // Cancelled before the second circuit: no total, no undo step, no list, a status text.
    b.f.cad().cadSetEntityTag(b.at, 0);
    const size_t steps = b.f.drawing().history().size();
    ScriptedInteraction ui2;
    ui2.cancelAtCheck(2);
    const CountResult r = countSelectedBoard(b.f.cad(), ui2, {.caption = "Devreplan () a.dvp"});
    EXPECT_EQ(r.outcome, CountResult::Outcome::Cancelled);
    EXPECT_TRUE(r.list.empty());
    EXPECT_EQ(b.f.cad().cadEntityTag(b.at), 0);
    EXPECT_EQ(b.f.drawing().history().size(), steps);
    EXPECT_TRUE(ui2.messages().empty());
    EXPECT_EQ(ui2.status(), "Linye sayımı iptal edildi.");
    EXPECT_EQ(ui2.caption(), "Devreplan () a.dvp");
    EXPECT_EQ(ui2.progressSteps().back().second, -1) << "the bar goes";
}

TEST(CountCancel, EveryBoardInTurnWithOneProgressBar) {
    TwoBoards b;
    EXPECT_EQ(everyBoard(b.f.cad()), (std::vector<EntityId>{b.at, b.nt}));

    // The fed board first: both are counted, each its own undo step.
    const size_t steps = b.f.drawing().history().size();
    ScriptedInteraction ui;
    const EveryBoardCount all = countEveryBoard(b.f.cad(), ui, {b.nt, b.at});
    EXPECT_FALSE(all.cancelled);
    ASSERT_EQ(all.results.size(), 2u);
    EXPECT_EQ(all.results[0].outcome, CountResult::Outcome::Listed);
    EXPECT_EQ(all.results[1].outcome, CountResult::Outcome::Listed);
    EXPECT_EQ(b.f.cad().cadEntityTag(b.nt), 500);
    EXPECT_EQ(b.f.cad().cadEntityTag(b.at), 800);
    EXPECT_EQ(b.f.drawing().history().size(), steps + 2);
    EXPECT_EQ(ui.progressSteps(), (Steps{{"Sayılıyor: NT1 (1/2)", 0},
                                         {"Sayılıyor: AT (2/2)", 50},
                                         {"Sayılıyor: AT (2/2)", 75},
                                         {"", -1}}));

    // A board that stops with its message does not stop the next one.
    b.f.cad().cadSetEntityTag(b.nt, 0);
    b.f.cad().cadSetEntityTag(b.at, 0);
    ScriptedInteraction ui2;
    const EveryBoardCount wrongOrder = countEveryBoard(b.f.cad(), ui2, {b.at, b.nt});
    ASSERT_EQ(wrongOrder.results.size(), 2u);
    EXPECT_EQ(wrongOrder.results[0].outcome, CountResult::Outcome::Stopped);
    EXPECT_EQ(wrongOrder.results[1].outcome, CountResult::Outcome::Listed);
    EXPECT_EQ(ui2.messages(), (std::vector<std::string>{countmsg::kBoardNotCounted}));
}

TEST(CountCancel, CancelKeepsTheBoardsCountedBeforeAndUndoesTheOneUnderWay) {
    TwoBoards b;
    const size_t steps = b.f.drawing().history().size();
    ScriptedInteraction ui;
    ui.cancelAtCheck(3); // NT1's circuit, AT's first circuit, then stop before AT's second
    const EveryBoardCount all = countEveryBoard(b.f.cad(), ui, {b.nt, b.at});
    EXPECT_TRUE(all.cancelled);
    ASSERT_EQ(all.results.size(), 2u);
    EXPECT_EQ(all.results[1].outcome, CountResult::Outcome::Cancelled);
    EXPECT_EQ(b.f.cad().cadEntityTag(b.nt), 500);
    EXPECT_EQ(b.f.cad().cadEntityTag(b.at), 0);
    EXPECT_EQ(b.f.drawing().history().size(), steps + 1) << "only NT1's count";
    EXPECT_EQ(ui.status(), "Linye sayımı iptal edildi.");
    // The cancel ended with the progress: the next count runs to its end.
    EXPECT_FALSE(countEveryBoard(b.f.cad(), ui, {b.at}).cancelled);
    EXPECT_EQ(b.f.cad().cadEntityTag(b.at), 800);
}

} // namespace
} // namespace dvp
