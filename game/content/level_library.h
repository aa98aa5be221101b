#pragma once
// Every level template list of assets/levels/, loaded and checked at start-up, and the lookup
// the level builder uses: environment name + level number -> template (number modulo the
// list's length).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/content_error.h"
#include "game/content/level_template.h"

namespace game::content {

struct LevelList {
    std::string name;  // "factoryLevels", ...
    std::string file;  // where it was read from
    std::vector<LevelTemplate> levels;
};

class LevelLibrary {
public:
    // The lists the game loads, one file "<name>.json" each.
    static const std::vector<std::string_view>& listNames();
    // "Factory" -> "factoryLevels", "FantasyMode" -> "trainLevels" (fantasy plays the train
    // levels), "Tutorial" -> "tutorialLevels"; nothing for a name no mode has.
    static std::optional<std::string_view> listNameForEnvironment(std::string_view environment);
    // levelNumber modulo length, never negative; length must be above 0.
    static std::size_t wrapIndex(long long levelNumber, std::size_t length);

    // Reads and checks every list of `directory`; throws LevelContentError naming each problem.
    // Warnings (things that load but may surprise a designer) are logged.
    static LevelLibrary loadDirectory(const std::filesystem::path& directory);
    // The game's own assets/levels/.
    static LevelLibrary loadDefault();
    static std::filesystem::path defaultDirectory();

    // One list from its text, as loadDirectory reads each file; throws LevelContentError.
    static LevelList parseList(std::string_view listName, std::string_view jsonText,
                               const std::string& fileLabel);
    // The same without throwing: every problem found (empty when the list is good).
    static std::vector<ContentError> checkList(std::string_view listName,
                                               std::string_view jsonText,
                                               const std::string& fileLabel);

    const LevelList* list(std::string_view listName) const;
    const LevelList* listForEnvironment(std::string_view environment) const;
    // The template to build for this level number (zero-based; for "DailyReward" the daily
    // counter); null for an environment without a list, where nothing is built.
    const LevelTemplate* templateFor(std::string_view environment, long long levelNumber) const;

    const std::vector<LevelList>& lists() const { return lists_; }
    std::size_t templateCount() const;
    const std::vector<ContentError>& warnings() const { return warnings_; }

private:
    std::vector<LevelList> lists_;
    std::vector<ContentError> warnings_;
};

}  // namespace game::content
