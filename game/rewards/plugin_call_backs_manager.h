#pragma once
// Answers the ad controller's hooks on the persistent ad object: a rewarded video that earned
// its reward grants what MyConstants::whichReward names, a video that cannot be shown opens the
// no-video dialog, and the rating prompt opens the rating dialog.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"
#include "game/core/callback_hook.h"

class PluginCallBacksManager : public engine::Component {
    TT_COMPONENT(PluginCallBacksManager)
public:
    static engine::Ref<PluginCallBacksManager> instance;
    static std::string jsonStatus;

    engine::Ref<engine::GameObject> noVideoDialog;
    engine::Ref<engine::GameObject> noVideoDialogForGameplayDueToBanner;
    engine::Ref<engine::GameObject> rateUsNative;
    engine::Ref<engine::ui::Text> reward;
    int val = 20;

    void GaveReward();
    void NoRewardedVideo();
    void promptReviewDialog();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void reflect(engine::Reflector<PluginCallBacksManager>& r);

private:
    // A copy of a dialog template, shown on its own.
    engine::GameObject* openDialog(const engine::Ref<engine::GameObject>& dialogTemplate);

    CallbackHook<>::Handle gaveRewardHandle_ = 0;
    CallbackHook<>::Handle noVideoHandle_ = 0;
    CallbackHook<>::Handle reviewHandle_ = 0;
};
