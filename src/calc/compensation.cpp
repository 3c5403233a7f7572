// The compensation calculation and its texts (see compensation.h).
#include "calc/compensation.h"

#include "engine/numbers.h"

namespace dvp {

Compensation kompanzasyon(double motorPowerKw) {
    Compensation c;
    c.motorPower = motorPowerKw;
    // Qc is N × 0,42 kVAR; for example, N = 2 kW gives Qc = 0,84.
    c.required = motorPowerKw * 0.42;
    // The capacitor starts as Qc itself, so a Qc above 1,5 kVAR is kept as it is.
    c.chosen = c.required;
    // The steps are tried from the smallest, and the first step at or above Qc is taken: 0,84
    // gives 1, 1,26 gives 1,5, and 1,68 keeps 1,68.
    for (double step : {0.5, 0.75, 1.0, 1.25, 1.5})
        if (c.required <= step) {
            c.chosen = step;
            break;
        }
    return c;
}

void drawCompensation(Cad& cad, const TableOrigin& origin, int x, int y, const Compensation& c) {
    tableText(cad, origin, x + 250, y - 100, 20, "KOMPANZASYON HESABI");
    tableText(cad, origin, x, y - 150, 14,
              "Qc= Nx(TgQ1- TgQ2)     k=(TgQ1-TgQ2)  CosQ1=0,80  CosQ2=0,95    için k=0,42");
    tableText(cad, origin, x, y - 200, 14,
              "Qc=Nxk=Qc=" + formatNumber(c.motorPower) + " x 0,42=" + formatNumber(c.required) +
                  " kVAR");
    tableText(cad, origin, x, y - 250, 14,
              "Buna Göre Yapılacak Sabit Kompanzasyon Değeri = " + formatNumber(c.chosen) +
                  " kVAR");
}

} // namespace dvp
