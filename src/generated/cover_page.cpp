// Filling the cover sheet (see cover_page.h).
#include "generated/cover_page.h"

#include <numbers>

#include "engine/numbers.h"
#include "generated/generated_drawing.h"
#include "model/layers.h"

namespace dvp {

double coverNumber(const std::string& text) {
    std::string t = text;
    if (const auto comma = t.find(','); comma != std::string::npos)
        t[comma] = '.';
    return parseLeadingNumber(t);
}

int64_t coverDemandPower(const std::string& installedPower, const std::string& demandFactor) {
    const double demand = coverNumber(installedPower) * coverNumber(demandFactor) / 100;
    return static_cast<int64_t>(roundHalfEven(demand));
}

void fillCover(Cad& scratch, const CoverValues& v) {
    useElectricalTextStyle(scratch);
    useLayer(scratch, "0");
    // A value longer than its cell is narrowed (width factor below 1) so that it stays in
    // the cell instead of running over the next one; `room` is the cell's width from x.
    auto put = [&](const std::string& s, double x, double y, double room, double angle = 0) {
        constexpr double kMargin = 6; // kept free before the cell's right side
        fitTextWidth(scratch, scratch.cadAddText(s, x, y, 15, angle), room - kMargin);
    };
    put(v.municipality, 28, 290, 167);
    put(v.district, 200, 290, 115);
    put(v.neighbourhood, 320, 290, 250);
    put(v.street, 575, 290, 155);
    put(v.mapSheet, 735, 290, 135);
    put(v.block, 875, 290, 70);
    put(v.owner, 210, 250, 810);
    put(v.system, 56, 0, 195, std::numbers::pi / 2);
    put(v.buildingClass, 105, 38, 55);
    put(v.blocks, 165, 38, 60);
    put(v.area, 335, 38, 140);
    put(v.installedPower, 480, 38, 130);
    put(v.demandFactor, 615, 38, 60);
    put(formatNumber(static_cast<long long>(coverDemandPower(v.installedPower, v.demandFactor))),
        680, 38, 120);
    put(v.use, 850, 108, 170);
    put(v.units, 230, 38, 100);
}

} // namespace dvp
