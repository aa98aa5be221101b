#pragma once
// Where sound goes. Two kinds: the SDL device (a windowed run, when one opens) and a silent recorder
// (headless, or no device). Both keep the same record of what was played, so tests and the
// automation driver see the same thing whichever is in use.
//
// Time: the frame loop passes the clock's real time once a frame (advanceTo); a player is
// playing until its clip's length has run, a looping one until it is stopped. While paused
// (the window lost focus) nothing sounds and that time stands still.
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip_bank.h"

namespace engine {

struct AudioPlayerState {
    std::string name;
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    int playCount = 0;
    bool playing = false;
};

struct OneShotPlay {
    std::string clip;
    glm::vec3 position{0.0f};
    float volume = 1.0f;
    double time = 0.0;   // audio time when it was played
    std::string source;  // the player it came through; empty for a sound at a point
};

class AudioOutput {
public:
    using PlayerId = std::uint32_t;
    static constexpr std::size_t kRecentOneShots = 32;

    virtual ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // "sdl" or "silent".
    virtual const char* kind() const = 0;

    // Once a frame, with the clock's real time in seconds. Going backwards changes nothing.
    void advanceTo(double now);
    // Seconds that sound has been running (not counting pauses).
    double time() const { return audioTime_; }

    PlayerId addPlayer(std::string name);
    void removePlayer(PlayerId id);

    // Loading a clip stops what the player was playing.
    void setClip(PlayerId id, std::string_view clip);
    void play(PlayerId id);
    void stop(PlayerId id);
    void setVolume(PlayerId id, float volume);  // 0..1
    void setLoop(PlayerId id, bool loop);
    bool isPlaying(PlayerId id) const;
    std::optional<AudioPlayerState> player(PlayerId id) const;
    // In the order they were added.
    std::vector<AudioPlayerState> players() const;

    // A sound that plays through to its end beside everything else.
    void playOneShotAt(std::string_view clip, const glm::vec3& position, float volume = 1.0f,
                       std::string_view source = {});
    // Newest last; at most kRecentOneShots.
    const std::deque<OneShotPlay>& recentOneShots() const { return oneShots_; }
    long long oneShotCount() const { return oneShotCount_; }

    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    const ClipBank& bank() const { return bank_; }

protected:
    explicit AudioOutput(const ClipBank& bank);

    // What a real device must do; the record is kept here whatever the device does.
    virtual void startVoice(PlayerId id, const std::string& clip, float volume, bool loop) = 0;
    virtual void stopVoice(PlayerId id) = 0;
    virtual void changeVoice(PlayerId id, float volume, bool loop) = 0;
    virtual void startOneShot(const std::string& clip, float volume) = 0;
    virtual void pauseDevice(bool paused) = 0;
    virtual void muteDevice(bool muted) = 0;

private:
    struct Player {
        AudioPlayerState state;
        double length = 0.0;     // of the clip loaded; 0 when none
        double startedAt = 0.0;  // audio time of the last play
        bool started = false;    // played and not stopped since
    };
    Player* find(PlayerId id);
    const Player* find(PlayerId id) const;
    bool sounding(const Player& p) const;
    // Checks a clip name, warning once per unknown name; the length when known.
    std::optional<double> knownLength(std::string_view clip);

    const ClipBank& bank_;
    std::map<PlayerId, Player> players_;
    PlayerId nextId_ = 1;
    std::deque<OneShotPlay> oneShots_;
    long long oneShotCount_ = 0;
    std::set<std::string, std::less<>> warned_;
    double audioTime_ = 0.0;
    std::optional<double> lastNow_;
    bool paused_ = false;
    bool muted_ = false;
};

// Opens a real sound device, null when none opens (the window layer has one).
using AudioDeviceOpener = std::function<std::shared_ptr<AudioOutput>(const ClipBank&)>;

// The device when one is given and opens, else the silent recorder.
std::shared_ptr<AudioOutput> openAudioOutput(const AudioDeviceOpener& device, const ClipBank& bank = ClipBank::shared());

}  // namespace engine
