/*
 * Adds the helper components that ads rely on to the given object, and creates a separate
 * persistent object for the connectivity check and its popup. Each piece is looked up first, so
 * calling it again adds no duplicates.
 */
#include "game/ads/ad_services_setup.h"

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "game/ads/app_open_ad_launcher.h"
#include "game/ads/audio_mob_manager.h"
#include "game/ads/canvas_no_internet_popup.h"
#include "game/ads/google_app_tracking.h"
#include "game/ads/inactivity_countdown.h"
#include "game/ads/internet_connectivity_manager.h"
#include "game/ads/three_tier_manager.h"

namespace {
constexpr const char* kConnectivityObject = "NoInternetCanvas";
}

void AddAdServiceComponents(engine::GameObject& adObject) {
    if (!adObject.GetComponent<ThreeTierManager>()) adObject.AddComponent<ThreeTierManager>();
    if (!adObject.GetComponent<InactivityCountdown>()) adObject.AddComponent<InactivityCountdown>();
    if (!adObject.GetComponent<TovelAdmobOpenAds::AppOpenAdLauncher>())
        adObject.AddComponent<TovelAdmobOpenAds::AppOpenAdLauncher>();
    if (!adObject.GetComponent<AudioMobManager>()) adObject.AddComponent<AudioMobManager>();
    if (!adObject.GetComponent<GpAppTrackingg::GoogleAppTracking>()) {
        // The splash scene's own loader moves on; the consent flow only asks and passes the answer on.
        auto* consent = adObject.AddComponent<GpAppTrackingg::GoogleAppTracking>();
        // Set only on a component created here; one already on the object keeps its own setting.
        consent->loadNextSceneWhenDone = false;
    }
    engine::World& world = adObject.world();
    // The name alone decides: an existing object called this is left as it is, even if it lacks
    // the two components.
    if (!world.Find(kConnectivityObject)) {
        engine::GameObject* host = world.CreateObject(kConnectivityObject);
        engine::DontDestroyOnLoad(host);
        host->AddComponent<InternetConnectivityManager>();
        host->AddComponent<CanvasNoInternetPopup>();
    }
}
