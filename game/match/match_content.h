#pragma once
// What a designer tunes about the match, from assets/match/match.json and
// assets/match/opponents.json: the turn clock, the stake, the two throw strengths, the ball
// skins, the can sets and which set each stage uses, and the opponents' names. Checked when
// loaded: a bad file throws naming the file, the place and the fault.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game::match {

struct CanPlace {
    float x = 0.0f;
    int level = 0;  // 0: on the table; each level stands on the one below
};

struct CanSetLayout {
    std::string name;
    std::vector<CanPlace> cans;
};

struct MatchContent {
    float turnSeconds = 25.0f;
    int betAmount = 200;
    int totalBetAmount = 400;
    float lowForce = 2.6f;
    float highForce = 3.2f;
    float forceOnCanon = 4.0f;
    std::vector<int> ballSkins;  // indexes into the game's ball skins
    std::vector<CanSetLayout> canSets;
    std::vector<int> playerCanSets;    // one per stage, into canSets
    std::vector<int> opponentCanSets;  // at least as many as the player's
    std::vector<std::string> opponentNames;

    static MatchContent Parse(std::string_view matchJson, const std::string& matchLabel, std::string_view namesJson,
                              const std::string& namesLabel);
    static MatchContent LoadFiles(const std::filesystem::path& folder);
    static const MatchContent& Default();
};

}  // namespace game::match
