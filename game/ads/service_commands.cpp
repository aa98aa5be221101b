/*
 * Registers three automation commands that report on the analytics, remote-configuration and
 * audio-ad services. Each handler looks its service up through ServiceHub when the command runs,
 * checks the request, applies any change and then answers with the resulting state. Bad arguments
 * and rejected profiles are reported by throwing AutomationError.
 */
#include "game/ads/service_commands.h"

#include <string>
#include <vector>

#include "engine/automation/driver.h"
#include "game/core/driver_answers.h"
#include "engine/runtime/engine.h"
#include "sdk/services/service_hub.h"

namespace {

// The error text in analyticsAnswer spells this limit out, so change both together.
constexpr long long kMaxListed = 1000;

// Null means the key is absent; a present value of another type, JSON null included, throws. The
// pointer leads into request and is valid only as long as that is.
const engine::Json* optionalObject(const engine::Json& request, const char* name) {
    if (!request.contains(name)) return nullptr;
    const engine::Json& v = request.at(name);
    if (!v.is_object()) throw engine::AutomationError(std::string("\"") + name + "\" must be an object");
    return &v;
}

engine::Json analyticsAnswer(sdk::AnalyticsService& analytics, const engine::Json& request) {
    long long last = 50;
    if (request.contains("last")) {
        const engine::Json& v = request.at("last");
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > kMaxListed)
            throw engine::AutomationError("\"last\" must be a whole number from 0 to 1000");
        last = v.get<long long>();
    }
    // An empty name filters nothing, the same as leaving "event" out.
    std::string only;
    if (request.contains("event")) {
        if (!request.at("event").is_string()) throw engine::AutomationError("\"event\" must be a text");
        only = request.at("event").get<std::string>();
    }
    std::vector<const sdk::AnalyticsEvent*> chosen;
    for (const sdk::AnalyticsEvent& e : analytics.recent())
        if (only.empty() || e.name == only) chosen.push_back(&e);
    // The filter comes first, so "last" counts matching events: with 80 matches and 50 asked for,
    // from is 30 and entries 30 to 79 are listed. The "total" in the answer ignores the filter.
    const std::size_t from = chosen.size() > static_cast<std::size_t>(last) ? chosen.size() - last : 0;
    engine::Json events = engine::Json::array();
    // Going through text yields engine::Json values whatever JSON type toJson returns.
    for (std::size_t i = from; i < chosen.size(); ++i) events.push_back(engine::Json::parse(chosen[i]->toJson().dump()));
    return engine::Json{{"file", analytics.filePath()}, {"total", analytics.total()}, {"events", events}};
}

}  // namespace

void AddServiceCommands(engine::Engine& engine, engine::AutomationDriver& driver) {
    // The handlers keep plain pointers to the engine and the driver, so both must outlive the
    // registered commands.
    engine::Engine* e = &engine;
    driver.addCommand("analytics", "{last:N?, event:name?}: the last analytics events (both back ends) and the events file",
                      [e](const engine::Json& r) { return analyticsAnswer(sdk::ServiceHub::Of(*e).analytics(), r); });

    const engine::AutomationDriver* d = &driver;
    driver.addCommand("remote_config",
                      "{profile:{...}?}: the remote-configuration service's state; a profile changes its simulation",
                      [e, d](const engine::Json& r) {
                          sdk::RemoteConfigService& service = sdk::ServiceHub::Of(*e).remoteConfig();
                          // Used here only for its type check; the values themselves are read
                          // through OrderedArg.
                          if (optionalObject(r, "profile")) {
                              // The values are handed out in the order written: a later key may
                              // overwrite what an earlier one set.
                              const std::vector<std::string> errors = service.applyProfile(d->OrderedArg(r, "profile"));
                              if (!errors.empty()) throw engine::AutomationError("profile not applied: " + game::core::JoinProblems(errors));
                          }
                          return engine::Json::parse(service.toJson().dump());
                      });

    driver.addCommand("audio_ads", "{profile:{...}?, skip:true?}: the audio-ad SDK's state; change its simulation",
                      [e](const engine::Json& r) {
                          sdk::AudioAdsSdk& ads = sdk::ServiceHub::Of(*e).audioAds();
                          // The profile comes before the skip, so a rejected profile throws and
                          // nothing is skipped.
                          if (const engine::Json* patch = optionalObject(r, "profile")) {
                              const std::vector<std::string> errors = ads.applyProfile(*patch);
                              if (!errors.empty()) throw engine::AutomationError("profile not applied: " + game::core::JoinProblems(errors));
                          }
                          if (r.contains("skip")) {
                              if (!r.at("skip").is_boolean()) throw engine::AutomationError("\"skip\" must be true or false");
                              if (r.at("skip").get<bool>()) ads.skip();
                          }
                          return ads.toJson();
                      });
}
