#pragma once
// After a scene is built: every button binding and every call by type name resolves to a
// reflected type and method that exist, or names a feature on the list of those not built
// yet. Anything else is a fault the check reports (and logs as an error).
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}
namespace game::content {
struct ScreenScan;
}

namespace wiring_check {

// Types (or "Type.method") the game calls by name but does not have yet; such a call does
// nothing until the feature is built.
std::span<const std::string_view> NotBuiltYet();

// One line per fault: where, and what does not resolve.
std::vector<std::string> Check(const engine::World& world);
// Check, with each fault logged as an error.
std::vector<std::string> CheckAndLog(const engine::World& world);
// The same over the buttons and wirings of a scan of the world (walked again if the world's
// structure changed since).
std::vector<std::string> Check(const engine::World& world, const game::content::ScreenScan& scan);
std::vector<std::string> CheckAndLog(const engine::World& world, const game::content::ScreenScan& scan);

}  // namespace wiring_check
