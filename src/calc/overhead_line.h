// The voltage drop along up to three sections of a low-voltage overhead line
// ("AG HAVAİ HAT GERİLİM DÜŞÜMÜ HESABI"), with a resistive (k) and a reactive (m) coefficient
// per conductor and phase count, and the texts it writes into the drawing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/cad.h"
#include "model/table_writer.h"

namespace dvp {

// The conductors offered on the page, in list order.
const std::vector<std::string>& overheadConductors();

struct OverheadCoefficients {
    double k = 0; // resistive
    double m = 0; // reactive
};
// The coefficients of a conductor (names compared without regard to letter case, so "OXLIP"
// finds "OXLİP") for 1, 2 or 3 phases; nothing for a conductor without coefficients or another
// phase count.
std::optional<OverheadCoefficients> overheadCoefficients(const std::string& conductor, int phases);

// One section of the line: conductor, phases, power carried in W, length in m.
struct OverheadSection {
    std::string conductor;
    int phases = 3;
    double power = 0;
    double length = 0;
};

// What `aghatparam` gives for a section: the formula label, the numeric text and the drop %e
// rounded to 2 decimals.
struct OverheadDrop {
    std::string label;   // "=( k3 x L x P ) '+ ( m3 x L x Q ) ="
    std::string numeric; // "=[(4,22 x 100 x 5000) + (2,05 x 100 x 3750)]x 0.0000001 = 0,29"
    double drop = 0;
};

inline constexpr const char* kBadPhaseMessage = "Hatalı Faz Seçimi";
// Shown for a conductor the table has no coefficients for.
std::string noCoefficientsMessage(const std::string& conductor);

// Q = 0.75 P (cos φ 0.8), %e = (k·L·P + m·L·Q) × 10⁻⁷. The message above in `error` when the
// phases or the conductor have no coefficients.
std::optional<OverheadDrop> aghatparam(const OverheadSection& s, std::string* error = nullptr);

// The drops of the filled sections and what the drawing gets: rows 1, 1–2 or 1–3 filled are
// written in full; any other combination writes only the title.
struct OverheadResult {
    std::vector<OverheadSection> sections; // the filled rows that are written
    std::vector<OverheadDrop> drops;
    double total = 0; // e1, e1 + e2 or e1 + e2 + e3 (0 when only the title is written)
};

// Writes the title at (−1300, 100) and the texts of the result going down from it (height
// 14), relative to `origin`.
void drawOverheadLine(Cad& cad, const TableOrigin& origin, const OverheadResult& r);

} // namespace dvp
