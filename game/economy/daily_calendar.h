#pragma once
// The gifts of the daily calendar, from assets/rewards/daily_calendar.json: day d is entry
// d - 1. Checked when read: a bad file gives every fault with its place.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct Reward {
    std::string unit;   // the gift's name in the message
    int reward = 0;     // coins; 0 for a ball
    bool isBall = false;
    int itemIndex = 0;  // the ball, for a ball gift
};

namespace daily_calendar {

// Throws game::content::LevelContentError listing every fault.
std::vector<Reward> Parse(std::string_view jsonText, const std::string& fileLabel);
std::vector<Reward> LoadFile(const std::filesystem::path& path);
const std::vector<Reward>& Default();

// Other players' names, from assets/rewards/player_names.json.
std::vector<std::string> ParseNames(std::string_view jsonText, const std::string& fileLabel);
const std::vector<std::string>& DefaultNames();

}  // namespace daily_calendar
