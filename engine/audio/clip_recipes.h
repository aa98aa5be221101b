#pragma once
// How each named clip is made. The length is known without synthesising, so the silent
// recorder can time a clip it never renders.
#include <string_view>
#include <vector>

#include "engine/audio/synth.h"

namespace engine::synth {

struct ClipRecipe {
    std::string_view name;
    double seconds;
    bool loops;
    float peak;  // loudness of the finished clip, 0..1
    void (*render)(Track& track, Noise& noise);
};

const std::vector<ClipRecipe>& effectRecipes();
const std::vector<ClipRecipe>& musicRecipes();

}  // namespace engine::synth
