#include "engine/render/sdl_audio_output.h"

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "engine/audio/mixer.h"
#include "engine/log/log.h"
#include "engine/render/sdl_start_lock.h"

namespace engine {

namespace {

class SdlAudioOutput final : public AudioOutput {
public:
    explicit SdlAudioOutput(const ClipBank& bank) : AudioOutput(bank), mixer_(ClipBank::kSampleRate) {}

    ~SdlAudioOutput() override {
        if (opener_.joinable()) opener_.join();
        // Closing waits for a callback in progress, so the mixer is never used after this.
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (subsystemUp_) {
            const auto lock = lockSdlStartUp();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    bool open() {
        const SDL_AudioDeviceID device = openDevice();
        {
            const std::lock_guard lock(stateMutex_);
            device_ = device;
            state_ = device != 0 ? State::Open : State::Failed;
            if (device != 0) SDL_PauseAudioDevice(device_, pausedWanted_ ? 1 : 0);
        }
        stateChanged_.notify_all();
        if (device == 0) return false;
        warmUp_ = std::jthread([this](std::stop_token stop) { prepareClips(stop); });
        return true;
    }

    void openInBackground() {
        opener_ = std::thread([this] {
            if (!open()) Log::warning("audio: no sound device; the game goes on silently");
            // SDL keeps per-thread data (its error text) that only its own threads free at exit.
            SDL_TLSCleanup();
        });
    }

    const char* kind() const override {
        std::unique_lock lock(stateMutex_);
        stateChanged_.wait(lock, [this] { return state_ != State::Opening; });
        return state_ == State::Open ? "sdl" : "silent";
    }

protected:
    void startVoice(PlayerId id, const std::string& clip, float volume, bool loop) override {
        auto samples = bank().clip(clip);  // made outside the lock: the first time takes a while
        const std::lock_guard lock(mixerMutex_);
        mixer_.play(id, std::move(samples), volume, loop);
    }
    void stopVoice(PlayerId id) override {
        const std::lock_guard lock(mixerMutex_);
        mixer_.stop(id);
    }
    void changeVoice(PlayerId id, float volume, bool loop) override {
        const std::lock_guard lock(mixerMutex_);
        mixer_.setVolume(id, volume);
        mixer_.setLoop(id, loop);
    }
    void startOneShot(const std::string& clip, float volume) override {
        auto samples = bank().clip(clip);
        const std::lock_guard lock(mixerMutex_);
        mixer_.playOneShot(std::move(samples), volume);
    }
    void pauseDevice(bool paused) override {
        const std::lock_guard lock(stateMutex_);
        pausedWanted_ = paused;
        if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    }
    void muteDevice(bool muted) override {
        const std::lock_guard lock(mixerMutex_);
        mixer_.setMuted(muted);
    }

private:
    enum class State { Opening, Open, Failed };

    // 0 when none opens (logged).
    SDL_AudioDeviceID openDevice() {
        {
            const auto lock = lockSdlStartUp();
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                Log::warning(std::string("audio: SDL audio did not start: ") + SDL_GetError());
                return 0;
            }
        }
        subsystemUp_ = true;
        SDL_AudioSpec want{};
        want.freq = mixer_.sampleRate();
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &SdlAudioOutput::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware wants.
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            Log::warning(std::string("audio: no audio device opened: ") + SDL_GetError());
            return 0;
        }
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::info(std::string("audio: playing through SDL (") + (driver ? driver : "?") + ")");
        return device;
    }

    // SDL's callback thread holds the device's own lock here; the game's side takes only ours,
    // which works before the device is open as well.
    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        auto& output = *static_cast<SdlAudioOutput*>(self);
        const std::lock_guard lock(output.mixerMutex_);
        output.mixer_.render(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
    }

    // Makes every clip in the background, so the first play of a theme does not stall a frame.
    void prepareClips(const std::stop_token& stop) const {
        for (const auto* list : {&ClipBank::effectNames(), &ClipBank::musicNames()}) {
            for (const std::string& name : *list) {
                if (stop.stop_requested()) return;
                bank().clip(name);
            }
        }
    }

    std::mutex mixerMutex_;
    Mixer mixer_;
    mutable std::mutex stateMutex_;
    mutable std::condition_variable stateChanged_;
    State state_ = State::Opening;
    SDL_AudioDeviceID device_ = 0;
    bool pausedWanted_ = false;
    bool subsystemUp_ = false;  // the opener's; read once it has finished
    std::thread opener_;
    std::jthread warmUp_;  // last: stopped and joined before the rest goes
};

}  // namespace

std::shared_ptr<AudioOutput> openSdlAudioOutput(const ClipBank& bank) {
    auto output = std::make_shared<SdlAudioOutput>(bank);
    if (!output->open()) return nullptr;
    return output;
}

std::shared_ptr<AudioOutput> openSdlAudioOutputInBackground(const ClipBank& bank) {
    auto output = std::make_shared<SdlAudioOutput>(bank);
    output->openInBackground();
    return output;
}

}  // namespace engine
