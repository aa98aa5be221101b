#pragma once
// Brings the purchase service into a run: the stand-in with its simulation profile (the
// shipped one, or --store-profile), the driver's store commands; and, per run, the purchaser
// and the store sheet on screen.
#include <string>
#include <vector>

namespace engine {
class Engine;
struct CommandLine;
}  // namespace engine

void RegisterStore(engine::Engine& engine, const engine::CommandLine& options);

// A bad profile is reported and the shipped one is used instead; returns the problems found.
std::vector<std::string> LoadStoreProfile(engine::Engine& engine, const std::string& path);
std::string ShippedStoreProfile();

// The purchaser and the store sheet, kept for the whole run (the start-up scene makes them).
void BuildStoreObjects(engine::Engine& engine);
