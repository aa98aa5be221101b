#pragma once
// The game binary under its automation driver, fed a whole script at once: the preparation
// lines first (their answers are dropped), then the requests, then "quit".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game_script {

using Json = nlohmann::json;

// A returning player: the first run's two questions (the ad SDK's consent form, the game's
// privacy dialog) are answered already.
std::vector<Json> ReturningPlayer();
// A partial ads simulation profile as a driver line.
Json AdsProfile(const Json& formats);
// The play buttons' own tiered interstitial off: it has its own tests, and it would come over
// the next click of a flow.
Json WithoutPlayInterstitial();

// The answers to the requests in order, the last one answering "quit". The run is expected to
// end with status 0.
std::vector<Json> Run(const std::string& dataDir, const std::vector<Json>& preparation,
                      const std::vector<Json>& requests, const std::string& extraArgs = "");

}  // namespace game_script
