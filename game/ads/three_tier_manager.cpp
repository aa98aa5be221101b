#include "game/ads/three_tier_manager.h"

#include "engine/log/log.h"
#include "game/ads/ad_constants.h"
#include "game/core/run_state.h"

engine::Ref<ThreeTierManager> ThreeTierManager::Instance;

namespace {
[[maybe_unused]] const bool kRunStateListed = game::ListRunStateReset([] { ThreeTierManager::Instance.reset(); });
}  // namespace

const char* ThreeTierManager::ThreeTierAdName(ThreeTierAd type) {
    switch (type) {
        case STATIC: return "STATIC";
        case INTERSTITIAL: return "INTERSTITIAL";
        case REWARDED: return "REWARDED";
        case REWARDED_INTERSTITIAL: return "REWARDED_INTERSTITIAL";
        case OPEN_AD: return "OPEN_AD";
    }
    return "UNKNOWN";
}

void ThreeTierManager::Awake() { Instance = this; }

void ThreeTierManager::showAd(ThreeTierAd type) {
    if (!AdConstants::shouldDisplayAds()) {
        engine::Log::info(std::string("USER has remove ads ") + ThreeTierAdName(type) + " cannnot be shown");
        return;
    }
    if (type > OPEN_AD || type < STATIC) return;
    if (type == INTERSTITIAL) {
        showInterstitialAd();
    } else {
        engine::Log::info("Ad not enable");
    }
}

void ThreeTierManager::showInterstitialAd() {
    // No tiered interstitial is ever held yet.
    engine::Log::info("[TierBasedAdManager] ------ interstitial AD IS NOT READY YET ------- ");
}

bool ThreeTierManager::isIntersitialAdAvailable() const { return false; }

std::string ThreeTierManager::GetCurrentInterstitialAdID() const {
    if (interstitialTierIndex == 2) return INTERSTITIAL_ID_TIER_2;
    if (interstitialTierIndex == 3) return INTERSTITIAL_ID_TIER_3;
    return INTERSTITIAL_ID_TIER_1;
}

void ThreeTierManager::reflect(engine::Reflector<ThreeTierManager>& r) {
    r.field("INTERSTITIAL_ID_TIER_1", &ThreeTierManager::INTERSTITIAL_ID_TIER_1)
        .field("INTERSTITIAL_ID_TIER_2", &ThreeTierManager::INTERSTITIAL_ID_TIER_2)
        .field("INTERSTITIAL_ID_TIER_3", &ThreeTierManager::INTERSTITIAL_ID_TIER_3)
        .field("interstitialTierIndex", &ThreeTierManager::interstitialTierIndex)
        .field("isLoadingInterstitialAd", &ThreeTierManager::isLoadingInterstitialAd)
        .field("failedAttemptsToLoadInterstitial", &ThreeTierManager::failedAttemptsToLoadInterstitial)
        .method("showAd", &ThreeTierManager::showAd)
        .method("showInterstitialAd", &ThreeTierManager::showInterstitialAd)
        .method("isIntersitialAdAvailable", &ThreeTierManager::isIntersitialAdAvailable)
        .method("GetCurrentInterstitialAdID", &ThreeTierManager::GetCurrentInterstitialAdID);
}
