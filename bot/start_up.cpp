#include "bot/start_up.h"

#include "bot/finger.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/scene_names.h"

namespace bot {
namespace {

constexpr const char* kConsentAgree = "AdOverlay/ConsentForm/Box/Consent";
constexpr const char* kPrivacyAgree = "SplashCanvas/PrivacyDialog/Dim/Box/AgreeButton";
constexpr double kPollSeconds = 0.1;

bool shown(engine::Engine& engine, const char* path) {
    const engine::GameObject* object = engine.world().FindByPath(path);
    return object && object->activeInHierarchy();
}

}  // namespace

std::string AnswerStartUpQuestions(engine::Engine& engine, Finger& finger, double limitSeconds) {
    const double until = engine.clock().time() + limitSeconds;
    while (engine.scenes().activeSceneIndex() != scenes::kMainIndex && engine.clock().time() < until) {
        for (const char* path : {kConsentAgree, kPrivacyAgree}) {
            if (!shown(engine, path)) continue;
            // The consent form covers the privacy dialog until it is answered.
            if (path == kPrivacyAgree && shown(engine, kConsentAgree)) continue;
            if (const std::string problem = finger.click(path); !problem.empty())
                return std::string("cannot click ") + path + ": " + problem;
        }
        finger.wait(kPollSeconds);
    }
    return {};
}

}  // namespace bot
