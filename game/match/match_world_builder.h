#pragma once
// Builds the match scene from its content: the field (floor, table, back wall), the scoring
// zone, one template per can set, the thrower and its ball, the two cameras, the referee and
// the head-up canvas; and gives the match result panel its screen logic when it has none yet.
namespace engine {
class Engine;
}

namespace game::match {

struct MatchContent;

void BuildMatchWorld(engine::Engine& engine, const MatchContent& content);

}  // namespace game::match
