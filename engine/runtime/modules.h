#pragma once

namespace engine {
class Engine;
// Adds the engine's frame services (physics, input, UI, animation, audio) in their frame order.
void installDefaultModules(Engine& engine);
}  // namespace engine
