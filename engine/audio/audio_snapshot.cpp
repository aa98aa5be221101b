/*
 * Copies an output's state, its players and its recent one-shots into one JSON object that keeps
 * no tie to the output.
 */
#include "engine/audio/audio_snapshot.h"

#include <nlohmann/json.hpp>

namespace engine {

nlohmann::json soundsSnapshot(const AudioOutput& output) {
    // Starting from an explicit array makes an output without players answer an empty list rather
    // than null.
    nlohmann::json players = nlohmann::json::array();
    for (const AudioPlayerState& p : output.players()) {
        players.push_back({{"name", p.name},
                           {"clip", p.clip},
                           {"volume", p.volume},
                           {"loop", p.loop},
                           {"playCount", p.playCount},
                           {"playing", p.playing}});
    }
    nlohmann::json oneShots = nlohmann::json::array();
    for (const OneShotPlay& s : output.recentOneShots()) {
        // Pairs that begin with a string become an object, while the three bare numbers of the
        // position become an array.
        oneShots.push_back({{"clip", s.clip},
                            {"position", {s.position.x, s.position.y, s.position.z}},
                            {"volume", s.volume},
                            {"time", s.time},
                            {"source", s.source}});
    }
    return {{"output", output.kind()},
            {"time", output.time()},
            {"paused", output.paused()},
            {"muted", output.muted()},
            {"players", std::move(players)},
            {"oneShots", std::move(oneShots)},
            {"oneShotCount", output.oneShotCount()}};
}

}  // namespace engine
