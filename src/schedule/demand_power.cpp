// Demand power of boards and the building (see demand_power.h).
#include "schedule/demand_power.h"

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "schedule/count_board.h"
#include "schedule/schedule_table.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.starts_with(prefix);
}

// Percent of the simultaneity table by the upper end of each row from 6 on.
struct SimultaneityRow {
    int upTo;
    int percent;
};
// Rows are searched in order, and the first whose upTo is at least the count gives the percent.
// Example: 12 gives 41, 61 gives 24, 62 and up fall through to 23.
constexpr SimultaneityRow kSimultaneity[] = {
    {10, 43}, {15, 41}, {20, 39}, {25, 36}, {30, 34}, {35, 31},
    {40, 29}, {45, 28}, {50, 26}, {55, 25}, {61, 24},
};

// Demands are rounded half to even, so 2500.5 W becomes 2500.
int64_t wholeWatts(double w) {
    return static_cast<int64_t>(roundHalfEven(w));
}

std::string factorText(double f) {
    return "Div=" + formatNumber(f);
}

// "EG=" + power + "x" + factor.
std::string productFormula(int64_t power, double f) {
    std::string text = "EG=";
    text += formatNumber(static_cast<long long>(power));
    text += "x";
    text += formatNumber(f);
    return text;
}

// Rule 1 of the board demand: the 60/40 rule of the whole board.
BoardDemand sixtyFortyBoard(int64_t power) {
    BoardDemand d;
    // Example: 12000 W gives 8000 × 0.6 + 4000 × 0.4 = 6400.
    d.demand = wholeWatts(sixtyFortyDemand(static_cast<double>(power)));
    d.factorText = kSixtyFortyFactorText;
    d.sixtyForty = true;
    // At or below 8000 W no formula text is set. The demand is then just 60 % of the power.
    if (power > 8000)
        d.formula =
            "EG=8000x0.6+(" + formatNumber(static_cast<long long>(power)) + "-" + "8000)x0.4";
    return d;
}

BoardDemand factorBoard(int64_t power, double f) {
    BoardDemand d;
    d.factor = f;
    d.demand = wholeWatts(f * static_cast<double>(power));
    d.factorText = factorText(f);
    d.formula = productFormula(power, f);
    return d;
}

// Any method outside 1..3 is treated as method 2.
int validMethod(int method) {
    return method >= 1 && method <= 3 ? method : 2;
}

// The number the simultaneity table is read with: method 1 counts the flats, workplaces and
// elevators, methods 2 and 3 the flats.
int simultaneityCount(const DemandSums& s, int method) {
    if (method == 1)
        return s.flats() + s.groupCount(DemandGroup::Workplaces) +
               s.groupCount(DemandGroup::Elevators);
    return s.flats();
}

} // namespace

BoardKind boardKindOf(std::string_view label) {
    // Prefixes are matched case-sensitively and in this order. Example: "NT3" is a flat board,
    // "AS1" an elevator board, an empty label is Other.
    if (startsWith(label, "AT"))
        return BoardKind::Main;
    if (startsWith(label, "NT") || startsWith(label, "ZT"))
        return BoardKind::Flat;
    if (startsWith(label, "DT") || startsWith(label, "TD") || startsWith(label, "IT"))
        return BoardKind::Workplace;
    if (startsWith(label, "AS"))
        return BoardKind::Elevator;
    if (startsWith(label, "U"))
        return BoardKind::Common;
    if (startsWith(label, "M"))
        return BoardKind::Staircase;
    return BoardKind::Other;
}

DemandGroup demandGroupOf(std::string_view circuitLabel) {
    // A circuit with no label counts as a common load. Main and unrecognised boards get None and
    // contribute no demand.
    if (circuitLabel.empty())
        return DemandGroup::Common;
    switch (boardKindOf(circuitLabel)) {
    case BoardKind::Flat:
        return DemandGroup::Flats;
    case BoardKind::Workplace:
        return DemandGroup::Workplaces;
    case BoardKind::Elevator:
        return DemandGroup::Elevators;
    case BoardKind::Common:
    case BoardKind::Staircase:
        return DemandGroup::Common;
    default:
        return DemandGroup::None;
    }
}

