#pragma once
// The app-open ad of the mobile-ads SDK: loaded through three unit-id tiers, shown as soon as
// the first one has loaded and again when the player returns to the game, held at most 4 h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {
class MediationSdk;
}

class AppOpenAdManager {
public:
    static constexpr double kAdLifetimeSeconds = 4.0 * 3600.0;

    static bool ConfigOpenApp;
    static bool ConfigResumeApp;
    static bool hasDisplayedFirstAd;
    // Set when a full-screen ad of the ad controller opens, so returning from it shows no app-open ad.
    static bool ResumeFromAds;

    // The one manager, made on first use with tier 1.
    static AppOpenAdManager& Instance();
    static bool HasInstance() { return instance_ != nullptr; }

    // The held ad's unit id; empty when none is held.
    std::string ad;
    double loadTime = 0.0;  // seconds on the UTC clock
    bool isShowingAd = false;
    bool showFirstOpen = false;
    int tierIndex = 1;

    std::string ID_TIER_1() const;
    std::string ID_TIER_2() const;
    std::string ID_TIER_3() const;

    // Seconds on the UTC clock; tests and the driver may replace it.
    std::function<double()> utcNow;

    bool IsAdAvailable() const;
    void LoadAd();
    void ShowAdIfAvailable();

    // Drops the manager and the shared switches (a new run).
    static void ResetToInitialValues();
    static void RegisterStatics();

    AppOpenAdManager();
    ~AppOpenAdManager();
    AppOpenAdManager(const AppOpenAdManager&) = delete;
    AppOpenAdManager& operator=(const AppOpenAdManager&) = delete;

private:
    static std::unique_ptr<AppOpenAdManager> instance_;

    sdk::MediationSdk& sdk() const;
    std::string currentTierId() const;
    bool owns(const std::string& adUnitId) const;
    void LoadAOA();
    void attachHandlers();
    bool sendShownEvent() const;

    // The SDK's listeners hold this weakly: they do nothing once the manager is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    sdk::MediationSdk* attachedTo_ = nullptr;
};
