// The cable tables at every row boundary (a current equal to a row's limit takes that row, a
// hundredth more the next one), their descriptions and failures, and the section searches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/cable_tables.h"

namespace dvp {
namespace {

// One row as the tables read, written out here by hand.
struct Expected {
    // section is in mm². limit is the largest current in amperes that a search still places in
    // this row. ground and air are the capacities the answers carry, with 0 where the table gives
    // none.
    int section;
    // searchLabel is what searchCable returns and describeLabel is what describeCable returns.
    // They differ in the three-phase main-in-air rows (5x against 4x) and in aluminium (3x16/16
    // against 3x16+16).
    const char* searchLabel;
    int limit;
    const char* describeLabel;
    int ground;
    int air;
};

struct TableCase {
    const char* name;
    CableTable table;
    int phases;
    std::vector<Expected> rows;
    const char* beyondMessage; // shown when a search passes the last row
};

// Within each case the rows rise in limit, which the boundary test relies on when it expects limit
// + 0.01 to land in the next row.
std::vector<TableCase> tableCases() {
    return {
        {"main in air, three-phase",
         CableTable::MainInAir,
         3,
         {{6, "5x6", 44, "4x6", 0, 44}, {10, "5x10", 61, "4x10", 0, 61}},
         ""},
        {"main in air, single-phase",
         CableTable::MainInAir,
         1,
         {{6, "2x6", 44, "2x6", 0, 44}, {10, "2x10", 61, "2x10", 0, 61}},
         ""},
        {"copper in ground, three-phase",
         CableTable::CopperInGround,
         3,
         {{6, "4x6", 56, "4x6", 56, 0},
          {10, "4x10", 75, "4x10", 75, 0},
          {16, "4x16", 98, "4x16", 98, 0},
          {25, "3x25+16", 128, "3x25+16", 128, 0},
          {35, "3x35+25", 157, "3x35+25", 157, 0},
          {50, "3x50+25", 185, "3x50+25", 185, 0},
          {70, "3x70+35", 228, "3x70+35", 228, 0},
          {95, "3x95+50", 275, "3x95+50", 275, 0},
          {120, "3x120+70", 313, "3x120+70", 313, 0},
          {150, "3x150+70", 353, "3x150+70", 353, 0},
          {185, "3x185+95", 399, "3x185+95", 399, 0},
          {240, "3x240+120", 464, "3x240+120", 464, 0}},
         "Üç faz beslemede 240 milimetre kareden daha büyük kesitte kablo yoktur."},
        {"copper in ground, single-phase",
         CableTable::CopperInGround,
         1,
         {{4, "2x4", 53, "2x4", 53, 38},
          {6, "2x6", 66, "2x6", 66, 48},
          {10, "2x10", 88, "2x10", 88, 66},
          {16, "2x16", 116, "2x16", 116, 88},
          {25, "2x25", 150, "2x25", 150, 118},
          {35, "2x35", 181, "2x35", 181, 144},
          {50, "2x50", 215, "2x50", 215, 175},
          {70, "2x70", 264, "2x70", 264, 224},
          {95, "2x95", 317, "2x95", 317, 270},
          {120, "2x120", 360, "2x120", 360, 314},
          {150, "2x150", 406, "2x150", 406, 361},
          {185, "2x185", 458, "2x185", 458, 411},
          {240, "2x240", 537, "2x240", 537, 483}},
         ""},
        {"aluminium in ground",
         CableTable::AluminiumInGround,
         3,
         {{16, "3x16/16", 78, "3x16+16", 78, 0},
          {25, "3x25/16", 100, "3x25+16", 100, 0},
          {35, "3x35/16", 120, "3x35+25", 120, 0},
          {50, "3x50/25", 145, "3x50+25", 145, 0},
          {70, "3x70/35", 175, "3x70+35", 175, 0},
          {95, "3x95/50", 215, "3x95+50", 215, 0},
          {120, "3x120/70", 245, "3x120+70", 245, 0},
          {150, "3x150/70", 275, "3x150+70", 275, 0},
          {185, "3x185/95", 310, "3x185+95", 310, 0},
          {240, "3x240/120", 360, "3x240+120", 360, 0}},
         "Üç faz beslemede 240 milimetre kareden daha büyük kesitte alvinal kablo yoktur."},
        {"riser in air, three-phase",
         CableTable::RiserInAir,
         3,
         {{4, "5x4", 34, "5x4", 0, 34},
          {6, "5x6", 43, "5x6", 0, 43},
          {10, "5x10", 60, "5x10", 0, 60},
          {16, "5x16", 82, "5x16", 0, 82},
          {25, "5x25", 108, "5x25", 0, 108},
          {35, "5x35", 135, "5x35", 0, 135}},
         ""},
        {"riser in air, single-phase",
         CableTable::RiserInAir,
         1,
         {{4, "3x4", 38, "3x4", 0, 38},
          {6, "3x6", 48, "3x6", 0, 48},
          {10, "3x10", 66, "3x10", 0, 66},
          {16, "3x16", 88, "3x16", 0, 88},
          {25, "3x25", 118, "3x25", 0, 118},
          {35, "3x35", 144, "3x35", 0, 144}},
         ""},
    };
}

// For copper in ground, three-phase, 56 A gives 4x6 and 56.01 A gives 4x10. After the last row,
// 464.01 A gives no cable, only the table's message.
TEST(CableTables, SearchTakesEachRowUpToItsLimitAndTheNextOneJustAbove) {
    for (const TableCase& t : tableCases()) {
        SCOPED_TRACE(t.name);
        for (size_t i = 0; i < t.rows.size(); ++i) {
            const Expected& row = t.rows[i];
            SCOPED_TRACE(row.searchLabel);
            const CableAnswer at = searchCable(t.table, t.phases, row.limit);
            EXPECT_EQ(at.label, row.searchLabel);
            EXPECT_EQ(at.section, row.section);
            EXPECT_EQ(at.groundCapacity, row.ground);
            EXPECT_EQ(at.airCapacity, row.air);
            // A cable that is found carries no message.
            EXPECT_EQ(at.message, "");
            const CableAnswer above = searchCable(t.table, t.phases, row.limit + 0.01);
            if (i + 1 < t.rows.size()) {
                EXPECT_EQ(above.label, t.rows[i + 1].searchLabel);
            } else {
                // Past the last row there is no cable: the calculation ends after the message.
                EXPECT_FALSE(above.found());
                EXPECT_EQ(above.message, t.beyondMessage);
            }
        }
        // 0.5 A lies below every first limit, so it takes the first row, and a NaN current finds
        // no cable.
        EXPECT_EQ(searchCable(t.table, t.phases, 0.5).label, t.rows.front().searchLabel);
        EXPECT_FALSE(searchCable(t.table, t.phases, std::nan("")).found());
    }
}

TEST(CableTables, DescribeGivesTheLabelAndCapacityOfEachSection) {
    for (const TableCase& t : tableCases()) {
        SCOPED_TRACE(t.name);
        for (const Expected& row : t.rows) {
            SCOPED_TRACE(row.describeLabel);
            const CableAnswer d = describeCable(t.table, t.phases, row.section);
            EXPECT_EQ(d.label, row.describeLabel);
            EXPECT_EQ(d.groundCapacity, row.ground);
            EXPECT_EQ(d.airCapacity, row.air);
        }
        // 300 mm² is above the largest section of every table and 2.5 mm² is below the smallest,
        // so neither is described.
        EXPECT_FALSE(describeCable(t.table, t.phases, 300).found());
        EXPECT_FALSE(describeCable(t.table, t.phases, 2.5).found());
    }
}

TEST(CableTables, EdgesOfTheTables) {
    // Three-phase in ground starts at 6 mm²; 4 mm² is only described.
    EXPECT_EQ(searchCable(CableTable::CopperInGround, 3, 56).label, "4x6");
    EXPECT_EQ(searchCable(CableTable::CopperInGround, 3, 56.01).label, "4x10");
    // 4 mm² can be described although no search row holds it, and it has its own capacity of 44 A.
    const CableAnswer four = describeCable(CableTable::CopperInGround, 3, 4);
    EXPECT_EQ(four.label, "4x4");
    EXPECT_EQ(four.groundCapacity, 44);
    // 16 mm² is described with the capacity its search row admits.
    EXPECT_EQ(describeCable(CableTable::CopperInGround, 3, 16).groundCapacity, 98);

    // Single-phase in ground: 300 A is above the 264 A limit of 2x70 but within the 317 A of 2x95,
    // so 2x95 is taken. 340 A is above 317 and takes 2x120 at 360.
    const CableAnswer single = searchCable(CableTable::CopperInGround, 1, 300);
    EXPECT_EQ(single.label, "2x95");
    EXPECT_EQ(single.section, 95);
    EXPECT_EQ(single.groundCapacity, 317);
    EXPECT_EQ(single.airCapacity, 270);
    EXPECT_EQ(searchCable(CableTable::CopperInGround, 1, 340).label, "2x120");

    // Search and describe name the same aluminium row differently: 3x25/16 against 3x25+16.
    EXPECT_EQ(searchCable(CableTable::AluminiumInGround, 3, 100).label, "3x25/16");
    EXPECT_EQ(describeCable(CableTable::AluminiumInGround, 3, 25).label, "3x25+16");
    // Aluminium is three-phase only, silently.
    const CableAnswer alu1 = searchCable(CableTable::AluminiumInGround, 1, 10);
    EXPECT_FALSE(alu1.found());
    EXPECT_EQ(alu1.message, "");

    // Describing a section the in-ground tables lack says why.
    EXPECT_EQ(describeCable(CableTable::CopperInGround, 3, 300).message,
              "Üç faz beslemede 240 milimetre kareden daha büyük kesitte kablo yoktur.");
    EXPECT_EQ(describeCable(CableTable::CopperInGround, 1, 300).message,
              "Tek faz beslemede 240 milimetre kareden daha büyük kesitte kablo yoktur."
              "Anabesleme hattı hesaplarınızı Üçfaz olarak tekrar yapınız.");
    // A section below the aluminium table gets the same above-240 text as a section above the
    // copper table.
    EXPECT_EQ(describeCable(CableTable::AluminiumInGround, 3, 10).message,
              "Üç faz beslemede 240 milimetre kareden daha büyük kesitte kablo yoktur.");
    // The in-air tables give no reason for a section they lack.
    EXPECT_EQ(describeCable(CableTable::RiserInAir, 3, 50).message, "");
    EXPECT_EQ(describeCable(CableTable::MainInAir, 3, 16).message, "");
}

TEST(SectionSearches, MainFeederRiserAndNextSection) {
    struct MainCase {
        double unitDrop, allowance;
        std::optional<SectionFit> expected;
    };
    // As these cases show, the fit is the first section from 6 mm² up whose drop, unitDrop /
    // section, stays within the allowance. 9 / 6 = 1.5 fits at 6. 9.01 / 6 ≈ 1.502 does not, so 10
    // gives 0.901. 277.5 / 185 = 1.5 is the last fit.
    const MainCase mains[] = {
        {9, 1.5, SectionFit{6, 1.5}},       // exactly at the allowance
        {9.01, 1.5, SectionFit{10, 0.901}}, // no 4 mm² main feeder
        {0.1, 1.5, SectionFit{6, 0.1 / 6}},
        {277.5, 1.5, SectionFit{185, 1.5}}, // the last section
        {277.6, 1.5, std::nullopt},         // 240 is not tried
        {1, -0.1, std::nullopt},
    };
    for (const MainCase& c : mains) {
        SCOPED_TRACE(c.unitDrop);
        const auto fit = kesitbulanana(c.unitDrop, c.allowance);
        // ASSERT ends this case as soon as one side has a value and the other does not, before the
        // optional is read.
        ASSERT_EQ(fit.has_value(), c.expected.has_value());
        if (fit) {
            EXPECT_EQ(fit->section, c.expected->section);
            EXPECT_DOUBLE_EQ(fit->drop, c.expected->drop);
        }
    }

    // Riser: 4 mm² first, the circuit's drop counts against the allowance.
    EXPECT_EQ(kesitbulkolona(4, 0.5, 1.5), (SectionFit{4, 1}));
    // For a riser the circuit's drop is added to the fit's own drop. 4/4 + 0.5 = 1.5 keeps 4 mm²
    // with drop 1, while 4.1/4 + 0.5 = 1.525 moves to 6. A circuit drop of 1.6 alone exceeds 1.5.
    // 185.1/185 + 0.5 > 1.5 finds nothing, because 240 mm² is not tried.
    EXPECT_EQ(kesitbulkolona(4.1, 0.5, 1.5), (SectionFit{6, 4.1 / 6}));
    EXPECT_EQ(kesitbulkolona(2, 0.5, 1.5, 10), (SectionFit{10, 0.2})); // from the minimum
    EXPECT_EQ(kesitbulkolona(10, 1.6, 1.5), std::nullopt);
    EXPECT_EQ(kesitbulkolona(185.1, 0.5, 1.5), std::nullopt);

    // Each pair is a section and the section kesitbuyut gives after it. 120 goes to 240, and 150,
    // 240, 2.5 and 0 each give 0.
    const std::pair<double, int> steps[] = {{4, 6},   {6, 10},  {10, 16}, {16, 25},  {25, 35},
                                            {35, 50}, {50, 70}, {70, 95}, {95, 120}, {120, 240},
                                            {150, 0}, {240, 0}, {2.5, 0}, {0, 0}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(kesitbuyut(from), to) << from;
}

} // namespace
} // namespace dvp
