#pragma once
#include "engine/runtime/command_line.h"

namespace engine {
class Engine;
}

// Registers the game's scenes, static state and driver commands with the engine.
void RegisterGame(engine::Engine& engine, const engine::CommandLine& options);
// Starts the first scene.
void StartGame(engine::Engine& engine);
// A headless run without the driver or the bot: a short demo that prints what happens.
int RunHeadless(engine::Engine& engine, const engine::CommandLine& options);
