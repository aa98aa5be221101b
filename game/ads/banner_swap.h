#pragma once
// The banner and the MREC take turns: a screen that wants the MREC hides the banner meanwhile.
#include "game/ads/ad_controller.h"

inline void ShowMRecInsteadOfBanner() {
    if (AdController* c = AdController::instance.get()) {
        c->ShowBannerAd(AdController::NATIVE);
        c->HideBannerAd(AdController::BANNER);
    }
}

inline void ShowBannerInsteadOfMRec() {
    if (AdController* c = AdController::instance.get()) {
        c->HideBannerAd(AdController::NATIVE);
        c->ShowBannerAd(AdController::BANNER);
    }
}
