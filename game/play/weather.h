#pragma once
// Which weather effect a level shows, from its particle choice and the sign of its wind: the
// effect leans with the wind, and a windless level shows none.
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

namespace game::play {

inline constexpr std::string_view kRain = "Rain";
inline constexpr std::string_view kLeaf = "Leaf";

struct WeatherChoice {
    bool rainOn = false;
    bool leavesOn = false;
    bool turnsLeaves = false;        // otherwise the rain is turned
    glm::vec3 eulerDegrees{0.0f};    // world rotation of the turned effect
};

// Nothing for a name that is neither "Rain" nor "Leaf".
std::optional<WeatherChoice> chooseWeather(std::string_view name, float windX);

}  // namespace game::play
