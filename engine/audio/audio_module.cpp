/*
 * Connects an audio output to the engine: picks one at construction, moves its time on at the
 * start of each frame and offers its state to automation. The free playOneShotAt reaches the same
 * output through the current engine.
 */
#include "engine/audio/audio_module.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_snapshot.h"
#include "engine/audio/silent_audio_output.h"
#include "engine/automation/driver.h"
#include "engine/runtime/engine.h"

namespace engine {

// A headless engine passes an empty opener, which openAudioOutput turns into the silent output
// without a warning.
AudioModule::AudioModule(Engine& engine)
    : AudioModule(engine, openAudioOutput(engine.headless() ? AudioDeviceOpener{} : engine.options().audioDevice)) {}

AudioModule::AudioModule(Engine& engine, std::shared_ptr<AudioOutput> output)
    : engine_(engine), output_(output ? std::move(output) : makeSilentAudioOutput()) {
    // On a fresh output the first call only sets the reference time, so time before this is not
    // counted as played.
    output_->advanceTo(engine_.clock().realtimeSinceStartup());
    addAutomationCommand();
}

void AudioModule::beginFrame() { output_->advanceTo(engine_.clock().realtimeSinceStartup()); }

AudioModule* AudioModule::of(Engine& engine) { return engine.module<AudioModule>(); }

void AudioModule::addAutomationCommand() {
    auto* driver = engine_.module<AutomationDriver>();
    if (!driver || driver->hasCommand("sounds")) return;
    driver->addCommand("sounds", "every audio player (last clip, volume, plays, playing) and the recent one-shots",
                       [weak = std::weak_ptr<AudioOutput>(output_)](const Json&) {
                           // The command holds a weak reference, so a registered command does not
                           // keep the output alive.
                           auto output = weak.lock();
                           if (!output) throw AutomationError("audio has shut down");
                           return soundsSnapshot(*output);
                       });
}

void playOneShotAt(std::string_view clip, const glm::vec3& position, float volume) {
    Engine* engine = Engine::current();
    if (!engine) return;
    if (AudioModule* audio = AudioModule::of(*engine)) audio->output().playOneShotAt(clip, position, volume);
}

}  // namespace engine
