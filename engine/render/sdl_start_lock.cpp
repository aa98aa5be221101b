#include "engine/render/sdl_start_lock.h"

namespace engine {

std::unique_lock<std::mutex> lockSdlStartUp() {
    static std::mutex startUp;  // SDL's own start-up state is process-wide too
    return std::unique_lock(startUp);
}

}  // namespace engine
