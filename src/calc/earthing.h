// The foundation earthing calculation: a ring strip in the foundation and vertical rods in
// soil of 100 Ω·m, their equivalent resistances and the limit 50 V / IΔn of the
// residual-current device, and the calculation sheet written into the drawing.
#pragma once

#include <optional>
#include <string>

#include "engine/cad.h"
#include "model/table_writer.h"

namespace dvp {

struct EarthingInputs {
    double area = 60;           // building (foundation) area A, m²
    double rods = 4;            // number of rods n
    double stripLength = 38.92; // strip length L, m
    double rodLength = 3.5;     // rod length l, m
    double tripCurrent = 300;   // residual-current trip current IΔn, mA
};

// Each value rounded to 2 decimals, each step working from the rounded values before it
// (the way the sheet shows them).
struct EarthingResult {
    double diameter = 0;        // D = 2 × √(A / 3,14)
    double rodResistance = 0;   // Rç = 100 / n / l
    double stripResistance = 0; // Ry = 50 / D + 100 / L
    double total = 0;           // Re = Ry × Rç / (Ry + Rç)
    double limit = 0;           // 50 / (IΔn / 1000)
    // Re is below the limit: the earthing is suitable (with a residual-current device).
    bool suitable() const { return total < limit; }
};

// The calculation; nothing when a result would not be a finite number (inputs are expected
// to be positive, see the form).
std::optional<EarthingResult> topraklamaHesabi(const EarthingInputs& in);

// The comparison text of the form and the sheet: Re + "  <  " + limit when Re is below the
// limit, with ">" or "=" when it is not.
std::string earthingComparison(const std::string& total, const std::string& limit, bool suitable,
                               bool equal, const char* gap = "  ");

// What the sheet writes: the form's field texts as they stand.
struct EarthingSheet {
    std::string area, rods, stripLength, rodLength, tripCurrent; // as typed
    std::string diameter, stripResistance, rodResistance, total, limit;
    std::string tripAmperes; // IΔn / 1000 as number text ("0,3")
    bool suitable = false;
    bool equal = false; // Re equals the limit
};

// Writes the sheet at `origin` on the current layer and text style.
void drawEarthingSheet(Cad& cad, const TableOrigin& origin, const EarthingSheet& sheet);

} // namespace dvp
