#pragma once
// What a level must be as a whole: its target count matches what it places, everything stays
// in the picture and rests on something, nothing counts or falls by itself at start, and the
// balls it gives are enough for a fair player. And what a whole list must be.
#include <string>
#include <string_view>
#include <vector>

#include "game/content/json_reader.h"
#include "game/content/level_template.h"

namespace game::content {

// `place` is the level's JSON pointer ("/levels/3"); complaints name places below it.
void checkLevelRules(const LevelTemplate& level, const std::string& place, JsonReader& reader);

// Rules that depend on the list the level is in, and on the other levels of the list.
// `clean` tells which levels read without complaint (only those are compared and checked).
void checkListRules(std::string_view listName, const std::vector<LevelTemplate>& levels,
                    const std::vector<bool>& clean, JsonReader& reader);

}  // namespace game::content
