#pragma once
// The engine's audio service: owns the output (SDL when a windowed run opens a device, the
// silent recorder otherwise), keeps its time with the clock and answers the automation
// command "sounds".
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_player.h"
#include "engine/runtime/engine_module.h"

namespace engine {

class Engine;

class AudioModule : public EngineModule {
public:
    // The options' device for a windowed engine, the recorder for a headless one.
    explicit AudioModule(Engine& engine);
    AudioModule(Engine& engine, std::shared_ptr<AudioOutput> output);

    const char* moduleName() const override { return "audio"; }
    void beginFrame() override;

    AudioOutput& output() const { return *output_; }
    const std::shared_ptr<AudioOutput>& sharedOutput() const { return output_; }
    AudioPlayer makePlayer(std::string name) const { return AudioPlayer(output_, std::move(name)); }

    // The window tells us: sound pauses while the game is in the background.
    void setFocus(bool focused) { output_->setPaused(!focused); }

    static AudioModule* of(Engine& engine);

private:
    void addAutomationCommand();

    Engine& engine_;
    std::shared_ptr<AudioOutput> output_;
};

// A sound at a world position through the running engine's audio; nothing without one.
void playOneShotAt(std::string_view clip, const glm::vec3& position, float volume = 1.0f);

}  // namespace engine
