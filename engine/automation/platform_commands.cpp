/*
 * Turns driver requests into changes of the engine's Platform and answers with the state read back
 * from it afterwards. AddPlatformCommands runs AddClockCommands first, then registers a handler
 * for a name only if the driver has none under it yet. The handlers read their flags through
 * flagArg, which throws before the platform is touched, so a bad request changes nothing.
 */
#include "engine/automation/platform_commands.h"

#include <nlohmann/json.hpp>

#include "engine/automation/clock_commands.h"
#include "engine/automation/driver.h"
#include "engine/platform/platform.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

Json platformState(const Platform& platform) {
    return Json{{"online", platform.isOnline()},
                {"reachability", reachabilityName(platform.reachability)},
                {"paused", platform.paused()}};
}

// Strict on type: 1 or "true" is refused with an error, not converted.
bool flagArg(const Json& request, const char* name) {
    const Json& v = AutomationDriver::Arg(request, name);
    if (!v.is_boolean()) throw AutomationError(std::string("\"") + name + "\" must be true or false");
    return v.get<bool>();
}

}  // namespace

void AddPlatformCommands(Engine& engine, AutomationDriver& driver) {
    AddClockCommands(engine, driver);
    // The handlers outlive this call and hold this pointer by value, so the engine must live as
    // long as the driver can run them.
    Engine* e = &engine;
    if (!driver.hasCommand("network")) {
        driver.addCommand("network", "{online:true|false, carrier:bool?}: what the network reachability reports",
                          [e](const Json& r) {
                              const bool online = flagArg(r, "online");
                              bool carrier = false;
                              if (r.contains("carrier")) carrier = flagArg(r, "carrier");
                              // Being offline wins over the carrier flag: online false with
                              // carrier true still gives NotReachable, and online true without
                              // carrier gives the local network.
                              e->platform().SetReachability(
                                  !online ? NetworkReachability::NotReachable
                                          : carrier ? NetworkReachability::ReachableViaCarrierDataNetwork
                                                    : NetworkReachability::ReachableViaLocalAreaNetwork);
                              return platformState(e->platform());
                          });
    }
    if (!driver.hasCommand("app_pause")) {
        driver.addCommand("app_pause", "{paused:true|false}: sends the game to the background or brings it back",
                          [e](const Json& r) {
                              e->platform().SetPaused(flagArg(r, "paused"));
                              return platformState(e->platform());
                          });
    }
}

}  // namespace engine
