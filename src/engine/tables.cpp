// Small helpers of the named tables.
#include "engine/tables.h"

#include <cmath>

namespace dvp {

double Linetype::patternLength() const {
    double sum = 0;
    for (double d : pattern)
        sum += std::abs(d);
    return sum;
}

} // namespace dvp
