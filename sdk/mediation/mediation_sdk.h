#pragma once
// Our stand-in for an ad mediation SDK: banner and MREC views, interstitials and rewarded
// videos, with the latencies, fills and failures of a simulation profile.
//
// Nothing is ever told inside a call: every event waits in a queue and is delivered by
// pump(), which the main loop calls once per frame with its real-time clock. State that an
// event reports (initialised, loaded) changes when the event is delivered, so a query and
// the events always agree. Showing is the one exception: a shown ad leaves the ready slot
// and is on screen at once, so the overlay can draw it in the same frame.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/mediation/ad_types.h"
#include "sdk/mediation/due_queue.h"
#include "sdk/mediation/listeners.h"
#include "sdk/mediation/mediation_profile.h"
#include "sdk/mediation/sim_random.h"

namespace sdk {

// The events of one format. Views (banner, MREC) use loaded, loadFailed, clicked and
// revenuePaid; receivedReward is for rewarded videos only.
struct FormatEvents {
    Listeners<AdInfo> loaded;
    Listeners<std::string, AdError> loadFailed;  // ad unit id, error
    Listeners<AdInfo, AdError> displayFailed;
    Listeners<AdInfo> displayed;
    Listeners<AdInfo> clicked;
    Listeners<AdInfo> hidden;
    Listeners<AdInfo, AdReward> receivedReward;
    Listeners<AdInfo> revenuePaid;
};

// A call the SDK was asked, with its arguments as text.
struct SdkCall {
    std::string name;
    std::vector<std::string> args;

    bool operator==(const SdkCall&) const = default;
};

// An event as it was delivered.
struct SdkEventRecord {
    double time = 0.0;
    std::string format;  // "banner" ... or "" for the SDK's own events
    std::string event;   // "sdkInitialized", "loaded", "loadFailed", "displayFailed", "displayed",
                         // "clicked", "hidden", "receivedReward", "revenuePaid"
    std::string adUnitId;
    std::string detail;  // the error code name, or "label xamount" for a reward
};

// The full-screen ad on screen, for the overlay that stands in for it.
struct ShowingAd {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string placement;
    std::string title;
    double elapsedSeconds = 0.0;
    double videoSeconds = 0.0;
    double countdownSeconds = 0.0;  // left of the video; 0 once it has played through
};

struct AdViewState {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdViewPosition position = AdViewPosition::BottomCenter;
    float width = 320.0f;
    std::optional<AdColor> backgroundColor;
    std::map<std::string, std::string> extraParameters;
    bool loading = false;
    bool loaded = false;
    bool visible = false;
};

class MediationSdk {
public:
    explicit MediationSdk(MediationProfile profile = MediationProfile());
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;

    // --- simulation profile ------------------------------------------------------------
    // Each returns the problems found; when there are any, nothing is applied.
    std::vector<std::string> applyProfile(const nlohmann::json& patch);  // onto the current one
    std::vector<std::string> loadProfileFile(const std::string& path);   // onto the defaults
    void setProfile(MediationProfile profile);                            // reseeds
    const MediationProfile& profile() const { return profile_; }

    // --- start-up and privacy ----------------------------------------------------------
    void initialize(const std::string& sdkKey);
    bool isInitialized() const { return initialized_; }
    const SdkConfiguration& configuration() const { return configuration_; }
    Listeners<SdkConfiguration>& onSdkInitialized() { return sdkInitialized_; }

    void setHasUserConsent(bool consent);
    void setDoNotSell(bool doNotSell);
    std::optional<bool> hasUserConsent() const { return hasUserConsent_; }
    std::optional<bool> doNotSell() const { return doNotSell_; }

    // --- banner and MREC views: creating a view starts its first load ------------------
    void createBanner(const std::string& adUnitId, AdViewPosition position);
    void setBannerWidth(const std::string& adUnitId, float width);
    void setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value);
    void setBannerBackgroundColor(const std::string& adUnitId, AdColor color);
    void loadBanner(const std::string& adUnitId);
    void showBanner(const std::string& adUnitId);
    void hideBanner(const std::string& adUnitId);

    void createMRec(const std::string& adUnitId, AdViewPosition position);
    void loadMRec(const std::string& adUnitId);
    void showMRec(const std::string& adUnitId);
    void hideMRec(const std::string& adUnitId);

    std::optional<AdViewState> adView(AdFormat format, const std::string& adUnitId) const;
    std::vector<AdViewState> adViews() const;
    // The views in place, without copying them (the overlay looks every frame).
    template <class Visit>
    void forEachAdView(Visit&& visit) const {
        for (const auto& entry : views_) visit(entry.second.state);
    }

    // --- interstitials and rewarded videos ---------------------------------------------
    void loadInterstitial(const std::string& adUnitId);
    bool isInterstitialReady(const std::string& adUnitId);
    void showInterstitial(const std::string& adUnitId, const std::string& placement = "");

    void loadRewardedAd(const std::string& adUnitId);
    bool isRewardedAdReady(const std::string& adUnitId);
    void showRewardedAd(const std::string& adUnitId, const std::string& placement = "");

    // --- the mobile-ads SDK beside the mediation: its own start-up, the tiered interstitial,
    // the app-open ad and the consent form. Its formats share the screen with the others.
    void initializeMobileAds();
    bool isMobileAdsInitialized() const { return mobileAdsInitialized_; }
    Listeners<bool>& onMobileAdsInitialized() { return mobileAdsInitialized_Listeners; }

    void loadTieredInterstitial(const std::string& adUnitId);
    bool isTieredInterstitialReady(const std::string& adUnitId);
    void showTieredInterstitial(const std::string& adUnitId);
    // A held ad is given up (the SDK's destroy); a load in flight still answers.
    void destroyTieredInterstitial(const std::string& adUnitId);

