// Demand power: every board-label rule, the 60/40 rule, the simultaneity table and the
// building methods at their boundaries, worked by hand; and the board powers other tools
// ask for, counted on a small installation.
#include <gtest/gtest.h>

#include "engine/scripted_interaction.h"
#include "schedule/count_board.h"
#include "schedule/demand_power.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

using fixture::Installation;

TEST(Simultaneity, TableSteps) {
    const std::pair<int, int> cases[] = {{0, 45},  {1, 100}, {2, 100}, {3, 45},  {5, 45},  {6, 43},
                                         {10, 43}, {11, 41}, {15, 41}, {16, 39}, {20, 39}, {21, 36},
                                         {25, 36}, {26, 34}, {30, 34}, {31, 31}, {35, 31}, {36, 29},
                                         {40, 29}, {41, 28}, {45, 28}, {46, 26}, {50, 26}, {51, 25},
                                         {55, 25}, {56, 24}, {61, 24}, {62, 23}, {500, 23}};
    for (auto [n, percent] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(simultaneityPercent(n), percent);
    }
    EXPECT_DOUBLE_EQ(simultaneityFactor(12), 0.41);
}

// Up to 8000 W at 60 %, the rest at 40 %.
TEST(SixtyForty, AroundEightThousandWatts) {
    const std::pair<double, double> cases[] = {{0, 0},         {5000, 3000}, {8000, 4800},
                                               {8001, 4800.4}, {9000, 5200}, {20000, 9600}};
    for (auto [p, d] : cases) {
        SCOPED_TRACE(p);
        EXPECT_DOUBLE_EQ(sixtyFortyDemand(p), d);
    }
}

TEST(CircuitDemand, EveryPrefixAndDemandValue) {
    struct Case {
        const char* label;
        int64_t power;
        double value;
        int64_t demand;
        DemandGroup group;
    };
    const Case cases[] = {
        // Flats: a percentage of 1 to 100, otherwise the 60/40 rule.
        {"NT1", 9000, 0, 5200, DemandGroup::Flats},
        {"ZT2", 10000, 6040, 5600, DemandGroup::Flats},
        {"NT1", 10000, 70, 7000, DemandGroup::Flats},
        {"NT1", 10000, 100, 10000, DemandGroup::Flats},
        {"NT1", 10000, 1, 100, DemandGroup::Flats},
        {"NT1", 10000, 101, 5600, DemandGroup::Flats},
        {"NT1", 10000, 0.6, 5600, DemandGroup::Flats},
        {"NT1", 5000, 0, 3000, DemandGroup::Flats}, // below 8000 W: 60 %
        // Workplaces: a percentage, otherwise in full; 6040 is the 60/40 rule.
        {"DT1", 4000, 0, 4000, DemandGroup::Workplaces},
        {"IT1", 4000, 50, 2000, DemandGroup::Workplaces},
        {"TD1", 4000, 0, 4000, DemandGroup::Workplaces},
        {"DT1", 10000, 6040, 5600, DemandGroup::Workplaces},
        // Elevators: a percentage, otherwise 55 %.
        {"AS1", 7000, 0, 3850, DemandGroup::Elevators},
        {"AS1", 7000, 60, 4200, DemandGroup::Elevators},
        {"AS1", 7001, 0, 3851, DemandGroup::Elevators}, // 3850.55 to whole watts
        {"AS1", 12000, 6040, 6400, DemandGroup::Elevators},
        // Common loads in full: common-area and staircase boards, lighting circuits.
        {"U1", 1500, 0, 1500, DemandGroup::Common},
        {"U1", 1500, 50, 1500, DemandGroup::Common},
        {"M", 600, 0, 600, DemandGroup::Common},
        {"", 800, 0, 800, DemandGroup::Common},
        // Anything else counts for nothing; prefixes are compared exactly.
        {"ATX", 5000, 0, 0, DemandGroup::None},
        {"Kazan", 5000, 0, 0, DemandGroup::None},
        {"nt1", 9000, 0, 0, DemandGroup::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.power));
        const CircuitDemand d = circuitdemand(c.label, c.power, c.value);
        EXPECT_EQ(d.demand, c.demand);
        EXPECT_EQ(d.group, c.group);
    }
}

