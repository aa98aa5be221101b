#pragma once
// Starts the mobile-ads SDK for the app-open ad and shows one when the player returns to the
// game from the background.
#include "engine/object/component.h"
#include "engine/platform/platform.h"
#include "game/core/singleton.h"

namespace TovelAdmobOpenAds {

class AppOpenAdLauncher : public Singleton<AppOpenAdLauncher> {
    TT_COMPONENT(AppOpenAdLauncher)
public:
    void AwakeOpen();
    // The app went to the background (true) or came back (false).
    void OnAppStateChanged(bool paused);

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    static void reflect(engine::Reflector<AppOpenAdLauncher>& r);

private:
    void OnMobileAdsInitialized();

    engine::Platform::ListenerId pauseListener_ = 0;
    std::uint64_t initListener_ = 0;
};

}  // namespace TovelAdmobOpenAds
