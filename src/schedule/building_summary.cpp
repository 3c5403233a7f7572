// The summary of the building drawn under a main board's schedule: method 1 in one line;
// methods 2 and 3 as blocks of flats, elevators, common loads and workplaces, and the
// building's installed power, demand and demand factor.
#include <algorithm>

#include "engine/numbers.h"
#include "schedule/schedule_plot.h"

namespace dvp {

namespace {

// Row pitch of every block. With rowY, a block's header row 0 sits at top-40 and row i sits kRow
// lower per row. For example, top 1000 puts row 3 at 1000-40-60 = 900.
constexpr int kRow = 20;

std::string num(int64_t v) {
    return std::to_string(v);
}

// Rounds with roundHalfEven before the integer cast, so the cast never silently drops a fraction
// of a watt.
int64_t wholeWatts(double w) {
    return static_cast<int64_t>(roundHalfEven(w));
}

// Row i of a block whose header row is at `top` (row 0).
int rowY(int top, int i) {
    return top - 40 - kRow * i;
}

// Draws one vertical border per x between the two heights; the blocks use it to close their
// columns after the row count is known.
void verticals(TablePlot& plot, std::initializer_list<int> xs, int from, int to) {
    for (int x : xs)
        plot.line(x, from, x, to);
}

} // namespace

void plotBuildingSummary(TablePlot& plot, int yt, const ScheduleTable& table) {
    const DemandSums& s = table.sums;
    const double f = table.totals.demand.factor;
    const std::string fs = formatNumber(f);
    const int64_t P = table.totals.power;
    // Any method outside 1–3 is drawn as method 2; for example, 0 or 4 gives the block layout with
    // the factor applied to installed flat power.
    const int method = table.method >= 1 && table.method <= 3 ? table.method : 2;
    if (method == 1) {
        plot.text(75, yt - 40,
                  "Kurulu Güç =" + num(P) + " W ve " + "Bina Talep Gücü =" + num(P) + " x " + fs +
                      " = " + num(wholeWatts(f * static_cast<double>(P))) + " W" +
                      " ve daire sayısı = " + num(table.totals.counts[1]),
                  kAlignLeft);
        return;
    }
    // Collects pointers into s.circuits in their stored order, so rows follow the table's circuit
    // order.
    auto circuitsOf = [&](auto pred) {
        std::vector<const DemandCircuit*> out;
        for (const DemandCircuit& c : s.circuits)
            if (pred(c))
                out.push_back(&c);
        return out;
    };

    // 1. Flats, left.
    const auto flats =
        circuitsOf([](const DemandCircuit& c) { return c.group == DemandGroup::Flats; });
    plot.text(20, yt - 40, "Normal Katlar", kAlignLeft);
    plot.text(140, yt - 40, "Kurulu Güç", kAlignLeft);
    plot.text(260, yt - 40, "Talep Gücü", kAlignLeft);
    plot.line(0, yt - 60, 630, yt - 60);
    for (size_t i = 0; i < flats.size(); ++i) {
        const int y = rowY(yt, static_cast<int>(i + 1));
        plot.text(50, y, flats[i]->label, kAlignLeft);
        plot.text(150, y, num(flats[i]->power), kAlignLeft);
        plot.text(290, y, num(flats[i]->demand), kAlignLeft);
    }
    // Bottom row of the flats block. The right-hand texts run to row 5 (yt-140) for method 2 and
    // row 6 (yt-160) for method 3, so the box has at least 6 or 7 rows. For example, 3 flats gives
    // max(4,6) = 6 and 8 flats gives 9.
    const int rf = std::max(static_cast<int>(flats.size()) + 1, method == 3 ? 7 : 6);
    plot.line(0, rowY(yt, rf), 630, rowY(yt, rf));
    verticals(plot, {0, 120, 240, 360, 630}, yt - 60, rowY(yt, rf));
    plot.text(370, yt - 60, "Dairelerin Toplam Gücü=" + num(s.flatsPower()), kAlignLeft);
    plot.text(370, yt - 80, "Daire Sayısı=" + num(s.flats()), kAlignLeft);
    plot.text(370, yt - 100, "Talep Faktörü=" + fs, kAlignLeft);
    int64_t flatsDemand = 0;
    // Method 2 applies the factor to the flats' installed power. Method 3 applies it to their
    // summed demand. For example, f=0.5 and a summed demand of 20000 gives 10000.
    if (method == 2) {
        flatsDemand = wholeWatts(f * static_cast<double>(s.flatsPower()));
        plot.text(370, yt - 120, "Dairelerin Talep Gücü=" + num(s.flatsPower()) + "x" + fs,
                  kAlignLeft);
        plot.text(370, yt - 140, "Dairelerin Talep Gücü=" + num(flatsDemand), kAlignLeft);
    } else {
        flatsDemand = wholeWatts(f * static_cast<double>(s.flatsDemand()));
        plot.text(370, yt - 120, "Dairelerin Toplam Talep Gücü=" + num(s.flatsDemand()),
                  kAlignLeft);
        plot.text(370, yt - 140, "Dairelerin Talep Gücü=" + num(s.flatsDemand()) + "x" + fs,
                  kAlignLeft);
        plot.text(370, yt - 160, "Dairelerin Talep Gücü=" + num(flatsDemand), kAlignLeft);
    }

    // 2. Elevators, right.
    const auto elevators = circuitsOf([](const DemandCircuit& c) {
        // Rows are picked by label prefix, while pa and da come from the Elevators group sums.
        return c.label.starts_with("AS") || c.label.starts_with("SA");
    });
    const int64_t pa = s.groupPower(DemandGroup::Elevators);
    const int64_t da = s.groupDemand(DemandGroup::Elevators);
    plot.text(700, yt - 40, "ASANSÖRLER", kAlignLeft);
    plot.text(820, yt - 40, "Kurulu Güç", kAlignLeft);
    plot.text(940, yt - 40, "Talep Gücü", kAlignLeft);
    plot.line(700, yt - 60, 1330, yt - 60);
    for (size_t i = 0; i < elevators.size(); ++i) {
        const int y = rowY(yt, static_cast<int>(i + 1));
        plot.text(750, y, elevators[i]->label);
        plot.text(870, y, num(elevators[i]->power));
        plot.text(990, y, num(elevators[i]->demand));
    }
    // At least 4 rows, so the three total lines at rows 1–3 stay above the bottom border.
    const int ra = std::max(static_cast<int>(elevators.size()) + 1, 4);
    plot.line(700, rowY(yt, ra), 1330, rowY(yt, ra));
    verticals(plot, {700, 820, 940, 1060, 1330}, yt - 60, rowY(yt, ra));
    plot.text(1070, yt - 60, "Asansörlerin Toplam Gücü=" + num(pa), kAlignLeft);
    plot.text(1070, yt - 80, "Asansör Sayısı=" + num(static_cast<int64_t>(elevators.size())),
              kAlignLeft);
    plot.text(1070, yt - 100, "Asansörler Talep Gücü=" + num(da), kAlignLeft);

    // 3. Common loads under the elevators, the elevators carried over as their first row.
    const auto common =
        circuitsOf([](const DemandCircuit& c) { return c.group == DemandGroup::Common; });
    const int64_t pc = s.groupPower(DemandGroup::Common);
    const int64_t dc = s.groupDemand(DemandGroup::Common);
    // Common block starts on the row after the elevators' bottom border. Row rs is its header,
    // rs+1 repeats the elevators, and common circuits start at rs+2.
    const int rs = ra + 1;
    plot.text(720, rowY(yt, rs), "ORTAK", kAlignLeft);
    plot.text(720, rowY(yt, rs + 1), "Aaansörler", kAlignLeft);
    plot.text(820, rowY(yt, rs), "Kurulu Güç", kAlignLeft);
    plot.text(870, rowY(yt, rs + 1), num(pa));
    plot.text(940, rowY(yt, rs), "Talep Gücü", kAlignLeft);
    plot.text(990, rowY(yt, rs + 1), num(da));
    // rowY(rs)+kRow equals rowY(ra), so the common block's top border is the elevators' bottom
    // border.
    const int commonTop = rowY(yt, rs) + kRow;
    plot.line(700, commonTop, 1330, commonTop);
    plot.line(700, rowY(yt, rs) - kRow, 1330, rowY(yt, rs) - kRow);
    for (size_t i = 0; i < common.size(); ++i) {
        const int y = rowY(yt, rs + 2 + static_cast<int>(i));
        // A common circuit without a label is written by its number at the wider left position.
        if (common[i]->label.empty())
            plot.text(720, y, num(common[i]->number) + " nolu linye", kAlignLeft);
        else
            plot.text(750, y, common[i]->label);
        plot.text(870, y, num(common[i]->power));
        plot.text(990, y, num(common[i]->demand));
    }
    // Last row used by common circuits, with one empty row kept when there are none. For example,
    // rs=5 with 3 circuits gives rows 7–9 and lastCommonRow 9.
    const int lastCommonRow = rs + 1 + std::max(static_cast<int>(common.size()), 1);
    const int commonBottom = rowY(yt, lastCommonRow + 1);
    plot.line(700, commonBottom, 1330, commonBottom);
    verticals(plot, {700, 820, 940, 1060, 1330}, commonTop, commonBottom);
    // The common totals include the elevators carried over as the first row.
    plot.text(1070, rowY(yt, rs), "Ortak Toplam Güç=" + num(pa + pc), kAlignLeft);
    plot.text(1070, rowY(yt, rs + 1), "Ortak Talep Güç=" + num(da + dc), kAlignLeft);

    // 4. Workplaces, left, below the lower of blocks 1 and 3.
    const int yw = yt - kRow * (1 + std::max(rf, lastCommonRow + 1));
    const auto work =
        circuitsOf([](const DemandCircuit& c) { return c.group == DemandGroup::Workplaces; });
    const int64_t pw = s.groupPower(DemandGroup::Workplaces);
    const int64_t dw = s.groupDemand(DemandGroup::Workplaces);
    plot.text(20, yw - 40, "İşyerleri", kAlignLeft);
    plot.text(140, yw - 40, "Kurulu Güç", kAlignLeft);
    plot.text(260, yw - 40, "Talep Gücü", kAlignLeft);
    plot.line(0, yw - 60, 630, yw - 60);
    for (size_t i = 0; i < work.size(); ++i) {
        const int y = rowY(yw, static_cast<int>(i + 1));
        plot.text(50, y, work[i]->label, kAlignLeft);
        plot.text(150, y, num(work[i]->power), kAlignLeft);
        plot.text(290, y, num(work[i]->demand), kAlignLeft);
    }
    // At least 5 rows, so the four total lines at rows 1–4 stay inside the box.
    const int rw = std::max(static_cast<int>(work.size()) + 1, 5);
    plot.line(0, rowY(yw, rw), 630, rowY(yw, rw));
    verticals(plot, {0, 120, 240, 360, 630}, yw - 60, rowY(yw, rw));
    plot.text(370, yw - 60, "İşyerlerinin Toplam Gücü=" + num(pw), kAlignLeft);
    plot.text(370, yw - 80, "İşyeri Sayısı=" + num(static_cast<int64_t>(work.size())), kAlignLeft);
    // Workplaces are written with factor 1; their demand is the group's summed demand, not scaled
    // by f.
    plot.text(370, yw - 100, "Talep Faktörü=1", kAlignLeft);
    plot.text(370, yw - 120, "İşyerlerinin Talep Gücü=" + num(dw), kAlignLeft);

    // 5. The building.
    plot.line(700, yw - 60, 1100, yw - 60);
    plot.line(1100, yw - 60, 1100, yw - 140);
    plot.line(1100, yw - 140, 700, yw - 140);
    plot.line(700, yw - 140, 700, yw - 60);
    const int64_t totalPower = s.flatsPower() + pa + pc + pw;
    const int64_t commonDemand = da + dc;
    // Flats contribute their factored demand, while the other groups add their summed demands. For
    // example, 10000+3000+2000 gives 15000.
    const int64_t totalDemand = flatsDemand + commonDemand + dw;
    plot.text(710, yw - 60, "Bina Toplam Gücü=" + num(totalPower), kAlignLeft);
    plot.text(710, yw - 80,
              "Bina Toplam Talep Gücü=" + num(flatsDemand) + "+" + num(commonDemand) + "+" +
                  num(dw),
              kAlignLeft);
    plot.text(710, yw - 100, "Bina Toplam Talep Gücü=" + num(totalDemand), kAlignLeft);
    // A building whose circuits fall into no group has no installed power here: its factor
    // is written as 0 instead of dividing 0 by 0.
    const double factor =
        totalPower == 0
            ? 0
            : roundHalfEven(static_cast<double>(totalDemand) / static_cast<double>(totalPower), 2);
    plot.text(710, yw - 120,
              "Bina Talep Faktörü=" + num(totalDemand) + "/" + num(totalPower) + "=" +
                  formatNumber(factor),
              kAlignLeft);
}

} // namespace dvp
