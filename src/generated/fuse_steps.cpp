// The fuse steps (see fuse_steps.h).
#include "generated/fuse_steps.h"

#include <array>
#include <cstddef>

namespace dvp {

namespace {

// Returns the first step not below amperes, so each table must stay ascending. step(kStandard, 17)
// gives 20, 631 gives 0, and zero or negative input gives the first step.
template <std::size_t N> int step(const std::array<int, N>& steps, int amperes) {
    for (int s : steps)
        if (amperes <= s)
            return s;
    return 0;
}

constexpr std::array<int, 19> kStandard = {6,   10,  16,  20,  25,  32,  40,  50,  63, 80,
                                           100, 125, 160, 200, 250, 315, 400, 500, 630};
constexpr std::array<int, 19> kMotor = {2,  4,  6,   10,  16,  20,  25,  32,  40, 50,
                                        63, 80, 100, 125, 160, 200, 225, 250, 300};

} // namespace

int sigortasec(int amperes) {
    return step(kStandard, amperes);
}

int motorsigortasec(int amperes) {
    return step(kMotor, amperes);
}

} // namespace dvp
