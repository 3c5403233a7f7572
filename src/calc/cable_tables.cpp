// The cable tables as data (each row written once) and the searches over them.
#include "calc/cable_tables.h"

#include <cmath>

namespace dvp {

namespace {

// clang-format off
// phases, section, search label, describe label, search limit, ground, air
constexpr CableRow kMainInAir[] = {
    {3, 6,  "5x6",  "4x6",  44, 0, 44},
    {3, 10, "5x10", "4x10", 61, 0, 61},
    {1, 6,  "2x6",  "2x6",  44, 0, 44},
    {1, 10, "2x10", "2x10", 61, 0, 61},
};

// Three-phase rows carry only the capacity in ground, which is their search limit (so 16 mm²
// is described with the 98 A its search admits). The 4 mm² three-phase row is only described.
constexpr CableRow kCopperInGround[] = {
    {3, 4,   nullptr,     "4x4",       0,   44,  0},
    {3, 6,   "4x6",       "4x6",       56,  56,  0},
    {3, 10,  "4x10",      "4x10",      75,  75,  0},
    {3, 16,  "4x16",      "4x16",      98,  98,  0},
    {3, 25,  "3x25+16",   "3x25+16",   128, 128, 0},
    {3, 35,  "3x35+25",   "3x35+25",   157, 157, 0},
    {3, 50,  "3x50+25",   "3x50+25",   185, 185, 0},
    {3, 70,  "3x70+35",   "3x70+35",   228, 228, 0},
    {3, 95,  "3x95+50",   "3x95+50",   275, 275, 0},
    {3, 120, "3x120+70",  "3x120+70",  313, 313, 0},
    {3, 150, "3x150+70",  "3x150+70",  353, 353, 0},
    {3, 185, "3x185+95",  "3x185+95",  399, 399, 0},
    {3, 240, "3x240+120", "3x240+120", 464, 464, 0},
    {1, 4,   "2x4",       "2x4",       53,  53,  38},
    {1, 6,   "2x6",       "2x6",       66,  66,  48},
    {1, 10,  "2x10",      "2x10",      88,  88,  66},
    {1, 16,  "2x16",      "2x16",      116, 116, 88},
    {1, 25,  "2x25",      "2x25",      150, 150, 118},
    {1, 35,  "2x35",      "2x35",      181, 181, 144},
    {1, 50,  "2x50",      "2x50",      215, 215, 175},
    {1, 70,  "2x70",      "2x70",      264, 264, 224},
    {1, 95,  "2x95",      "2x95",      317, 317, 270},
    {1, 120, "2x120",     "2x120",     360, 360, 314},
    {1, 150, "2x150",     "2x150",     406, 406, 361},
    {1, 185, "2x185",     "2x185",     458, 458, 411},
    {1, 240, "2x240",     "2x240",     537, 537, 483},
};

// Aluminium rows use a slash in the search label and a plus in the describe label, so a search and
// a describe of 25 mm² give "3x25/16" and "3x25+16".
constexpr CableRow kAluminiumInGround[] = {
    {3, 16,  "3x16/16",   "3x16+16",   78,  78,  0},
    {3, 25,  "3x25/16",   "3x25+16",   100, 100, 0},
    {3, 35,  "3x35/16",   "3x35+25",   120, 120, 0},
    {3, 50,  "3x50/25",   "3x50+25",   145, 145, 0},
    {3, 70,  "3x70/35",   "3x70+35",   175, 175, 0},
    {3, 95,  "3x95/50",   "3x95+50",   215, 215, 0},
    {3, 120, "3x120/70",  "3x120+70",  245, 245, 0},
    {3, 150, "3x150/70",  "3x150+70",  275, 275, 0},
    {3, 185, "3x185/95",  "3x185+95",  310, 310, 0},
    {3, 240, "3x240/120", "3x240+120", 360, 360, 0},
};

// Riser rows have no capacity in ground; their search limit equals their capacity in air.
constexpr CableRow kRiserInAir[] = {
    {3, 4,  "5x4",  "5x4",  34,  0, 34},
    {3, 6,  "5x6",  "5x6",  43,  0, 43},
    {3, 10, "5x10", "5x10", 60,  0, 60},
    {3, 16, "5x16", "5x16", 82,  0, 82},
    {3, 25, "5x25", "5x25", 108, 0, 108},
    {3, 35, "5x35", "5x35", 135, 0, 135},
    {1, 4,  "3x4",  "3x4",  38,  0, 38},
    {1, 6,  "3x6",  "3x6",  48,  0, 48},
    {1, 10, "3x10", "3x10", 66,  0, 66},
    {1, 16, "3x16", "3x16", 88,  0, 88},
    {1, 25, "3x25", "3x25", 118, 0, 118},
    {1, 35, "3x35", "3x35", 144, 0, 144},
};

// kesitbulanana and kesitbulkolona try these sections smallest first.
constexpr int kMainSections[] = {6, 10, 16, 25, 35, 50, 70, 95, 120, 150, 185};
constexpr int kRiserSections[] = {4, 6, 10, 16, 25, 35, 50, 70, 95, 120, 150, 185};
// clang-format on

CableAnswer answerOf(const CableRow& row, const char* label) {
    // Only the label, section and both capacities are filled; the message stays as a default
    // CableAnswer has it.
    CableAnswer a;
    a.label = label;
    a.section = row.section;
    a.groundCapacity = row.ground;
    a.airCapacity = row.air;
    return a;
}

// The message a table gives when a search runs past its last row.
const char* searchFailureMessage(CableTable table, int phases) {
    // Only three-phase searches in the two ground tables carry a message; single-phase searches
    // and the air tables fail with none.
    if (phases != 3)
        return nullptr;
    switch (table) {
    case CableTable::CopperInGround:
        return kNoThreePhaseCableMessage;
    case CableTable::AluminiumInGround:
        return kNoThreePhaseAluminiumMessage;
    default:
        return nullptr;
    }
}

// The message a table gives when asked to describe a section it has no row for.
const char* describeFailureMessage(CableTable table, int phases) {
    // Unlike a search, a describe in copper also reports a missing single-phase section.
    switch (table) {
    case CableTable::CopperInGround:
        return phases == 3   ? kNoThreePhaseCableMessage
               : phases == 1 ? kNoSinglePhaseCableMessage
                             : nullptr;
    case CableTable::AluminiumInGround:
        return phases == 3 ? kNoThreePhaseCableMessage : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

std::span<const CableRow> cableRows(CableTable table) {
    switch (table) {
    case CableTable::MainInAir:
        return kMainInAir;
    case CableTable::CopperInGround:
        return kCopperInGround;
    case CableTable::AluminiumInGround:
        return kAluminiumInGround;
    case CableTable::RiserInAir:
        return kRiserInAir;
    }
    // An unlisted table gives an empty span, so both searches find no row.
    return {};
}

CableAnswer searchCable(CableTable table, int phases, double current) {
    // Within one phase count the limits rise, so the first row whose limit is at least the current
    // is the smallest cable that carries it. For example, copper in ground, three-phase, 60 A
    // passes over 56 and picks "4x10" (75). A NaN or infinite current skips the loop, and rows
    // without a search label are never picked.
    if (std::isfinite(current))
        for (const CableRow& row : cableRows(table))
            if (row.phases == phases && row.searchLabel && current <= row.limit)
                return answerOf(row, row.searchLabel);
    CableAnswer none;
    if (const char* m = searchFailureMessage(table, phases))
        none.message = m;
    return none;
}

CableAnswer describeCable(CableTable table, int phases, double section) {
    // The section must match exactly as a double: 16 finds its row, 16.5 finds none.
    for (const CableRow& row : cableRows(table))
        if (row.phases == phases && row.section == section)
            return answerOf(row, row.describeLabel);
    CableAnswer none;
    if (const char* m = describeFailureMessage(table, phases))
        none.message = m;
    return none;
}

// This returns the smallest main section whose drop stays within the allowance, with that drop.
// For unitDrop 120 and allowance 5: 120/6 = 20, 120/10 = 12, 120/16 = 7.5, and 120/25 = 4.8 ≤ 5,
// so the result is {25, 4.8}. Past 185, or with a non-finite input, there is no result.
std::optional<SectionFit> kesitbulanana(double unitDrop, double allowance) {
    if (!std::isfinite(unitDrop) || !std::isfinite(allowance))
        return std::nullopt;
    for (int s : kMainSections)
        if (unitDrop / s <= allowance)
            return SectionFit{s, unitDrop / s};
    return std::nullopt;
}

// Sections below fromSection are skipped, and the circuit drop is added in the check but not in
// the result. For 60, 1, 4 and 10: 60/10 + 1 = 7, 60/16 + 1 = 4.75, and 60/25 + 1 = 3.4 ≤ 4, so
// the result is {25, 2.4}.
std::optional<SectionFit> kesitbulkolona(double riserUnitDrop, double circuitDrop, double allowance,
                                         double fromSection) {
    if (!std::isfinite(riserUnitDrop) || !std::isfinite(circuitDrop) || !std::isfinite(allowance))
        return std::nullopt;
    for (int s : kRiserSections)
        if (s >= fromSection && riserUnitDrop / s + circuitDrop <= allowance)
            return SectionFit{s, riserUnitDrop / s};
    return std::nullopt;
}

// An exact table value gives the next larger section, so 16 gives 25 and 120 gives 240; any other
// value, 240 included, gives 0.
int kesitbuyut(double section) {
    constexpr int steps[][2] = {{4, 6},   {6, 10},  {10, 16}, {16, 25},  {25, 35},
                                {35, 50}, {50, 70}, {70, 95}, {95, 120}, {120, 240}};
    for (const auto& s : steps)
        if (section == s[0])
            return s[1];
    return 0;
}

} // namespace dvp
