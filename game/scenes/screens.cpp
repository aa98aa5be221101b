/*
 * Builds one named canvas from the settings into the running world, then wires and checks the
 * loaded screens in a single closing pass.
 */
#include "game/scenes/screens.h"

#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/content/screen_wiring.h"
#include "game/scenes/screen_types.h"
#include "game/scenes/wiring_check.h"

namespace scene_screens {

game::content::ScreenParts Parts(const SceneSettings& settings) {
    // The lambda holds settings by reference, so the parts must not outlive them.
    return {ScreenComponentTypes(), [&settings](const std::string& name) { return settings.clip(name); }};
}

engine::GameObject& BuildCanvas(engine::Engine& engine, const SceneSettings& settings, std::string_view name) {
    return game::content::BuildCanvasScreen(engine.world(), settings.screen(name), Parts(settings));
}

void Finish(engine::Engine& engine) {
    // One walk of the world serves the wiring and the check after it.
    const game::content::ScreenScan scan = game::content::ScanScreens(engine.world());
    game::content::WireScreens(scan);
    // The returned faults are dropped: they are logged and the scene carries on.
    wiring_check::CheckAndLog(engine.world(), scan);
}

}  // namespace scene_screens
