// The fixed power-factor correction of a pump motor ("KOMPANZASYON HESABI"): Qc = N × 0,42
// kVAR (tan φ1 − tan φ2 for cos φ1 = 0,80 and cos φ2 = 0,95) and the capacitor chosen for it.
#pragma once

#include "engine/cad.h"
#include "model/table_writer.h"

namespace dvp {

struct Compensation {
    double motorPower = 0; // N, kW
    double required = 0;   // Qc, kVAR
    double chosen = 0;     // the fixed capacitor, kVAR
};

// Qc and the capacitor: the next of 0,5 / 0,75 / 1 / 1,25 / 1,5 kVAR at or above Qc, Qc itself
// above 1,5.
Compensation kompanzasyon(double motorPowerKw);

// Writes the four texts with (x, y) = the block's reference point in grid offsets from
// `origin`: the title at (x + 250, y − 100), height 20, the others at x, height 14.
void drawCompensation(Cad& cad, const TableOrigin& origin, int x, int y, const Compensation& c);

} // namespace dvp
