/*
 * Tracks players and one-shots in audio time, a clock that stands still while paused, and calls
 * the voice and device hooks for what should be heard. Whether a player sounds is worked out from
 * its start time, clip length and loop flag rather than asked of the device. Without advanceTo
 * calls that clock does not move, and a sound that does not loop would never run out. Calls with
 * an unknown player id change nothing.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/silent_audio_output.h"
#include "engine/log/log.h"

namespace engine {

AudioOutput::AudioOutput(const ClipBank& bank) : bank_(bank) {}

AudioOutput::~AudioOutput() = default;

void AudioOutput::advanceTo(double now) {
    if (!std::isfinite(now)) return;
    if (lastNow_ && now > *lastNow_ && !paused_) audioTime_ += now - *lastNow_;
    // Moves on even while paused, so the pause is not added later: paused from 10 to 15, a call at
    // 16 after resuming adds 1, not 6. Time going backwards is ignored.
    if (!lastNow_ || now > *lastNow_) lastNow_ = now;
}

AudioOutput::Player* AudioOutput::find(PlayerId id) {
    auto it = players_.find(id);
    return it == players_.end() ? nullptr : &it->second;
}

const AudioOutput::Player* AudioOutput::find(PlayerId id) const {
    auto it = players_.find(id);
    return it == players_.end() ? nullptr : &it->second;
}

bool AudioOutput::sounding(const Player& p) const {
    if (!p.started || p.length <= 0.0) return false;
    return p.state.loop || audioTime_ - p.startedAt < p.length;
}

std::optional<double> AudioOutput::knownLength(std::string_view clip) {
    if (auto info = bank_.info(clip)) return info->length;
    // The insert succeeds only the first time, so a missing clip is warned about once per name.
    if (!clip.empty() && warned_.insert(std::string(clip)).second)
        Log::warning("audio: no clip named '" + std::string(clip) + "'; it plays nothing");
    return std::nullopt;
}

AudioOutput::PlayerId AudioOutput::addPlayer(std::string name) {
    const PlayerId id = nextId_++;
    players_[id].state.name = std::move(name);
    return id;
}

void AudioOutput::removePlayer(PlayerId id) {
    Player* p = find(id);
    if (!p) return;
    if (p->started) stopVoice(id);
    players_.erase(id);
}

void AudioOutput::setClip(PlayerId id, std::string_view clip) {
    Player* p = find(id);
    if (!p) return;
    if (p->started) stopVoice(id);
    p->started = false;
    p->state.clip = std::string(clip);
    // An unknown clip gets length 0, which makes play() do nothing.
    p->length = knownLength(clip).value_or(0.0);
}

void AudioOutput::play(PlayerId id) {
    Player* p = find(id);
    if (!p || p->length <= 0.0) return;
    p->started = true;
    // Playing again while sounding restarts the pass from now and counts as another play.
    p->startedAt = audioTime_;
    ++p->state.playCount;
    startVoice(id, p->state.clip, p->state.volume, p->state.loop);
}

void AudioOutput::stop(PlayerId id) {
    Player* p = find(id);
    if (!p || !p->started) return;
    p->started = false;
    stopVoice(id);
}

void AudioOutput::setVolume(PlayerId id, float volume) {
    Player* p = find(id);
    if (!p) return;
    if (!std::isfinite(volume)) {
        Log::warning("audio: volume of '" + p->state.name + "' must be a number; kept " +
                     std::to_string(p->state.volume));
        return;
    }
    p->state.volume = std::clamp(volume, 0.0f, 1.0f);
    if (p->started) changeVoice(id, p->state.volume, p->state.loop);
}

void AudioOutput::setLoop(PlayerId id, bool loop) {
    Player* p = find(id);
    if (!p || p->state.loop == loop) return;
    // A finished player keeps started set, so turning the loop on without this would make it count
    // as sounding again.
    if (p->started && !sounding(*p)) p->started = false;  // it had already run out
    if (p->started && !loop) {
        // Stopping the loop lets the current pass finish, not the first one.
        const double into = std::fmod(audioTime_ - p->startedAt, p->length);
        p->startedAt = audioTime_ - into;
    }
    p->state.loop = loop;
    if (p->started) changeVoice(id, p->state.volume, loop);
}

bool AudioOutput::isPlaying(PlayerId id) const {
    const Player* p = find(id);
    return p && sounding(*p);
}

std::optional<AudioPlayerState> AudioOutput::player(PlayerId id) const {
    const Player* p = find(id);
    if (!p) return std::nullopt;
    AudioPlayerState s = p->state;
    // The stored state does not follow a clip running out, so playing is filled in on the copy at
    // the time of asking.
    s.playing = sounding(*p);
    return s;
}

std::vector<AudioPlayerState> AudioOutput::players() const {
    std::vector<AudioPlayerState> list;
    list.reserve(players_.size());
    for (const auto& [id, p] : players_) {
        list.push_back(p.state);
        list.back().playing = sounding(p);
    }
    return list;
}

void AudioOutput::playOneShotAt(std::string_view clip, const glm::vec3& position, float volume,
                                std::string_view source) {
    if (!knownLength(clip)) return;
    if (!std::isfinite(volume)) {
        Log::warning("audio: one-shot '" + std::string(clip) + "' needs a volume that is a number");
        return;
    }
    const float v = std::clamp(volume, 0.0f, 1.0f);
    oneShots_.push_back({std::string(clip), position, v, audioTime_, std::string(source)});
    if (oneShots_.size() > kRecentOneShots) oneShots_.pop_front();
    // Counts one-shots already dropped from the recent list too.
    ++oneShotCount_;
    startOneShot(oneShots_.back().clip, v);
}

void AudioOutput::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    pauseDevice(paused);
}

void AudioOutput::setMuted(bool muted) {
    if (muted_ == muted) return;
    muted_ = muted;
    muteDevice(muted);
}

// Does not return null as long as the silent output can be made; the warning appears only when an
// opener was given and failed.
std::shared_ptr<AudioOutput> openAudioOutput(const AudioDeviceOpener& device, const ClipBank& bank) {
    if (device) {
        if (auto opened = device(bank)) return opened;
        Log::warning("audio: no sound device; the game goes on silently");
    }
    return makeSilentAudioOutput(bank);
}

}  // namespace engine
