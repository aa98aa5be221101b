/*
 * Builds the match world from the default match content, taking nothing from the scene settings,
 * then finishes the scene.
 */
#include "engine/runtime/engine.h"
#include "game/match/match_content.h"
#include "game/match/match_world_builder.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/screens.h"

void BuildMatchScene(engine::Engine& engine, const SceneSettings&) {
    game::match::BuildMatchWorld(engine, game::match::MatchContent::Default());
    scene_screens::Finish(engine);
}
