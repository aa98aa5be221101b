/*
 * Connects three events of the ad controller to what the player gets or sees. Enabling the
 * component subscribes its handlers, and disabling it removes them through the stored handles. A
 * reward goes on to DispatchReward, while the other two events open copies of dialog templates.
 */
#include "game/rewards/plugin_call_backs_manager.h"

#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/rewards/reward_targets.h"
#include "game/core/my_constants.h"
#include "game/core/run_state.h"

engine::Ref<PluginCallBacksManager> PluginCallBacksManager::instance;
std::string PluginCallBacksManager::jsonStatus;

namespace {

// The constant exists for its initialiser, which registers a reset that empties the static
// instance and status text.
[[maybe_unused]] const bool kPluginCallBacksManagerRunStateListed = game::ListRunStateReset([] {
    PluginCallBacksManager::instance.reset();
    PluginCallBacksManager::jsonStatus.clear();
});

// A hook subscriber that stays harmless once its manager is gone.
std::function<void()> whileAlive(PluginCallBacksManager* manager, void (PluginCallBacksManager::*call)()) {
    engine::Ref<PluginCallBacksManager> self(manager);
    return [self, call] {
        if (PluginCallBacksManager* m = self.get()) (m->*call)();
    };
}

}  // namespace

void PluginCallBacksManager::Awake() { instance = this; }

// Every handle taken here is given back in OnDisable; one missed there would make its handler run
// twice after the next enabling.
void PluginCallBacksManager::OnEnable() {
    gaveRewardHandle_ = AdController::gaveRewardMethod.add(whileAlive(this, &PluginCallBacksManager::GaveReward));
    noVideoHandle_ = AdController::noRewardedVideoMethod.add(whileAlive(this, &PluginCallBacksManager::NoRewardedVideo));
    reviewHandle_ = AdController::reviewDialogMethod.add(whileAlive(this, &PluginCallBacksManager::promptReviewDialog));
}

void PluginCallBacksManager::OnDisable() {
    AdController::gaveRewardMethod.remove(gaveRewardHandle_);
    AdController::noRewardedVideoMethod.remove(noVideoHandle_);
    AdController::reviewDialogMethod.remove(reviewHandle_);
}

// The name is read when the hook fires, so whoever asks for a video must set it beforehand. The
// result is ignored, so a failed grant leaves just its log entry.
void PluginCallBacksManager::GaveReward() { DispatchReward(MyConstants::whichReward, engine().world()); }

void PluginCallBacksManager::NoRewardedVideo() {
    if (noVideoDialog) openDialog(noVideoDialog);
}

void PluginCallBacksManager::promptReviewDialog() {
    if (AdConstants::shouldDisplayRateMenu() && rateUsNative) openDialog(rateUsNative);
}

// Callers test the template first, since it is dereferenced here. The template itself is left
// unchanged for the next opening, and SetActive covers one that is switched off.
engine::GameObject* PluginCallBacksManager::openDialog(const engine::Ref<engine::GameObject>& dialogTemplate) {
    engine::GameObject* dialog = engine::Instantiate(*dialogTemplate);
    dialog->SetActive(true);
    return dialog;
}

void PluginCallBacksManager::reflect(engine::Reflector<PluginCallBacksManager>& r) {
    r.field("noVideoDialog", &PluginCallBacksManager::noVideoDialog)
        .field("noVideoDialogForGameplayDueToBanner", &PluginCallBacksManager::noVideoDialogForGameplayDueToBanner)
        .field("rateUsNative", &PluginCallBacksManager::rateUsNative)
        .field("reward", &PluginCallBacksManager::reward)
        .field("val", &PluginCallBacksManager::val)
        .method("GaveReward", &PluginCallBacksManager::GaveReward)
        .method("NoRewardedVideo", &PluginCallBacksManager::NoRewardedVideo)
        .method("promptReviewDialog", &PluginCallBacksManager::promptReviewDialog);
}
