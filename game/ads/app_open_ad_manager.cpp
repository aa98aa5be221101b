#include "game/ads/app_open_ad_manager.h"

bool AppOpenAdManager::ConfigOpenApp = true;
bool AppOpenAdManager::ConfigResumeApp = true;
bool AppOpenAdManager::hasDisplayedFirstAd = false;
bool AppOpenAdManager::ResumeFromAds = false;

void AppOpenAdManager::ResetToInitialValues() {
    ConfigOpenApp = true;
    ConfigResumeApp = true;
    hasDisplayedFirstAd = false;
    ResumeFromAds = false;
}
