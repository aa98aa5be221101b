/*
 * Shows the controller's BANNER placement on enable and hides it on disable, doing nothing without
 * an AdController.
 */
#include "game/ads/banner_ad_script.h"

#include "game/ads/ad_controller.h"

void banneradscript::OnEnable() {
    if (AdController* c = AdController::instance.get()) c->ShowBannerAd(AdController::BANNER);
}

void banneradscript::OnDisable() {
    if (AdController* c = AdController::instance.get()) c->HideBannerAd(AdController::BANNER);
}
