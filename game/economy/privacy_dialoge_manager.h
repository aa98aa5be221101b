#pragma once
// The privacy question of the start-up scene: asked on the first run only; the answer is stored
// and handed to the ad mediation SDK as its consent flag at once (and, on every later start,
// before the SDK starts), then the next scene loads.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"

namespace engine {
class Engine;
}

class PrivacyDialogeManager : public engine::Component {
    TT_COMPONENT(PrivacyDialogeManager)
public:
    enum PrivacyState { none = 0, clicked = 1, displayed = 2, agreed = 3, disagree = 4 };

    static constexpr const char* kManagedKey = "ISPrivacyPolicyManged";
    static constexpr const char* kAnalyticsSentKey = "PrivacyPolicyAnalyticsSent";
    static constexpr float kAskDelay = 1.0f;
    static constexpr float kAnsweredDelay = 1.0f;
    static constexpr float kLaterRunDelay = 2.0f;

    static PrivacyState PrivacyAgreementState;

    engine::Ref<engine::GameObject> PrivacyDialoge;

    void ShowDialoge();
    void AgreeButtonClicked();
    void CrossButtonClicked();
    void LoadNextScene();

    static bool PrivacyPolicyAnalyticsSent();
    static void PrivacyPolicyAnalyticsSent_PrefSetter();
    static void SendAnalytics(PrivacyState state);
    static const char* NameOf(PrivacyState state);

    // Puts the manager and its dialog on the start-up scene's root; the manager then decides
    // when the next scene loads, so the root's timed loader is switched off.
    static PrivacyDialogeManager& Attach(engine::GameObject& splashRoot);

    void Awake() override;

    static void ResetStatics() { PrivacyAgreementState = none; }
    static void RegisterStatics();
    static void reflect(engine::Reflector<PrivacyDialogeManager>& r);

private:
    void answer(PrivacyState state, bool consent);
};
