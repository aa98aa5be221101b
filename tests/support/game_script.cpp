/*
 * Builds driver commands as JSON and runs the game on them through a shell pipe. The small
 * builders supply command lines; Run writes them to a temporary script, feeds that to the game as
 * standard input and parses each output line as one JSON answer.
 */
#include "tests/support/game_script.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/game_binary.h"

namespace game_script {

std::vector<Json> ReturningPlayer() {
    return {{{"cmd", "prefs_set"}, {"key", "ISPrivacyPolicyManged"}, {"value", 1}},
            {{"cmd", "prefs_set"}, {"key", "GoogleAppTracking"}, {"value", 1}}};
}

Json AdsProfile(const Json& formats) { return {{"cmd", "ads_profile"}, {"profile", {{"formats", formats}}}}; }

Json WithoutPlayInterstitial() { return AdsProfile({{"tiered_interstitial", {{"fillRate", 0}}}}); }

std::vector<Json> Run(const std::string& dataDir, const std::vector<Json>& preparation,
                      const std::vector<Json>& requests, const std::string& extraArgs) {
    const std::string script = dataDir + ".in";
    {
        // Leaving this block closes the stream, so the whole script is written out before the
        // shell opens it.
        std::ofstream out(script);
        for (const Json& r : preparation) out << r.dump() << '\n';
        for (const Json& r : requests) out << r.dump() << '\n';
        out << R"({"cmd":"quit"})" << '\n';
    }
    const std::string cmd = std::string(TINTOSS_BINARY) + " --headless --automation --data-dir " + dataDir + " " +
                            extraArgs + " < " + script + " 2>/dev/null";
    std::vector<Json> answers;
    if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
        std::vector<char> line(1 << 17);
        while (std::fgets(line.data(), static_cast<int>(line.size()), pipe)) answers.push_back(Json::parse(line.data()));
        EXPECT_EQ(::pclose(pipe), 0);
    }
    std::remove(script.c_str());
    // With 2 preparation lines and 3 requests, 6 answers come back and 4 stay; min keeps the erase
    // in range if the game stops early.
    const auto prepared = std::min(answers.size(), preparation.size());
    answers.erase(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(prepared));
    return answers;
}

}  // namespace game_script
