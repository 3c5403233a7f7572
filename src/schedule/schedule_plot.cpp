// The load schedule as a ruled table (see schedule_plot.h). Positions are whole drawing
// units from the table origin, x to the right, y upwards; rows are 20 high, texts 10.
#include "schedule/schedule_plot.h"

#include <algorithm>
#include <span>

#include "engine/numbers.h"

namespace dvp {

namespace {

// Height of one row: each body row, the totals row and each note line steps y down by this.
constexpr int kRow = 20;

// x positions of one variant. verticals are the body's column lines; fullSeparators span both
// header rows and lowerSeparators only the lower one; middleFrom to middleTo is the rule between
// the header rows.
struct Layout {
    int right;                 // right edge of the table
    int cableX;                // 0: no cable column
    std::array<int, 3> countX; // lighting, sockets and risers, motors
    int fuseX, residualX, powerX;
    std::array<int, 4> phaseX; // R, S, T, RST
    int demandX, formulaX, remarkX;
    std::vector<int> verticals;
    // Header
    std::vector<int> fullSeparators, lowerSeparators;
    int middleFrom, middleTo;
};

// Variant 2 is 100 wider, with a cable column at 160 and most later positions moved 100 to the
// right.
const Layout& layoutOf(int variant) {
    static const Layout v1{
        1250,
        0,
        {185, 230, 280},
        335,
        395,
        895,
        {495, 595, 695, 795},
        1000,
        1030,
        1050,
        {0, 85, 150, 200, 250, 300, 360, 420, 520, 620, 720, 820, 920, 1020, 1250},
        {85, 150, 300, 360, 420, 820, 920, 1020},
        {200, 250, 520, 620, 720},
        150,
        820};
    static const Layout v2{
        1350,
        160,
        {285, 330, 380},
        435,
        495,
        995,
        {595, 695, 795, 895},
        1100,
        1130,
        1150,
        {0, 85, 150, 250, 300, 350, 400, 460, 520, 620, 720, 820, 920, 1020, 1120, 1350},
        {85, 150, 250, 400, 460, 520, 920, 1020, 1120},
        {300, 350, 620, 720, 820},
        250,
        920};
    // Any variant other than 2 gets the variant 1 layout.
    return variant == 2 ? v2 : v1;
}

std::string num(int64_t v) {
    return std::to_string(v);
}

} // namespace

void plotScheduleHeader(TablePlot& plot, int variant, bool withTitle) {
    const Layout& l = layoutOf(variant);
    const int d = variant == 2 ? 100 : 0; // variant 2 moves everything after "Linye" by 100
    // The header layer is on for every header entity and switched off at the end, so the body is
    // not drawn on it.
    plot.useHeaderLayer(true);
    if (withTitle)
        plot.text(375, 50, kScheduleTitle, kAlignLeft, 20);
    // The header box runs from y 0 to -40, two rows of 20.
    plot.line(0, 0, l.right, 0);
    plot.line(l.right, 0, l.right, -40);
    plot.line(l.right, -40, 0, -40);
    plot.line(0, -40, 0, 0);
    for (int x : l.fullSeparators)
        plot.line(x, 0, x, -40);
    for (int x : l.lowerSeparators)
        plot.line(x, -20, x, -40);
    plot.line(l.middleFrom, -20, l.middleTo, -20);
    const struct {
        int x, y;
        const char* text;
        bool shifted;
    } texts[] = {
        {5, 0, "Tablonun", false},
        {25, -20, "Adı", false},
        {90, 0, "Linye", false},
        {95, -20, "No", false},
        {200, 0, "Sortiler", true},
        {160, -20, "Işık", true},
        {205, -20, "Priz", true},
        {255, -20, "Motor", true},
        {305, 0, "Sigorta", true},
        {310, -20, "Amp", true},
        {363, 0, "Kaçak A.", true},
        {377, -20, "mA", true},
        {514, 0, "  Kurulu Güç (W)", true},
        {460, -20, "R", true},
        {560, -20, "S", true},
        {660, -20, "T", true},
        {755, -20, "RST", true},
        {850, 0, "Toplam", true},
        {850, -20, "Güç(W)", true},
        {930, 0, "Taleb", true},
        {930, -20, "Gücü(W)", true},
        {1080, -10, "Açıklamalar", true},
    };
    for (const auto& t : texts)
        plot.text(t.x + (t.shifted ? d : 0), t.y, t.text, kAlignLeft);
    if (variant == 2) {
        plot.text(190, 0, "Kablo", kAlignLeft);
        plot.text(190, -20, "Kesiti", kAlignLeft);
    }
    plot.useHeaderLayer(false);
}

int plotScheduleBody(TablePlot& plot, const ScheduleTable& table) {
    const Layout& l = layoutOf(table.variant);
    int y = 0;
    for (const ScheduleRow& r : table.rows) {
        plot.text(120, y, num(r.number));
        plot.text(l.powerX, y, num(r.power));
        // The row's power is written twice, in the total column and in its phase column; r.phase
        // indexes R, S, T, RST as 0 to 3.
        plot.text(l.phaseX[r.phase], y, num(r.power));
        // A row with a negative countColumn gets no cable, count, remark or fuse.
        if (r.countColumn >= 0) {
            if (l.cableX)
                plot.text(l.cableX, y, r.cable, kAlignLeft);
            plot.text(l.countX[size_t(r.countColumn)], y, num(r.count));
            plot.text(l.remarkX, y, r.remark, kAlignLeft);
            plot.text(l.fuseX, y, r.fuse);
        }
        if (r.demand)
            plot.text(l.demandX, y, num(*r.demand));
        y -= kRow;
        // The rule under each row starts at x 85, leaving the name cell open.
        plot.line(85, y, l.right, y);
    }
    // Totals row.
    const ScheduleTotals& t = table.totals;
    // With three rows, totalsY is -60; it is returned so the building summary can be placed from
    // it.
    const int totalsY = y;
    plot.text(140, y, "Toplam");
    if (l.cableX)
        plot.text(l.cableX, y, t.cable, kAlignLeft);
    for (size_t i = 0; i < 3; ++i)
        plot.text(l.countX[i], y, num(t.counts[i]));
    plot.text(l.fuseX, y, t.mainFuse);
    plot.text(l.residualX, y, "30");
    plot.text(l.powerX, y, num(t.power));
    for (size_t p = 0; p < 4; ++p)
        if (t.phases[p])
            plot.text(l.phaseX[p], y, num(*t.phases[p]));
    // The 60/40 text starts at x 85, any other factor text at x 75.
    plot.text(t.demand.sixtyForty ? 85 : 75, y, t.demand.factorText);
    plot.text(l.demandX, y, num(t.demand.demand));
    if (!t.demand.formula.empty())
        plot.text(l.formulaX, y, t.demand.formula, kAlignLeft);
    // Notes start two rows below the totals row.
    int noteY = y - 40;
    for (const std::string& note : table.notes) {
        plot.text(75, noteY, note, kAlignLeft);
        noteY -= kRow;
    }

    // Frame: the board label centred in the body, the bottom rule, the column lines and the
    // rule closing the name cell above the totals row.
    y -= kRow;
    if (table.boards.empty()) {
        // With three rows, y is -80 here, so the label goes at -80 / 2 + 15 = -25.
        plot.text(50, static_cast<int>(roundHalfEven(y / 2.0 + 15)), table.label);
    } else {
        int top = 0;
        for (const auto& b : table.boards) {
            const int bottom = top - kRow * static_cast<int>(b.rows);
            plot.text(50, static_cast<int>(roundHalfEven((top + bottom) / 2.0 + 15)), b.label);
            if (bottom != totalsY)
                plot.line(0, bottom, 85, bottom);
            top = bottom;
        }
    }
    plot.line(0, y, l.right, y);
    for (int x : l.verticals)
        plot.line(x, 0, x, y);
    // y + kRow equals totalsY: the rule closing the name cell above the totals row.
    plot.line(0, y + kRow, 85, y + kRow);
    return totalsY;
}

TablePlot plotSchedule(const ScheduleTable& table) {
    TablePlot plot;
    const bool mainBoard = boardKindOf(table.label) == BoardKind::Main;
    // Only a single-board variant 1 main-board schedule gets its own header: the origin moves by
    // -50 before the header and by -40 after it, before the body is plotted.
    if (table.variant == 1 && mainBoard && table.boards.empty()) {
        plot.moveOrigin(-50);
        plotScheduleHeader(plot, 1, false);
        plot.moveOrigin(-40);
    }
    const int totalsY = plotScheduleBody(plot, table);
    // The building summary is drawn only in variant 1, under the totals row.
    if (table.variant == 1 && table.totals.demand.buildingSummary)
        plotBuildingSummary(plot, totalsY, table);
    return plot;
}

} // namespace dvp
