#pragma once
// Our stand-in for an audio-ad SDK: a request that may fill after a latency, playback of a
// short generated clip with its start, skip-available and completion events, a skip, and an
// availability query answered later.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/mediation/due_queue.h"
#include "sdk/mediation/listeners.h"
#include "sdk/mediation/sim_random.h"

namespace sdk {

struct AudioAdsProfile {
    std::uint64_t seed = 3;
    bool available = true;
    double fillRate = 1.0;
    double requestLatencySeconds = 1.0;
    double adSeconds = 3.0;
    double skipAfterSeconds = 1.0;
    std::string clip = "add_s";  // the clip the audio module plays
};

class AudioAdsSdk {
public:
    std::vector<std::string> applyProfile(const nlohmann::json& patch);
    std::vector<std::string> loadProfileFile(const std::string& path);
    // A whole profile file's text; every message starts with where.
    std::vector<std::string> applyProfileText(std::string_view text, const std::string& where);
    const AudioAdsProfile& profile() const { return profile_; }

    // How the clip reaches the speakers: set by whoever owns the audio.
    std::function<void(const std::string& clip)> playClip;
    std::function<void()> stopClip;

    void requestAndPlay();
    void skip();
    void getAdAvailability(std::function<void(bool)> answer);
    bool playing() const { return playing_; }

    Listeners<bool> requestCompleted;  // filled or not
    Listeners<bool> playbackStarted;
    Listeners<bool> playbackCompleted;  // true when it played to the end
    Listeners<bool> skipAvailable;

    void pump(double nowSeconds);
    std::vector<std::string> calls() const { return calls_; }
    nlohmann::json toJson() const;

private:
    void later(double delay, DueQueue::Action action);
    void finish(bool toTheEnd);

    AudioAdsProfile profile_;
    SimRandom random_{3};
    DueQueue queue_;
    double now_ = 0.0;
    bool requesting_ = false;
    bool playing_ = false;
    std::uint64_t playToken_ = 0;
    std::vector<std::string> calls_;
};

}  // namespace sdk
