/*
 * Lets automation requests read the platform's wall clock and set it, shift it or hand it back to
 * the device. Both handlers reach the clock through the engine at the time of the call and answer
 * with the same state object. Bad arguments throw AutomationError before the clock is touched, and
 * the driver turns that into a failed answer.
 */
#include "engine/automation/clock_commands.h"

#include <nlohmann/json.hpp>

#include "engine/automation/driver.h"
#include "engine/platform/platform.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

Json clockState(const WallClock& clock) {
    return Json{{"utc", WallClock::FormatIso8601(clock.now())},
                {"seconds", clock.now()},
                {"overridden", clock.overridden()},
                {"frozen", clock.frozen()}};
}

// Whole seconds from a number argument, refusing fractions and absurd sizes.
WallClock::Seconds secondsArg(const Json& v, const char* name) {
    constexpr double kLimit = 1e12;
    if (!v.is_number()) throw AutomationError(std::string("\"") + name + "\" must be a number of seconds");
    const double d = v.get<double>();
    // The round trip through an integer exposes fractions: 2.5 becomes 2 and no longer matches.
    // Negative whole numbers pass, so time can be moved back.
    if (d != static_cast<double>(static_cast<long long>(d)) || d > kLimit || d < -kLimit)
        throw AutomationError(std::string("\"") + name + "\" must be a whole number of seconds within 1e12");
    return static_cast<WallClock::Seconds>(d);
}

}  // namespace

// The handlers keep a pointer to the engine, so it must outlive their use in the driver. Each name
// is checked separately, because addCommand would replace a handler already registered under it.
void AddClockCommands(Engine& engine, AutomationDriver& driver) {
    Engine* e = &engine;
    if (!driver.hasCommand("clock")) {
        driver.addCommand("clock", "the wall clock: utc, seconds, overridden, frozen",
                          [e](const Json&) { return clockState(e->platform().wallClock); });
    }
    if (driver.hasCommand("clock_set")) return;
    driver.addCommand(
        "clock_set",
        "{utc:\"2026-12-25T10:00:00Z\"} or {advanceSeconds:N} (frozen:bool?) or {device:true}: sets the wall clock",
        [e](const Json& r) {
            WallClock& clock = e->platform().wallClock;
            // Without "frozen" the clock keeps its present setting. The flag alone is refused
            // below, as it counts as none of the three choices; {advanceSeconds:0, frozen:true}
            // freezes the clock where it stands.
            bool frozen = clock.frozen();
            if (r.contains("frozen")) {
                if (!r["frozen"].is_boolean()) throw AutomationError("\"frozen\" must be true or false");
                frozen = r["frozen"].get<bool>();
            }
            const int given = static_cast<int>(r.contains("utc")) + static_cast<int>(r.contains("advanceSeconds")) +
                              static_cast<int>(r.contains("device"));
            if (given != 1) throw AutomationError("give exactly one of \"utc\", \"advanceSeconds\" or \"device\"");
            if (r.contains("utc")) {
                if (!r["utc"].is_string()) throw AutomationError("\"utc\" must be a text like 2026-12-25T10:00:00Z");
                const auto utc = WallClock::ParseIso8601(r["utc"].get<std::string>());
                if (!utc) throw AutomationError("\"utc\" is not a time like 2026-12-25T10:00:00Z: " + r["utc"].dump());
                clock.Set(*utc, frozen);
            } else if (r.contains("advanceSeconds")) {
                clock.Set(clock.now() + secondsArg(r["advanceSeconds"], "advanceSeconds"), frozen);
            } else {
                // {device:false} is refused instead of being taken as a request to do nothing.
                // "frozen" is still type-checked in this case but not passed on.
                if (!r["device"].is_boolean() || !r["device"].get<bool>())
                    throw AutomationError("\"device\" must be true");
                clock.UseDeviceTime();
            }
            return clockState(clock);
        });
}

}  // namespace engine
