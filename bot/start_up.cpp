/*
 * Looks at the game every tenth of a second of game time until the main scene is active or the
 * limit has passed, clicking whichever agree button is shown. The first click that fails ends the
 * wait and its problem is returned.
 */
#include "bot/start_up.h"

#include "bot/hand.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/scene_names.h"

namespace bot {
namespace {

constexpr const char* kConsentAgree = "AdOverlay/ConsentForm/Box/Consent";
constexpr const char* kPrivacyAgree = "SplashCanvas/PrivacyDialog/Dim/Box/AgreeButton";
constexpr double kPollSeconds = 0.1;

}  // namespace

std::string AnswerStartUpQuestions(engine::Engine& engine, Hand& hand, double limitSeconds) {
    const double until = engine.clock().time() + limitSeconds;
    while (engine.scenes().activeSceneIndex() != scenes::kMainIndex && engine.clock().time() < until) {
        for (const char* path : {kConsentAgree, kPrivacyAgree}) {
            if (!hand.shown(path)) continue;
            // The consent form covers the privacy dialog until it is answered.
            if (path == kPrivacyAgree && hand.shown(kConsentAgree)) continue;
            if (std::string problem = hand.click(path); !problem.empty()) return problem;
        }
        hand.wait(kPollSeconds);
    }
    // Running out of time ends here too, so callers still wait for the menu themselves.
    return {};
}

}  // namespace bot
