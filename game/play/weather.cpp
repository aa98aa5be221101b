/*
 * Matches the name exactly, then picks the rotation by the sign of windX; at zero wind a known
 * name still returns a choice, with both effects off.
 */
#include "game/play/weather.h"

namespace game::play {

std::optional<WeatherChoice> chooseWeather(std::string_view name, float windX) {
    WeatherChoice c;
    if (name == kLeaf) {
        c.turnsLeaves = true;
        if (windX > 0) c = {false, true, true, {150, -35, -60}};
        else if (windX < 0) c = {false, true, true, {150, 32, 43}};
        return c;
    }
    if (name == kRain) {
        if (windX > 0) c = {true, false, false, {40, 24, 40}};
        else if (windX < 0) c = {true, false, false, {154, 35, 50}};
        return c;
    }
    return std::nullopt;
}

}  // namespace game::play
