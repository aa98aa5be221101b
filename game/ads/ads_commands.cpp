/*
 * Registers three automation commands on the driver: one reads ad state, one ends the full-screen
 * ad being shown, and one patches the ad simulation. Each handler reaches the mediation SDK
 * through AdSdkModule::Sdk at the moment it runs, so no SDK reference is kept between calls. Bad
 * arguments and refused actions leave a handler as an AutomationError, and success is answered
 * with a JSON object.
 */
#include "game/ads/ads_commands.h"

#include <string>
#include <vector>

#include "engine/automation/driver.h"
#include "game/core/driver_answers.h"
#include "engine/object/reflection.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_sdk_module.h"
#include "sdk/mediation/mediation_profile.h"

namespace {

// Reads the values through StaticRegistry, so a class shows up here once its statics are
// registered (RegisterAds does that for AdConstants). An unknown class name gives an empty object
// rather than an error.
engine::Json staticFields(const std::string& className) {
    engine::Json out = engine::Json::object();
    if (const engine::TypeInfo* info = engine::StaticRegistry::instance().find(className)) {
        // Static fields belong to no object, hence the null instance.
        for (const engine::FieldInfo& f : info->fields) out[f.name] = f.get(nullptr);
    }
    return out;
}

engine::Json controllerFields() { return game::core::FieldValues(AdController::instance.get()); }

}  // namespace

void AddAdsCommands(engine::Engine& engine, engine::AutomationDriver& driver) {
    // The handlers capture this pointer and run long after this function has returned, so the
    // engine must outlive the commands.
    engine::Engine* e = &engine;
    driver.addCommand("ads", "the mediation SDK's state with the ad controller's and AdConstants'", [e](const engine::Json&) {
        return engine::Json{{"sdk", AdSdkModule::Sdk(*e).toJson()},
                            {"AdConstants", staticFields("AdConstants")},
                            {"AdController", controllerFields()}};
    });

    driver.addCommand("ads_finish", "{reward:true|false}: closes the full-screen ad on screen, after its reward or without",
                      [e](const engine::Json& r) {
                          const engine::Json& reward = engine::AutomationDriver::Arg(r, "reward");
                          if (!reward.is_boolean()) throw engine::AutomationError("\"reward\" must be true or false");
                          sdk::MediationSdk& s = AdSdkModule::Sdk(*e);
                          // Taken before finishShowing, because the answer below still has to name
                          // the format that was closed.
                          const auto showing = s.showing();
                          if (!showing) throw engine::AutomationError("no full-screen ad is on screen");
                          s.finishShowing(reward.get<bool>());
                          // The SDK tells the game on its next delivery, at the end of a frame.
                          e->StepFrames(1);
                          return engine::Json{{"closed", sdk::adFormatKey(showing->format)},
                                              {"watchedToEnd", reward.get<bool>()}};
                      });

    driver.addCommand("ads_profile", "{profile:{...}}: changes the ad simulation; every problem is answered",
                      [e](const engine::Json& r) {
                          const engine::Json& patch = engine::AutomationDriver::Arg(r, "profile");
                          if (!patch.is_object()) throw engine::AutomationError("\"profile\" must be an object");
                          sdk::MediationSdk& s = AdSdkModule::Sdk(*e);
                          // Problems come back as a list, not as an exception; they are joined
                          // into one AutomationError so the caller sees them all at once. On
                          // success the answer carries the SDK's whole resulting profile, not just
                          // the patch.
                          const std::vector<std::string> errors = s.applyProfile(patch);
                          if (!errors.empty()) throw engine::AutomationError("profile not applied: " + game::core::JoinProblems(errors));
                          return engine::Json{{"profile", sdk::toJson(s.profile())}};
                      });
}
