#pragma once
// Turns one level-list document into LevelTemplates, complaining about every key, type and
// range that is wrong. What the items mean together (counts, support, fairness) is checked by
// level_rules.
#include <vector>

#include "game/content/json_reader.h"
#include "game/content/level_template.h"

namespace game::content {

struct ParsedLevels {
    std::vector<LevelTemplate> levels;
    // Per level: it read without a complaint, so its items line up with the file's and the
    // rules can be run on it.
    std::vector<bool> clean;
};

ParsedLevels parseLevelDocument(const Json& root, JsonReader& reader);

}  // namespace game::content
