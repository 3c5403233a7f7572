// Label positions of placed symbols (see symbol_labels.h).
#include "symbols/symbol_labels.h"

#include <cmath>

#include "engine/numbers.h"

namespace dvp {

// Rounds to whole degrees before folding into [0, 360), so −π/2 becomes −90, std::fmod keeps −90,
// and adding 360 gives 270.
double wholeDegrees(double angle) {
    double d = roundHalfEven(angle * 180 / kPi);
    d = std::fmod(d, 360);
    return d < 0 ? d + 360 : d;
}

double socketLabelDistance(double angle) {
    const double a = wholeDegrees(angle);
    if (a < 45 || a > 315)
        return 45;
    if (a > 135 && a < 225)
        return 85;
    if (a > 225 && a < 315)
        return 55;
    return 45;
}

Point luminaireLabelPoint(Point at, double angle) {
    const double a = wholeDegrees(angle);
    // Exactly 45°, 135°, 225° and 315° fail every strict comparison here and in the next test, so
    // only those four angles reach the last return.
    if (a < 45 || a > 315 || (a > 135 && a < 225))
        return {at.x - 30, at.y + 15};
    if ((a > 45 && a < 135) || (a > 225 && a < 315))
        return {at.x + 15, at.y};
    return {at.x + 25, at.y};
}

} // namespace dvp
