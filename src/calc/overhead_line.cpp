// Overhead line coefficients, section drops and texts (see overhead_line.h).
#include "calc/overhead_line.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/text_case.h"

namespace dvp {

namespace {

// One conductor's k and m, indexed by phase count minus one.
struct ConductorRow {
    const char* name;
    OverheadCoefficients byPhases[3]; // 1, 2, 3 phases
};

// clang-format off
constexpr ConductorRow kConductors[] = {
    {"ROSE",  {{50.75, 13.1},  {19.03, 4.91}, {8.46, 2.18}}},
    {"LILY",  {{40.25, 12.82}, {15.1, 4.81},  {6.71, 2.14}}},
    {"PANSY", {{25.31, 12.28}, {9.49, 4.6},   {4.22, 2.05}}},
    {"POPPY", {{20.06, 12},    {7.52, 4.5},   {3.34, 2}}},
    {"ASTER", {{15.91, 11.73}, {5.97, 4.4},   {2.65, 1.96}}},
    {"PHLOX", {{12.62, 11.46}, {4.73, 4.3},   {2.1, 1.91}}},
    {"OXLİP", {{10.01, 11.19}, {3.75, 4.19},  {1.67, 1.87}}},
};
// clang-format on

} // namespace

// Nine names are offered, but DAISY and PEONY have no row in `kConductors`. For them, `aghatparam`
// returns nothing with `noCoefficientsMessage`. The list is built once, on first call.
const std::vector<std::string>& overheadConductors() {
    static const std::vector<std::string> names = {"ROSE",  "LILY",  "PANSY", "POPPY", "ASTER",
                                                   "PHLOX", "OXLİP", "DAISY", "PEONY"};
    return names;
}

// The phase count is checked first. The name is trimmed and compared ignoring letter case, and the
// first matching row wins.
std::optional<OverheadCoefficients> overheadCoefficients(const std::string& conductor, int phases) {
    if (phases < 1 || phases > 3)
        return std::nullopt;
    for (const ConductorRow& row : kConductors)
        if (equalsIgnoreCase(trimBlanks(conductor), row.name))
            return row.byPhases[phases - 1];
    return std::nullopt;
}

std::string noCoefficientsMessage(const std::string& conductor) {
    return conductor + " hat cinsi için gerilim düşümü katsayıları tanımlı değil. "
                       "Lütfen listedeki başka bir hat cinsini seçiniz.";
}

// Worked example: PANSY, 3 phases, L 100, P 5000. Q = 3750, with k 4.22 and m 2.05. The drop is (2
// 110 000 + 768 750) × 10⁻⁷ = 0.287875, which rounds to 0.29.
std::optional<OverheadDrop> aghatparam(const OverheadSection& s, std::string* error) {
    // Checked here as well so that a bad phase count reports `kBadPhaseMessage`. Otherwise
    // `overheadCoefficients` would return nothing and the conductor message would appear instead.
    if (s.phases < 1 || s.phases > 3) {
        if (error)
            *error = kBadPhaseMessage;
        return std::nullopt;
    }
    const auto c = overheadCoefficients(s.conductor, s.phases);
    if (!c) {
        if (error)
            *error = noCoefficientsMessage(s.conductor);
        return std::nullopt;
    }
    // The phase digit written into the label, e.g. "k3" and "m3".
    const std::string n = std::to_string(s.phases);
    const double q = 0.75 * s.power;
    OverheadDrop d;
    // Rounded before the numeric text is built, so that text ends with the same two-decimal drop
    // that is stored.
    d.drop = roundHalfEven((c->k * s.length * s.power + c->m * s.length * q) * 1e-7, 2);
    d.label = "=( k" + n + " x L x P ) '+ ( m" + n + " x L x Q ) =";
    d.numeric = "=[(" + formatNumber(c->k) + " x " + formatNumber(s.length) + " x " +
                formatNumber(s.power) + ") + (" + formatNumber(c->m) + " x " +
                formatNumber(s.length) + " x " + formatNumber(q) +
                ")]x 0.0000001 = " + formatNumber(d.drop);
    return d;
}

// The title goes at (−1300, 100) with height 20. Each later text is placed by `line`, which lowers
// the shared `y` by its step before writing. The order of the calls therefore fixes every
// position.
void drawOverheadLine(Cad& cad, const TableOrigin& origin, const OverheadResult& r) {
    constexpr int x = -1300;
    int y = 100;
    tableText(cad, origin, x, y, 20, "AG HAVAİ HAT GERİLİM DÜŞÜMÜ HESABI");
    auto line = [&](int step, const std::string& text) {
        y -= step;
        tableText(cad, origin, x, y, 14, text);
    };
    const size_t n = r.drops.size();
    // A single section gets four lines with no section number and no total. y goes 100 → 50 → 30 →
    // 10 → −30.
    if (n == 1) {
        const OverheadSection& s = r.sections[0];
        line(50, s.conductor + "  L=" + formatNumber(s.length) + " m");
        line(20, "%e" + r.drops[0].label);
        line(20, r.drops[0].numeric);
        line(40, "%e=" + formatNumber(r.drops[0].drop));
        return;
    }
    // With no drops, only the title is written.
    if (n < 2)
        return;
    // The sum lists %e1 and %e2, and adds %e3 only when there are three drops.
    std::string sum = "Toplam  %e=%e1+%e2";
    std::string values = formatNumber(r.drops[0].drop) + "+" + formatNumber(r.drops[1].drop);
    if (n == 3) {
        sum += "+%e3";
        values += "+" + formatNumber(r.drops[2].drop);
    }
    // `sections` is indexed alongside `drops`, so it must hold at least as many entries.
    for (size_t i = 0; i < n; ++i) {
        const std::string k = std::to_string(i + 1);
        const OverheadSection& s = r.sections[i];
        // The first section starts 50 below the title; each later one starts 40 below the previous
        // numeric line.
        line(i == 0 ? 50 : 40,
             k + ". Kısım " + s.conductor + "  L" + k + "=" + formatNumber(s.length) + " m");
        line(20, "%e" + k + r.drops[i].label);
        line(20, r.drops[i].numeric);
    }
    // `r.total` is written as given, not recomputed from the listed values.
    line(40, sum + "=" + values + "=" + formatNumber(r.total));
}

} // namespace dvp
