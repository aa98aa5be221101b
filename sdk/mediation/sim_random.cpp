/*
 * Scales the top 53 bits of one 64-bit draw into a double.
 */
#include "sdk/mediation/sim_random.h"

namespace sdk {

double SimRandom::next01() {
    constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
    return static_cast<double>(engine_() >> 11) * kTwoToMinus53;
}

}  // namespace sdk
