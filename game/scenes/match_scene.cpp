#include "engine/runtime/engine.h"
#include "game/match/match_content.h"
#include "game/match/match_world_builder.h"
#include "game/scenes/scene_builders.h"

void BuildMatchScene(engine::Engine& engine, const SceneSettings&) {
    game::match::BuildMatchWorld(engine, game::match::MatchContent::Default());
}
