/*
 * Finds names in data and code that lead nowhere and turns each into a line of text. Check takes a
 * scan of the world and gathers faults from three sources into one list: the button bindings, the
 * calls by type name together with the reward targets, and the faults the screen wirings hold
 * themselves. CheckAndLog adds only the logging. Faults are returned, not thrown, so the scene
 * goes on.
 */
#include "game/scenes/wiring_check.h"

#include <algorithm>
#include <array>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/ui/button.h"
#include "game/rewards/reward_targets.h"
#include "game/content/component_catalogue.h"
#include "game/content/screen_wiring.h"
#include "game/play/reflected_call.h"
#include "game/scenes/screen_types.h"

namespace wiring_check {
namespace {

using game::content::describeArguments;
using game::content::fitsKind;

// Reward targets and calls of screens still to come ("Type" or "Type.method").
constexpr std::array<std::string_view, 0> kNotBuiltYet{};

// A bare type name excuses every method of that type, "Type.method" just the one. While the list
// is empty this is false for any call.
bool notBuilt(std::string_view type, std::string_view method) {
    // "Type.method" compared piece by piece: the check runs after every scene.
    const auto names = [&](std::string_view name) {
        if (name == type) return true;
        // The length test comes first so that the index and substr stay inside name. For
        // "Shop.Open" the lengths are 9 == 4 + 1 + 4, then "Shop", the dot and "Open" are matched
        // in turn.
        return name.size() == type.size() + 1 + method.size() && name.substr(0, type.size()) == type &&
               name[type.size()] == '.' && name.substr(type.size() + 1) == method;
    };
    return std::any_of(std::begin(kNotBuiltYet), std::end(kNotBuiltYet), names);
}

// Empty when the method exists and takes what the caller gives; else why not.
std::string methodProblem(const engine::TypeInfo& type, const std::string& method, const engine::Json& argument,
                          bool givesEventArgs) {
    const engine::MethodInfo* m = type.method(method);
    if (!m) return type.name + " has no method \"" + method + "\"";
    // A JSON null counts as no argument, so a one-argument method bound with null is reported as
    // given none.
    const std::size_t given = argument.is_null() ? 0 : 1;
    if (givesEventArgs && given == 0) return {};
    if (m->argKinds.size() != given)
        return type.name + "." + method + " " + describeArguments(*m) + ", the binding gives " + (given ? "one" : "none");
    // argKinds[0] exists here, since the counts matched and given is 1.
    if (given && !fitsKind(argument, m->argKinds[0]))
        return type.name + "." + method + " " + describeArguments(*m) + ", the binding gives " + argument.dump();
    return {};
}

void checkButtons(const std::vector<engine::ui::Button*>& buttons, std::vector<std::string>& out) {
    for (engine::ui::Button* button : buttons) {
        for (const auto& b : button->onClick.bindingViews()) {
            std::string problem;
            if (b.isStatic) {
                // A static binding has no component to ask, so the class is looked up by name.
                const engine::TypeInfo* info = engine::StaticRegistry::instance().find(b.className);
                problem = info ? methodProblem(*info, b.method, *b.argument, false)
                               : "no static class \"" + b.className + "\"";
            } else if (!b.target) {
                problem = "bound to " + b.method + " of a component that is gone";
            } else {
                problem = methodProblem(b.target->typeInfo(), b.method, *b.argument, false);
            }
            if (!problem.empty()) out.push_back("button " + button->gameObject()->path() + ": " + problem);
        }
    }
}

// where() names the caller; made only for a fault.
template <class Where>
void checkTypeCall(std::string_view type, std::string_view method, const Where& where, std::vector<std::string>& out) {
    if (notBuilt(type, method)) return;
    const auto* entry = ScreenComponentTypes().find(type);
    if (!entry) {
        out.push_back(where() + ": no component type \"" + std::string(type) + "\" (nor on the list of features not built yet)");
        return;
    }
    // Only the method's existence is tested; its arguments are not compared here.
    if (!entry->info->method(std::string(method)))
        out.push_back(where() + ": " + std::string(type) + " has no method \"" + std::string(method) + "\"");
}

}  // namespace

std::span<const std::string_view> NotBuiltYet() { return kNotBuiltYet; }

std::vector<std::string> Check(const engine::World& world) { return Check(world, game::content::ScanScreens(world)); }

// Check(world) makes a new scan and comes back here with it, so a stale scan costs one more walk
// of the world.
std::vector<std::string> Check(const engine::World& world, const game::content::ScreenScan& scan) {
    // A scan from before a change to the world's structure may name what has gone.
    if (scan.structureVersion != world.structureVersion()) return Check(world);
    std::vector<std::string> out;
    checkButtons(scan.buttons, out);
    // These calls and the reward targets do not come from the scan, so a fault in them is reported
    // again after each scene that is checked.
    for (const auto& call : game::play::TypeCalls())
        checkTypeCall(call.type, call.method, [] { return std::string("call by type name"); }, out);
    for (const RewardTarget& target : RewardTargets())
        checkTypeCall(target.component, target.method,
                      [&] { return "reward \"" + std::string(target.reward) + "\""; }, out);
    for (auto* wiring : scan.wirings)
        for (const auto& fault : wiring->faults()) out.push_back(wiring->gameObject()->path() + ": " + fault);
    return out;
}

std::vector<std::string> CheckAndLog(const engine::World& world) { return CheckAndLog(world, game::content::ScanScreens(world)); }

std::vector<std::string> CheckAndLog(const engine::World& world, const game::content::ScreenScan& scan) {
    auto faults = Check(world, scan);
    for (const auto& fault : faults) engine::Log::error("wiring check: " + fault);
    return faults;
}

}  // namespace wiring_check