int simultaneityPercent(int n) {
    if (n == 1 || n == 2)
        return 100;
    // For n = 1 or 2 the factor is 1, which boarddemand and buildingDemand treat as the case
    // without simultaneity.
    if (n <= 5)
        return 45; // 0, 3, 4, 5 (and a count below 0, which no board has)
    for (const SimultaneityRow& row : kSimultaneity)
        if (n <= row.upTo)
            return row.percent;
    return 23;
}

double simultaneityFactor(int n) {
    return simultaneityPercent(n) / 100.0;
}

double sixtyFortyDemand(double power) {
    if (power <= 8000)
        return 0.6 * power;
    return 8000 * 0.6 + (power - 8000) * 0.4;
}

double demandValueOf(std::string_view text) {
    return parseLeadingNumber(text);
}

// A demand value from 1 to 100 is read as a percent. Anything else falls back to the group's
// default.
bool isDemandPercentage(double value) {
    return value >= 1 && value <= 100;
}

CircuitDemand circuitdemand(std::string_view label, int64_t power, double demandValue) {
    const double p = static_cast<double>(power);
    CircuitDemand c;
    c.group = demandGroupOf(label);
    const bool percentage = isDemandPercentage(demandValue);
    double d = 0;
    switch (c.group) {
    case DemandGroup::None:
        return c;
    case DemandGroup::Flats:
        // Example: a flat circuit of 5000 W with demand text "40" gives 2000. Without a percent it
        // gives 3000 by the 60/40 rule.
        d = percentage ? p * demandValue / 100 : sixtyFortyDemand(p);
        break;
    case DemandGroup::Workplaces:
        d = percentage ? p * demandValue / 100 : p;
        break;
    case DemandGroup::Elevators:
        // Example: an elevator of 10000 W without a percent gives 5500.
        d = percentage ? p * demandValue / 100 : 0.55 * p;
        break;
    case DemandGroup::Common:
        d = p; // common loads count in full; their boards carry no percentage of their own
        break;
    }
    // The 60/40 marker overrides any group's result except None, which returned above.
    if (demandValue == kSixtyFortyValue)
        d = sixtyFortyDemand(p);
    c.demand = wholeWatts(d);
    return c;
}

void DemandSums::add(int number, const std::string& label, int64_t p,
                     const std::string& demandText) {
    const CircuitDemand c = circuitdemand(label, p, demandValueOf(demandText));
    circuits.push_back({number, label, p, c.demand, c.group});
    // The sums are indexed by the group's enum value, so a None circuit is still counted in its
    // own slot.
    const size_t g = size_t(c.group);
    count[g] += 1;
    power[g] += p;
    demand[g] += c.demand;
}

int64_t DemandSums::specialDemand() const {
    return groupDemand(DemandGroup::Workplaces) + groupDemand(DemandGroup::Elevators) +
           groupDemand(DemandGroup::Common);
}

int64_t DemandSums::specialPower() const {
    return groupPower(DemandGroup::Workplaces) + groupPower(DemandGroup::Elevators) +
           groupPower(DemandGroup::Common);
}

BoardDemand boarddemand(std::string_view label, int64_t power, double ownDemand,
                        const DemandSums& sums, int method) {
    const BoardKind kind = boardKindOf(label);
    // The simultaneity path applies only to a main board above 8000 W. A smaller main board falls
    // through to the 60/40 rule.
    if (kind == BoardKind::Main && power > 8000) {
        method = validMethod(method);
        const double f = simultaneityFactor(simultaneityCount(sums, method));
        // One or two counted units give factor 1, and the main board then uses the 60/40 rule.
        if (f == 1)
            return sixtyFortyBoard(power);
        const int64_t special = sums.specialDemand();
        BoardDemand d;
        d.factor = f;
        d.factorText = factorText(f);
        d.buildingSummary = true;
        if (method == 1) {
            d.demand = wholeWatts(f * static_cast<double>(power));
            d.formula = productFormula(power, f);
            return d;
        }
        // Method 2 applies the factor to the flats' installed power, method 3 to their demand.
        // Both add the other groups' demand unfactored. Example, method 2: 12 flats give 0.41, so
        // 60000 W of flats plus 3000 special gives 27600.
        const int64_t base = method == 2 ? sums.flatsPower() : sums.flatsDemand();
        d.demand = wholeWatts(f * static_cast<double>(base)) + special;
        d.formula = productFormula(base, f);
        if (special != 0)
            d.formula += '+' + std::to_string(special);
        return d;
    }
    // Rules 1 and 2: the 60/40 rule, then the board kinds with a factor of their own.
    const bool sixtyFortyAsked = ownDemand == kSixtyFortyValue;
    // Flat and Main boards (at most 8000 W) reach the 60/40 rule whatever their own demand value.
    switch (kind) {
    case BoardKind::Elevator:
        if (sixtyFortyAsked)
            break;
        return factorBoard(power, isDemandPercentage(ownDemand) ? ownDemand / 100 : 0.55);
    case BoardKind::Workplace:
    case BoardKind::Common:
    case BoardKind::Staircase:
        if (sixtyFortyAsked)
            break;
        return factorBoard(power, 1);
    default:
        break;
    }
    return sixtyFortyBoard(power);
}

