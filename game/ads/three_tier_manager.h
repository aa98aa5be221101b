#pragma once
// The second interstitial source, ranked in three unit-id tiers. Until the mobile-ads SDK is
// in, it answers every request as "not ready".
#include <string>

#include "engine/object/component.h"

class ThreeTierManager : public engine::Component {
    TT_COMPONENT(ThreeTierManager)
public:
    enum ThreeTierAd {
        STATIC = 0,
        INTERSTITIAL = 1,
        REWARDED = 2,
        REWARDED_INTERSTITIAL = 3,
        OPEN_AD = 4,
    };

    static engine::Ref<ThreeTierManager> Instance;

    std::string INTERSTITIAL_ID_TIER_1 = "tintoss-interstitial-tier";
    std::string INTERSTITIAL_ID_TIER_2 = "tintoss-interstitial-tier";
    std::string INTERSTITIAL_ID_TIER_3 = "tintoss-interstitial-tier";
    int interstitialTierIndex = 1;
    bool isLoadingInterstitialAd = false;
    int failedAttemptsToLoadInterstitial = 0;

    static const char* ThreeTierAdName(ThreeTierAd type);

    void showAd(ThreeTierAd type);
    void showInterstitialAd();
    bool isIntersitialAdAvailable() const;
    std::string GetCurrentInterstitialAdID() const;

    void Awake() override;

    static void reflect(engine::Reflector<ThreeTierManager>& r);
};
