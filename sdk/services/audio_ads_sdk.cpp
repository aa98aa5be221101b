/*
 * Plays out an audio ad as a chain of timed steps: a request waits out its latency, is answered as
 * filled or not, and a filled one starts playback, which ends by itself or by a skip. Each step is
 * queued and runs from pump(), so without pumping a request stays pending. Two flags allow one
 * request or ad at a time, and a play token ties the timers to the playback that set them. Chance
 * enters only through the fill roll, which the profile's seed makes repeatable.
 */
#include "sdk/services/audio_ads_sdk.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/json/outside_json.h"
#include "engine/log/log.h"

namespace sdk {
namespace {

constexpr const char* kAudioAdsLog = "audio ads: ";
constexpr double kMaxAudioAdSeconds = 600.0;

}  // namespace

std::vector<std::string> AudioAdsSdk::applyProfile(const nlohmann::json& patch) {
    if (!patch.is_object()) return {"an audio-ads profile must be a JSON object"};
    std::vector<std::string> errors;
    AudioAdsProfile p = profile_;
    // Shared by the durations and by fillRate, which passes 1.0 as its maximum. The finite test
    // keeps NaN and infinity out of the due times computed later.
    auto seconds = [&](const nlohmann::json& v, const std::string& key, double& out, double max) {
        if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0 && v.get<double>() <= max)
            out = v.get<double>();
        else errors.push_back(key + ": must be a number from 0 to " + std::to_string(static_cast<int>(max)));
    };
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        const std::string& k = it.key();
        if (k == "seed") {
            if (it->is_number_unsigned()) p.seed = it->get<std::uint64_t>();
            else errors.push_back("seed: must be a whole number >= 0");
        } else if (k == "available") {
            if (it->is_boolean()) p.available = it->get<bool>();
            else errors.push_back("available: must be true or false");
        } else if (k == "fillRate") {
            seconds(*it, k, p.fillRate, 1.0);
        } else if (k == "requestLatencySeconds") {
            seconds(*it, k, p.requestLatencySeconds, kMaxAudioAdSeconds);
        } else if (k == "adSeconds") {
            seconds(*it, k, p.adSeconds, kMaxAudioAdSeconds);
        } else if (k == "skipAfterSeconds") {
            seconds(*it, k, p.skipAfterSeconds, kMaxAudioAdSeconds);
        } else if (k == "clip") {
            if (it->is_string() && !it->get<std::string>().empty()) p.clip = it->get<std::string>();
            else errors.push_back("clip: must be a clip name");
        } else {
            errors.push_back(engine::ShownText(k, 80) + ": unknown field");
        }
    }
    if (!errors.empty()) return errors;
    // Only a patch that names a seed restarts the rolls; changing just fillRate lets the current
    // sequence run on.
    const bool reseed = patch.contains("seed");
    profile_ = p;
    if (reseed) random_.reseed(profile_.seed);
    return {};
}

std::vector<std::string> AudioAdsSdk::loadProfileFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {path + ": cannot be opened"};
    std::stringstream text;
    text << in.rdbuf();
    return applyProfileText(text.str(), path);
}

std::vector<std::string> AudioAdsSdk::applyProfileText(std::string_view text, const std::string& where) {
    const engine::OutsideJson doc = engine::ParseOutsideJson(text);
    std::vector<std::string> errors = doc.ok() ? applyProfile(doc.value) : std::vector<std::string>{"not valid JSON: " + doc.error};
    for (std::string& e : errors) e = where + ": " + e;
    // Loading a whole profile text restarts the rolls even when it names no seed, so the same file
    // gives the same run of fills.
    if (errors.empty()) random_.reseed(profile_.seed);
    return errors;
}

void AudioAdsSdk::requestAndPlay() {
    calls_.push_back("requestAndPlay");
    if (requesting_ || playing_) {
        engine::Log::info(std::string(kAudioAdsLog) + "an ad is requested or playing already; request ignored");
        return;
    }
    // Set before anything is queued, so a second call in the same frame is already refused. The
    // fill result is also fixed in this call, while the clip and the durations are read from the
    // profile when playback starts.
    requesting_ = true;
    // Always one draw, so a change of availability does not shift later rolls.
    const bool filled = random_.chance(profile_.fillRate) && profile_.available;
    later(profile_.requestLatencySeconds, [this, filled] {
        // Cleared before the listeners are told, so one that asks again after an unfilled request
        // is accepted.
        requesting_ = false;
        requestCompleted.notify(filled);
        // No ad: none of the playback events fire.
        if (!filled) return;
        playing_ = true;
        // Identifies this playback for its two timers. If it gets 5, finish() raises the count to
        // 6 and the next ad gets 7, so a leftover timer holding 5 does nothing even though an ad
        // is playing.
        const std::uint64_t token = ++playToken_;
        if (playClip) playClip(profile_.clip);
        playbackStarted.notify(true);
        // Both delays count from the pump that started playback. With a skip delay of 5 and a
        // length of 30, started at 100, the offer is due at 105 and the end at 130. A skip delay
        // longer than the ad is never offered, since the token has moved on.
        later(profile_.skipAfterSeconds, [this, token] {
            if (playing_ && token == playToken_) skipAvailable.notify(true);
        });
        later(profile_.adSeconds, [this, token] {
            if (playing_ && token == playToken_) finish(true);
        });
    });
}

void AudioAdsSdk::skip() {
    calls_.push_back("skip");
    if (!playing_) return;
    // The ad ends from the queue, not inside this call. The flag is tested again because the ad
    // may have played to its end in between.
    later(0.0, [this] {
        if (playing_) finish(false);
    });
}

// The one place where playback ends. The flag and token change before the listeners are told, so a
// listener can request the next ad and the old timers are already void.
void AudioAdsSdk::finish(bool toTheEnd) {
    playing_ = false;
    ++playToken_;
    if (stopClip) stopClip();
    playbackCompleted.notify(toTheEnd);
}

void AudioAdsSdk::getAdAvailability(std::function<void(bool)> answer) {
    calls_.push_back("getAdAvailability");
    // Read at the time of the call, so a profile change during the latency does not alter the
    // answer. It makes no roll, so true does not promise that a request will be filled.
    const bool available = profile_.available;
    later(profile_.requestLatencySeconds, [answer = std::move(answer), available] {
        if (answer) answer(available);
    });
}

void AudioAdsSdk::pump(double nowSeconds) {
    // An infinite time would stick, because the clock never runs backwards: after 12.0, a pump at
    // 11.5 leaves it at 12.0.
    if (!std::isfinite(nowSeconds)) return;
    now_ = std::max(now_, nowSeconds);
    queue_.runDue(now_);
}

// Delays count from the time of the latest pump, not from the real moment of the call.
void AudioAdsSdk::later(double delay, DueQueue::Action action) { queue_.schedule(now_ + delay, std::move(action)); }

nlohmann::json AudioAdsSdk::toJson() const {
    return {{"playing", playing_},
            {"requesting", requesting_},
            {"profile",
             {{"available", profile_.available},
              {"fillRate", profile_.fillRate},
              {"requestLatencySeconds", profile_.requestLatencySeconds},
              {"adSeconds", profile_.adSeconds},
              {"skipAfterSeconds", profile_.skipAfterSeconds},
              {"clip", profile_.clip}}},
            {"calls", calls_}};
}

}  // namespace sdk
