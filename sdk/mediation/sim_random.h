#pragma once
// The simulation's own dice: the same seed gives the same fills and failures on every machine.
#include <cstdint>
#include <random>

namespace sdk {

class SimRandom {
public:
    explicit SimRandom(std::uint64_t seed = 1) : engine_(seed) {}

    void reseed(std::uint64_t seed) { engine_.seed(seed); }

    // Uniform in [0, 1), built from the raw bits so it does not depend on the library's
    // distribution code.
    double next01();

    // One draw, always: true with probability p.
    bool chance(double p) { return next01() < p; }

private:
    std::mt19937_64 engine_;
};

}  // namespace sdk
