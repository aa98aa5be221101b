#include "engine/runtime/modules.h"

#include <memory>

#include "engine/audio/audio_module.h"
#include "engine/automation/driver.h"
#include "engine/runtime/engine.h"

namespace engine {

void installDefaultModules(Engine& engine) {
    // Frame services in frame order; each adds itself here.
    engine.addModule(std::make_unique<AutomationDriver>(engine));
    engine.addModule(std::make_unique<AudioModule>(engine));
}

}  // namespace engine
