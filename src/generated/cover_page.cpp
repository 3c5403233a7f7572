// Filling the cover sheet (see cover_page.h).
#include "generated/cover_page.h"

#include <numbers>

#include "generated/generated_drawing.h"
#include "model/layers.h"
#include "model/numbers.h"

namespace dvp {

namespace {

// Characters of a UTF-8 text.
size_t characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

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
    // the cell instead of running over the next one; `room` is the cell's free width.
    auto put = [&](const std::string& s, double x, double y, double room, double angle = 0) {
        constexpr double kHeight = 15;
        constexpr double kAdvance = 0.8;  // an upper-case Arial letter and its gap, in heights
        const EntityId id = scratch.cadAddText(s, x, y, kHeight, angle);
        constexpr double kMargin = 8;  // kept free before the cell's right side
        const double width = kHeight * kAdvance * static_cast<double>(characters(s));
        if (width > room - kMargin)
            scratch.drawing().modify(id, [&](Entity& e) {
                if (auto* t = e.tryAs<TextGeom>())
                    t->widthFactor = (room - kMargin) / width;
            });
    };
    put(v.municipality, 28, 290, 162);
    put(v.district, 200, 290, 110);
    put(v.neighbourhood, 320, 290, 245);
    put(v.street, 575, 290, 150);
    put(v.mapSheet, 735, 290, 130);
    put(v.block, 875, 290, 65);
    put(v.owner, 210, 250, 805);
    put(v.system, 56, 0, 190, std::numbers::pi / 2);
    put(v.buildingClass, 105, 38, 50);
    put(v.blocks, 165, 38, 55);
    put(v.area, 335, 38, 135);
    put(v.installedPower, 480, 38, 125);
    put(v.demandFactor, 615, 38, 55);
    put(formatNumber(static_cast<long long>(coverDemandPower(v.installedPower, v.demandFactor))),
        680, 38, 115);
    put(v.use, 850, 108, 165);
    put(v.units, 230, 38, 95);
}

}  // namespace dvp
