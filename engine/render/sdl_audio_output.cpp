#include "engine/render/sdl_audio_output.h"

#include <SDL.h>

#include <stop_token>
#include <string>
#include <thread>

#include "engine/audio/mixer.h"
#include "engine/log/log.h"

namespace engine {

namespace {

class SdlAudioOutput final : public AudioOutput {
public:
    explicit SdlAudioOutput(const ClipBank& bank) : AudioOutput(bank), mixer_(ClipBank::kSampleRate) {}

    ~SdlAudioOutput() override {
        // Closing waits for a callback in progress, so the mixer is never used after this.
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool start() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::warning(std::string("audio: SDL audio did not start: ") + SDL_GetError());
            return false;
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
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            Log::warning(std::string("audio: no audio device opened: ") + SDL_GetError());
            return false;
        }
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::info(std::string("audio: playing through SDL (") + (driver ? driver : "?") + ")");
        warmUp_ = std::jthread([this](std::stop_token stop) { prepareClips(stop); });
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    const char* kind() const override { return "sdl"; }

protected:
    void startVoice(PlayerId id, const std::string& clip, float volume, bool loop) override {
        auto samples = bank().clip(clip);  // made outside the lock: the first time takes a while
        DeviceLock lock(device_);
        mixer_.play(id, std::move(samples), volume, loop);
    }
    void stopVoice(PlayerId id) override {
        DeviceLock lock(device_);
        mixer_.stop(id);
    }
    void changeVoice(PlayerId id, float volume, bool loop) override {
        DeviceLock lock(device_);
        mixer_.setVolume(id, volume);
        mixer_.setLoop(id, loop);
    }
    void startOneShot(const std::string& clip, float volume) override {
        auto samples = bank().clip(clip);
        DeviceLock lock(device_);
        mixer_.playOneShot(std::move(samples), volume);
    }
    void pauseDevice(bool paused) override { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }
    void muteDevice(bool muted) override {
        DeviceLock lock(device_);
        mixer_.setMuted(muted);
    }

private:
    class DeviceLock {
    public:
        explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
        ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
        DeviceLock(const DeviceLock&) = delete;
        DeviceLock& operator=(const DeviceLock&) = delete;

    private:
        SDL_AudioDeviceID device_;
    };

    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudioOutput*>(self)->mixer_.render(reinterpret_cast<float*>(stream),
                                                          static_cast<std::size_t>(bytes) / sizeof(float));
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

    Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystemUp_ = false;
    std::jthread warmUp_;  // last: stopped and joined before the rest goes
};

}  // namespace

std::shared_ptr<AudioOutput> openSdlAudioOutput(const ClipBank& bank) {
    auto output = std::make_shared<SdlAudioOutput>(bank);
    if (!output->start()) return nullptr;
    return output;
}

}  // namespace engine