int64_t buildingDemand(int64_t power, const DemandSums& sums, int method) {
    method = validMethod(method);
    const double f = simultaneityFactor(simultaneityCount(sums, method));
    const int64_t special = sums.specialDemand();
    // With factor 1, the flats' summed demand is used rather than the 60/40 rule on the total,
    // which differs from boarddemand.
    if (f == 1)
        return sums.flatsDemand() + special;
    if (method == 1)
        return wholeWatts(f * static_cast<double>(power));
    const int64_t base = method == 2 ? sums.flatsPower() : sums.flatsDemand();
    return wholeWatts(f * static_cast<double>(base)) + special;
}

int64_t panogucu(Cad& cad, EntityId board, Interaction& ui, std::string& label,
                 std::string& demandText, int method, LabelIndex* labels) {
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    // A board that is not a block gives 0 and leaves label and demandText untouched.
    if (!view.isBlock(board))
        return 0;
    label = view.firstAttribute(board).value_or("");
    CountOptions options;
    // The count runs silently and does not store its total. Its walk errors use the drawing
    // wording.
    options.silent = true;
    options.storeTotal = false;
    options.walk.wording = WalkWording::Drawing;
    const CountResult counted = linyesay(cad, board, ui, options, labels);
    // Any outcome other than a listed count gives power 0.
    if (counted.outcome != CountResult::Outcome::Listed)
        return 0;
    const ScheduleBoard classified = scheduleBoardOf(cad, counted);
    DemandSums sums;
    for (size_t i = 0; i < classified.circuits.size(); ++i) {
        const ScheduleCircuit& c = classified.circuits[i];
        // Circuits are numbered from 1 in table order.
        sums.add(static_cast<int>(i + 1), c.label, c.power, c.demand);
    }
    const std::string block(trimBlanks(view.blockName(board)));
    // Only these two block names get a building demand. For other boards demandText keeps whatever
    // the caller passed.
    if (block == "Ana Işık Panosu" || block == "Sayac Panosu")
        demandText = std::to_string(buildingDemand(counted.total, sums, method));
    return counted.total;
}

int64_t panogucuoku(Cad& cad, EntityId board, Interaction& ui, std::string& label,
                    std::string& demandText) {
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    label = view.firstAttribute(board).value_or("");
    const int32_t stored = cad.cadEntityTag(board);
    // A tag of 0 means no stored power. The board is selected, the command cancelled and 0
    // returned.
    if (stored == 0) {
        ui.message(label + kStoredPowerMissingTail);
        cad.cadUnselectAll();
        cad.cadSelectEntity(board);
        cad.cadCancelCommand();
        return 0;
    }
    if (boardKindOf(label) == BoardKind::Main)
        demandText = std::to_string(wholeWatts(simultaneityFactor(0) * stored));
    return stored;
}

BoardPowerOf countedBoardPower(Cad& cad, Interaction& ui, int method, LabelIndex* labels) {
    // The returned function holds references to cad and ui, which must outlive it. labels is
    // copied as a pointer.
    return [&cad, &ui, method, labels](EntityId board) {
        std::string label, demand;
        const int64_t power = panogucu(cad, board, ui, label, demand, method, labels);
        return BoardPowerText{std::to_string(power), demand};
    };
}

RiserLength riserToFeedingBoard(Cad& cad, const std::string& boardName, Interaction& ui, int method,
                                LabelIndex* labels) {
    // Each board the riser search reaches is recounted through panogucu, with this method and
    // label index.
    return kolonhattibeslemeboyu(cad, boardName, countedBoardPower(cad, ui, method, labels));
}

} // namespace dvp
