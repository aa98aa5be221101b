#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CommandLine {
    bool headless = false;
    bool automation = false;
    bool help = false;
    std::string dataDir;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string deviceFile;
    std::string logFile;
    int autoplay = -1;           // levels the headless bot plays; -1 = no bot
    std::string autoplayEnv;     // environment the bot plays
    std::string adsProfile;      // ad simulation profile file
    std::string remoteConfigProfile;  // remote-configuration simulation file
    std::string storeProfile;    // purchase-service simulation profile file
    double screenshotAfter = -1; // seconds, windowed
    std::string screenshotFile;
    double quitAfter = -1;       // seconds of real time, windowed; -1 = run until closed
    int fps = 60;                // headless frame rate

    // Returns an error text for an unknown flag or a bad value.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static std::string Usage();
};

// $XDG_DATA_HOME/tintoss, or ~/.local/share/tintoss.
std::string defaultDataDir();

}  // namespace engine
