/*
 * Handles the two buttons of the rating dialog: both record an answer under the same key and hide
 * the dialog, and the later button also sets the clock back to normal speed.
 */
#include "game/economy/rate_us_custom.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"

void RateUsCustom::rateInStoreClicked() {
    engine().platform().OpenURL(storePageUrl);
    // Recorded once the page has been requested; whether the player really rates is not known
    // here.
    MyConstants::SetUserRatedPref(MyConstants::kRateUsKey, "yes");
    gameObject()->SetActive(false);
}

void RateUsCustom::laterBtnClicked() {
    MyConstants::SetUserRatedPref(MyConstants::kRateUsKey, "no");
    engine().clock().setTimeScale(1.0f);
    gameObject()->SetActive(false);
}

void RateUsCustom::reflect(engine::Reflector<RateUsCustom>& r) {
    r.field("storePageUrl", &RateUsCustom::storePageUrl)
        .method("rateInStoreClicked", &RateUsCustom::rateInStoreClicked)
        .method("laterBtnClicked", &RateUsCustom::laterBtnClicked);
}
