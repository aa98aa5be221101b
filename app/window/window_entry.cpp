// The window module's one exported name: the table the binary calls the window layer through.
#include "app/window_entry.h"

#include "engine/render/sdl_audio_output.h"
#include "engine/render/window_app.h"
#include "engine/render/window_start.h"

namespace {

std::shared_ptr<engine::AudioOutput> openWindowAudio(const engine::ClipBank& bank) {
    return engine::openSdlAudioOutputInBackground(bank);
}

std::shared_ptr<engine::WindowStart> beginWindow() { return engine::WindowStart::begin(); }

constexpr app::WindowEntry kEntry{app::kWindowEntryVersion, sizeof(app::WindowEntry), &beginWindow,
                                  &engine::RunWindowApp, &openWindowAudio};

}  // namespace

extern "C" __attribute__((visibility("default"))) const app::WindowEntry* tintoss_window_entry() { return &kEntry; }