// Boards other than a main board above 8000 W: the 60/40 rule, then the board kinds with a
// factor of their own.
TEST(BoardDemand, BoardKindsAndTheirTexts) {
    struct Case {
        const char* label;
        int64_t power;
        double own;
        int64_t demand;
        const char* factorText;
        const char* formula;
    };
    const Case cases[] = {
        {"NT1", 9000, 0, 5200, "Div=0.6+0.40", "EG=8000x0.6+(9000-8000)x0.4"},
        {"NT1", 8000, 0, 4800, "Div=0.6+0.40", ""},
        {"ZT1", 8001, 0, 4800, "Div=0.6+0.40", "EG=8000x0.6+(8001-8000)x0.4"},
        {"AT", 6000, 0, 3600, "Div=0.6+0.40", ""},
        {"Kazan", 12000, 0, 6400, "Div=0.6+0.40", "EG=8000x0.6+(12000-8000)x0.4"},
        {"AS1", 12000, 0, 6600, "Div=0,55", "EG=12000x0,55"},
        {"AS1", 12000, 70, 8400, "Div=0,7", "EG=12000x0,7"},
        {"AS1", 12000, 6040, 6400, "Div=0.6+0.40", "EG=8000x0.6+(12000-8000)x0.4"},
        {"AS1", 12000, 150, 6600, "Div=0,55", "EG=12000x0,55"},
        {"AS1", 5000, 0, 2750, "Div=0,55", "EG=5000x0,55"},
        {"DT1", 9000, 0, 9000, "Div=1", "EG=9000x1"},
        {"TD1", 9000, 45, 9000, "Div=1", "EG=9000x1"},
        {"IT1", 9000, 0, 9000, "Div=1", "EG=9000x1"},
        {"DT1", 9000, 6040, 5200, "Div=0.6+0.40", "EG=8000x0.6+(9000-8000)x0.4"},
        {"U1", 3000, 0, 3000, "Div=1", "EG=3000x1"},
        {"M1", 3000, 0, 3000, "Div=1", "EG=3000x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.power));
        const BoardDemand d = boarddemand(c.label, c.power, c.own, {}, 2);
        EXPECT_EQ(d.demand, c.demand);
        EXPECT_EQ(d.factorText, c.factorText);
        EXPECT_EQ(d.formula, c.formula);
        EXPECT_FALSE(d.buildingSummary);
    }
}

DemandSums sumsOf(const std::vector<std::tuple<std::string, int64_t, std::string>>& circuits) {
    DemandSums s;
    int k = 0;
    for (const auto& [label, power, demand] : circuits)
        s.add(++k, label, power, demand);
    return s;
}

// 12 flats of 10000 W (each 5600 W by the 60/40 rule) and an elevator of 7000 W (3850 W):
// P = 127000 W. Method 1 counts 13 boards (41 %), methods 2 and 3 the 12 flats (41 %).
TEST(BoardDemand, MainBoardByMethod) {
    std::vector<std::tuple<std::string, int64_t, std::string>> circuits;
    for (int i = 1; i <= 12; ++i)
        circuits.emplace_back("NT" + std::to_string(i), 10000, "6040");
    circuits.emplace_back("AS1", 7000, "");
    const DemandSums sums = sumsOf(circuits);
    ASSERT_EQ(sums.flats(), 12);
    ASSERT_EQ(sums.flatsDemand(), 67200);
    ASSERT_EQ(sums.specialDemand(), 3850);

    struct Case {
        int method;
        int64_t demand;
        const char* formula;
    };
    const Case cases[] = {
        {1, 52070, "EG=127000x0,41"},      // 0.41 × 127000
        {2, 53050, "EG=120000x0,41+3850"}, // 0.41 × 120000 + 3850
        {3, 31402, "EG=67200x0,41+3850"},  // 0.41 × 67200 + 3850
        {7, 53050, "EG=120000x0,41+3850"}, // an unknown method is method 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const BoardDemand d = boarddemand("AT", 127000, 45, sums, c.method);
        EXPECT_EQ(d.demand, c.demand);
        EXPECT_EQ(d.formula, c.formula);
        EXPECT_EQ(d.factorText, "Div=0,41");
        EXPECT_TRUE(d.buildingSummary);
    }
}

// Two flats give 100 %: the 60/40 rule applies to the whole board and no summary is drawn.
// Without an elevator the formula has no special part; 62 flats give 23 %.
TEST(BoardDemand, MainBoardSimultaneityEdges) {
    const DemandSums two = sumsOf({{"NT1", 9000, ""}, {"NT2", 9000, ""}});
    BoardDemand d = boarddemand("AT", 18000, 0, two, 2);
    EXPECT_EQ(d.demand, 8800);
    EXPECT_EQ(d.factorText, "Div=0.6+0.40");
    EXPECT_EQ(d.formula, "EG=8000x0.6+(18000-8000)x0.4");
    EXPECT_FALSE(d.buildingSummary);

    // Method 1 counts the elevator too: 1 flat and 1 elevator are 2 boards.
    d = boarddemand("AT", 16000, 0, sumsOf({{"NT1", 9000, ""}, {"AS1", 7000, ""}}), 1);
    EXPECT_EQ(d.demand, 8000);
    EXPECT_FALSE(d.buildingSummary);

    std::vector<std::tuple<std::string, int64_t, std::string>> many;
    for (int i = 1; i <= 62; ++i)
        many.emplace_back("ZT" + std::to_string(i), 10000, "");
    d = boarddemand("AT", 620000, 0, sumsOf(many), 2);
    EXPECT_EQ(d.demand, 142600); // 0.23 × 620000
    EXPECT_EQ(d.formula, "EG=620000x0,23");

    // A main board whose circuits feed no group: 45 % of nothing.
    d = boarddemand("AT", 20000, 0, sumsOf({{"Kazan", 20000, ""}}), 2);
    EXPECT_EQ(d.demand, 0);
    EXPECT_EQ(d.formula, "EG=0x0,45");
}

// `panogucu`'s building demand: with a factor of 1 the flats' demand and everything else.
TEST(BuildingDemand, FactorOneIncludesTheSpecialLoads) {
    // 2 flats of 9000 W (5200 W each), an elevator of 7000 W (3850 W), lighting 1000 W.
    const DemandSums s =
        sumsOf({{"NT1", 9000, ""}, {"NT2", 9000, ""}, {"AS1", 7000, ""}, {"", 1000, ""}});
    EXPECT_EQ(buildingDemand(26000, s, 2), 10400 + 3850 + 1000);
    EXPECT_EQ(buildingDemand(26000, s, 3), 10400 + 3850 + 1000);
    // Method 1 counts 3 boards: 45 % of the whole board.
    EXPECT_EQ(buildingDemand(26000, s, 1), 11700);
}

// A main board feeding NT1 (60/40) and the elevator AS1 (55 %) through risers, and a lighting
// circuit. `panogucu` counts it without storing the total and gives the building demand.
struct MainBoardFixture {
    Installation f;
    EntityId at, nt1, as1;

    MainBoardFixture() {
        at = f.board({0, 0}, "AT", 0, 1, "45", fixture::kMainBoard);
        nt1 = subBoard({100, 100}, "NT1", "6040", "9000W");
        as1 = subBoard({300, 100}, "AS1", "", "7000W");
        f.line({f.at(nt1), {100, 40}, f.slotApproach(at, 1), f.slotPoint(at, 1)}, "elkkolonhat3F");
        f.line({f.at(as1), {300, 30}, f.slotApproach(at, 2), f.slotPoint(at, 2)}, "elkkolonhat3F");
        const EntityId lamp = f.luminaire({-40, 80}, "J-100W");
        f.lineToSlot(f.at(lamp), at, 3, "elkisikhat");
    }
    EntityId subBoard(Point p, const char* label, const char* demand, const char* power) {
        const EntityId b = f.board(p, label, 0, 1, demand);
        const EntityId s = f.socket(p + Vec{22.5, 60}, power);
        f.lineToSlot(f.at(s), b, 1);
        ScriptedInteraction ui;
        linyesay(f.cad(), b, ui);
        return b;
    }
};

TEST(Panogucu, CountsWithoutStoringAndGivesTheBuildingDemand) {
    MainBoardFixture m;
    ScriptedInteraction ui;
    std::string label, demand = "önceki";
    EXPECT_EQ(panogucu(m.f.cad(), m.at, ui, label, demand, 2), 16100);
    EXPECT_EQ(label, "AT");
    // 1 flat: 100 %, so the flats' 5200 W plus the elevator's 3850 W and the lighting 100 W.
    EXPECT_EQ(demand, "9150");
    EXPECT_EQ(m.f.cad().cadEntityTag(m.at), 0);
    EXPECT_TRUE(ui.messages().empty());

    // A board of another block keeps the demand text it was given.
    demand = "önceki";
    EXPECT_EQ(panogucu(m.f.cad(), m.nt1, ui, label, demand, 2), 9000);
    EXPECT_EQ(label, "NT1");
    EXPECT_EQ(demand, "önceki");
}

TEST(Panogucu, StopsWithTheCountsMessage) {
    Installation f;
    const EntityId at = f.board({0, 0}, "AT", 0, 1, "", fixture::kMainBoard);
    const EntityId nt = f.board({100, 100}, "NT1");
    f.line({f.at(nt), {100, 40}, f.slotApproach(at, 1), f.slotPoint(at, 1)}, "elkkolonhat1F");
    ScriptedInteraction ui;
    std::string label, demand;
    EXPECT_EQ(panogucu(f.cad(), at, ui, label, demand, 2), 0);
    EXPECT_EQ(ui.messages(),
              (std::vector<std::string>{"Tablolardan birinde linye sayımı yapılmamış. Öncelikle "
                                        "çizimdeki seçili tablo için linye sayımı yaptırın."}));
}

TEST(Panogucuoku, StoredPowerOrTheMessage) {
    MainBoardFixture m;
    ScriptedInteraction ui;
    std::string label, demand;
    EXPECT_EQ(panogucuoku(m.f.cad(), m.at, ui, label, demand), 0);
    EXPECT_EQ(ui.messages(),
              (std::vector<std::string>{"AT Tablosunda  linye sayımı yapılmamış. Öncelikle "
                                        "çizimdeki seçili tablo için linye sayımı yaptırın."}));
    EXPECT_EQ(m.f.cad().selection().items(), (std::vector<EntityId>{m.at}));

    m.f.cad().cadSetEntityTag(m.at, 20000);
    EXPECT_EQ(panogucuoku(m.f.cad(), m.at, ui, label, demand), 20000);
    EXPECT_EQ(demand, "9000"); // 45 % of the stored power
    demand.clear();
    EXPECT_EQ(panogucuoku(m.f.cad(), m.nt1, ui, label, demand), 9000);
    EXPECT_EQ(demand, "");
}

// The riser walk takes the power and demand of the board it reaches from `panogucu`.
TEST(RiserToFeedingBoard, CountsTheBoardItReaches) {
    MainBoardFixture m;
    m.f.feed({-300, 0}, fixture::kSend, "T:ZT9=NT1");
    m.f.line({{-297.6, 0}, {-200, 0}, {-200, -100}, {0, -100}, {0, 0}}, "elkkolonhat3F");
    ScriptedInteraction ui;
    const RiserLength r = riserToFeedingBoard(m.f.cad(), "ZT9", ui, 2);
    EXPECT_EQ(r.boardLabel, "AT");
    EXPECT_EQ(r.boardPower, "16100");
    EXPECT_EQ(r.boardDemand, "9150");
}

} // namespace
} // namespace dvp
