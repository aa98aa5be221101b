/*
 * Creates the engine's built-in services and hands each to the engine, which takes ownership of
 * it.
 */
#include "engine/runtime/modules.h"

#include <memory>

#include "engine/anim/animation_module.h"
#include "engine/audio/audio_module.h"
#include "engine/automation/driver.h"
#include "engine/camera/camera_module.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_module.h"

namespace engine {

// Each statement constructs a module and hands it over before the next one is constructed, so a
// module's constructor runs when those listed above it are already with the engine.
void installDefaultModules(Engine& engine) {
    // Frame services in frame order; each adds itself here.
    engine.addModule(std::make_unique<AutomationDriver>(engine));
    engine.addModule(std::make_unique<CameraModule>(engine));
    engine.addModule(std::make_unique<InputModule>(engine));
    engine.addModule(std::make_unique<PhysicsWorld>(engine));
    engine.addModule(std::make_unique<AnimationModule>(engine));
    engine.addModule(std::make_unique<ui::UiModule>(engine));
    engine.addModule(std::make_unique<AudioModule>(engine));
}

}  // namespace engine
