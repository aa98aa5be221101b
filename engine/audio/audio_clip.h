#pragma once
// A sound ready to play: mono float samples in [-1, 1] at one sample rate.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    // Made to repeat without a seam (music); the player still decides whether it loops.
    bool loops = false;

    double length() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace engine
