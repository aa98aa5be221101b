#pragma once
// SDL starts and stops its parts (video, audio) through shared counters and hints without a lock
// of its own; the window and the sound device start on different threads, so they take turns.
#include <mutex>

namespace engine {

std::unique_lock<std::mutex> lockSdlStartUp();

}  // namespace engine