    void loadAppOpenAd(const std::string& adUnitId);
    bool isAppOpenAdReady(const std::string& adUnitId);
    void showAppOpenAd(const std::string& adUnitId);

    // The consent form: the update answers with the status ("REQUIRED", "NOT_REQUIRED") or an
    // error, the form loads, and showing it answers when the person closes it. An empty
    // error text means success. The profile's consentFailure picks a step that fails.
    using ConsentAnswer = std::function<void(const std::string& result, const std::string& error)>;
    void requestConsentInfoUpdate(ConsentAnswer answer);
    void loadConsentForm(ConsentAnswer answer);
    void showConsentForm(ConsentAnswer answer);
    void resetConsentInformation();
    bool consentFormShowing() const { return consentFormShowing_; }
    // What the person chose in the form: closes it.
    bool answerConsentForm(bool consent);
    std::optional<bool> consentFormAnswer() const { return consentFormAnswer_; }

    // --- the person in front of the screen ---------------------------------------------
    std::optional<ShowingAd> showing() const;
    // Closes the ad on screen. A rewarded video watched to the end grants its reward
    // (received-reward, then hidden); closed early it only hides. False when none shows.
    bool finishShowing(bool watchedToEnd);
    bool clickShowing();
    bool clickAdView(AdFormat format, const std::string& adUnitId);

    // --- events ------------------------------------------------------------------------
    FormatEvents& events(AdFormat format) { return events_[static_cast<std::size_t>(format)]; }

    // Delivers, in time order, every event due by nowSeconds that was queued before this
    // call; what listeners cause now waits for the next pump. The first pump anchors the
    // clock: latencies of calls made before it count from that moment.
    void pump(double nowSeconds);
    double now() const { return now_; }
    std::size_t pendingEvents() const { return queue_.size(); }

    // --- records -----------------------------------------------------------------------
    std::vector<SdkCall> calls() const { return {calls_.begin(), calls_.end()}; }
    void clearCalls() { calls_.clear(); }
    std::vector<SdkEventRecord> recentEvents() const { return {eventLog_.begin(), eventLog_.end()}; }
    nlohmann::json toJson() const;

private:
    using SlotKey = std::pair<AdFormat, std::string>;

    struct LoadOutcome {
        std::optional<AdErrorCode> error;
    };

    struct FullscreenSlot {
        enum class State { Idle, Loading, Ready } state = State::Idle;
        AdInfo ad;

        const char* stateName() const;
    };

    struct View {
        AdViewState state;
        bool impressionCounted = false;  // revenue is paid once per creative seen
        std::uint64_t refreshToken = 0;  // only the latest refresh timer acts
    };

    struct OnScreen {
        AdInfo ad;
        std::string title;
        double shownAt = 0.0;
        double videoSeconds = 0.0;
    };

    void record(std::string name, std::vector<std::string> args);
    void recordEvent(const std::string& format, const char* event, const std::string& adUnitId,
                     std::string detail = "");
    void trimEventLog();
    void later(double delaySeconds, DueQueue::Action action);
    AdInfo adInfo(AdFormat format, const std::string& adUnitId, const std::string& placement) const;
    LoadOutcome rollLoad(AdFormat format);
    void failLoadLater(AdFormat format, const std::string& adUnitId, AdErrorCode code, std::string message);
    void deliverLoadFailed(AdFormat format, const std::string& adUnitId, AdErrorCode code);

    void deliverInitialized();
    bool formatStarted(AdFormat format) const;
    void answerConsentLater(const char* step, ConsentAnswer answer, std::string result);

    void createView(AdFormat format, const std::string& adUnitId, AdViewPosition position);
    View* findView(AdFormat format, const std::string& adUnitId, const char* call);
    void showView(AdFormat format, const std::string& adUnitId, const char* call);
    void startViewLoad(const SlotKey& key);
    void deliverViewLoad(const SlotKey& key, const LoadOutcome& outcome);
    void scheduleViewRefresh(const SlotKey& key);
    void queueViewImpression(View& view);

    void loadFullscreen(AdFormat format, const std::string& adUnitId);
    bool isFullscreenReady(AdFormat format, const std::string& adUnitId) const;
    void showFullscreen(AdFormat format, const std::string& adUnitId, const std::string& placement);
    void deliverFullscreenLoad(const SlotKey& key, const LoadOutcome& outcome);
    void failDisplayLater(const AdInfo& ad, AdErrorCode code, std::string message);
    void closeShowing(bool watchedToEnd);
    void runViewer();

    MediationProfile profile_;
    SimRandom random_;
    DueQueue queue_;
    double now_ = 0.0;
    bool clockStarted_ = false;
    bool pumping_ = false;

    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    bool mobileAdsInitializing_ = false;
    bool mobileAdsInitialized_ = false;
    Listeners<bool> mobileAdsInitialized_Listeners;
    bool consentFormShowing_ = false;
    std::optional<bool> consentFormAnswer_;
    ConsentAnswer consentFormClosed_;
    SdkConfiguration configuration_;
    std::optional<bool> hasUserConsent_;
    std::optional<bool> doNotSell_;

    std::map<SlotKey, View> views_;
    std::map<SlotKey, FullscreenSlot> slots_;
    std::optional<OnScreen> onScreen_;

    Listeners<SdkConfiguration> sdkInitialized_;
    std::array<FormatEvents, kAdFormats.size()> events_;

    std::deque<SdkCall> calls_;
    std::deque<SdkEventRecord> eventLog_;
};

}  // namespace sdk
