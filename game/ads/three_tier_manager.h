#pragma once
// The second interstitial source: the mobile-ads SDK's interstitial, ranked in three unit-id
// tiers. It loads from tier 1 and moves to the next tier when a load or a show fails.
#include <optional>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "sdk/mediation/ad_types.h"
#include "sdk/mediation/listeners.h"

namespace sdk {
class MediationSdk;
}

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

    static constexpr int kFailuresBeforePause = 2;
    static constexpr float kResetCountSeconds = 60.0f;
    static constexpr const char* kTierEventPrefix = "ad_admob_interstitial_tier_";

    static engine::Ref<ThreeTierManager> Instance;

    // Empty ids are taken from the ads settings when the component is created.
    std::string INTERSTITIAL_ID_TIER_1;
    std::string INTERSTITIAL_ID_TIER_2;
    std::string INTERSTITIAL_ID_TIER_3;
    // The unit id of the held (loaded or shown) interstitial; empty when none is held.
    std::string interstitialAd;
    int interstitialTierIndex = 1;
    bool isLoadingInterstitialAd = false;
    int failedAttemptsToLoadInterstitial = 0;

    static const char* ThreeTierAdName(ThreeTierAd type);

    void showAd(ThreeTierAd type);
    void showInterstitialAd();
    // Starts a load (of the next tier when idIncrement) and gives the held ad: none after a load began.
    std::string LoadInterstitialAd(bool idIncrement);
    bool isIntersitialAdAvailable();
    std::string GetCurrentInterstitialAdID() const;
    void ResetInterstitialCount();
    void AdAnalysis(const std::string& name);

    void Awake() override;
    void OnDestroy() override;

    static void reflect(engine::Reflector<ThreeTierManager>& r);

private:
    sdk::MediationSdk& sdk() const;
    bool ownsEvent(const std::string& adUnitId) const;
    void subscribe();
    void openInSceneAdPanelIfAsked();

    void OnLoaded(const sdk::AdInfo& ad);
    void OnLoadFailed(const std::string& adUnitId, const sdk::AdError& error);
    void OnOpened(const sdk::AdInfo& ad);
    void OnClosed(const sdk::AdInfo& ad);
    void OnFailedToOpen(const sdk::AdInfo& ad, const sdk::AdError& error);
    void OnPaid(const sdk::AdInfo& ad);
    void OnClicked(const sdk::AdInfo& ad);

    bool initialised_ = false;
    std::vector<std::function<void()>> unsubscribe_;
};
