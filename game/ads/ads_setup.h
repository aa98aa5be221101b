#pragma once
// Brings the ad layer into a run: the mediation SDK with its settings and simulation profile,
// the static state for the driver and the inspector, and the driver's ad commands.
#include <string>
#include <vector>

namespace engine {
class Engine;
struct CommandLine;
}  // namespace engine

// Throws std::runtime_error naming the file and the fault when the ads settings are bad.
void RegisterAds(engine::Engine& engine, const engine::CommandLine& options);

// Loads a simulation profile; a bad one is reported and the shipped profile is used instead.
// Returns the problems found (empty when the profile was taken).
std::vector<std::string> LoadAdsProfile(engine::Engine& engine, const std::string& path);

// The profile that ships with the game.
std::string ShippedAdsProfile();
