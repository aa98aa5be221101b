#include "game/ads/app_open_ad_manager.h"

#include "game/core/run_state.h"

bool AppOpenAdManager::ConfigOpenApp = true;
bool AppOpenAdManager::ConfigResumeApp = true;
bool AppOpenAdManager::hasDisplayedFirstAd = false;
bool AppOpenAdManager::ResumeFromAds = false;

namespace {
[[maybe_unused]] const bool kRunStateListed = game::ListRunStateReset(&AppOpenAdManager::ResetToInitialValues);
}  // namespace

void AppOpenAdManager::ResetToInitialValues() {
    ConfigOpenApp = true;
    ConfigResumeApp = true;
    hasDisplayedFirstAd = false;
    ResumeFromAds = false;
}
