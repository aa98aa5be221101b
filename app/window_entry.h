#pragma once
// What the window module gives the binary: one table of entry points under one C name. The
// module and the binary are built together; the version and the table's size catch a module
// left over from another build.
#include <cstddef>
#include <functional>
#include <memory>

namespace engine {
class AudioOutput;
class ClipBank;
class Engine;
class WindowStart;
struct CommandLine;
}  // namespace engine

namespace app {

inline constexpr int kWindowEntryVersion = 2;
inline constexpr const char* kWindowModuleFile = "libtintoss_window.so";
inline constexpr const char* kWindowEntryName = "tintoss_window_entry";

struct WindowEntry {
    int version = kWindowEntryVersion;
    std::size_t size = sizeof(WindowEntry);
    // engine::WindowStart::begin: opens the window on a thread of its own while the game gets ready.
    std::shared_ptr<engine::WindowStart> (*beginWindow)() = nullptr;
    // engine::RunWindowApp, with the window begun (or null: it opens it itself); kWindowUnavailable
    // when no window or GL context can be made.
    int (*runWindowApp)(engine::Engine&, const engine::CommandLine&, const std::function<void()>&,
                        const std::shared_ptr<engine::WindowStart>&) = nullptr;
    // The SDL sound device, null when none opens.
    std::shared_ptr<engine::AudioOutput> (*openAudioDevice)(const engine::ClipBank&) = nullptr;
};

using WindowEntryFunction = const WindowEntry* (*)();

}  // namespace app
