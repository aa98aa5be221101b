/*
 * Simulates an ad mediation SDK in memory, with listeners, consent steps, banner and MREC views
 * and full-screen ads. Public calls are recorded, change state and queue their outcome through
 * later(); listeners and consent callbacks run only when pump() moves the clock and runs what is
 * due, so the owner has to keep calling it. Views live in views_ and loaded full-screen ads in
 * slots_, both keyed by format and ad unit, while onScreen_ holds the single ad being shown.
 * Outcomes come from profile_ and the seeded random_, so the order of loads and shows decides who
 * gets which roll.
 */
#include "sdk/mediation/mediation_sdk.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "sdk/mediation/json_fields.h"
#include "engine/json/outside_json.h"

namespace sdk {
namespace {

// The call list is capped at this length; record() drops the oldest entry once it is exceeded.
constexpr std::size_t kKeptCalls = 2000;
constexpr float kBannerWidth = 320.0f;
constexpr float kMRecWidth = 300.0f;
constexpr const char* kLog = "mediation: ";

std::string flag(bool value) { return value ? "true" : "false"; }

std::string quoted(const std::string& adUnitId) { return "'" + adUnitId + "'"; }

const char* viewName(AdFormat format) { return format == AdFormat::MRec ? "MREC" : "banner"; }

const char* fullscreenName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "rewarded ad";
        case AdFormat::TieredInterstitial: return "tiered interstitial";
        case AdFormat::AppOpen: return "app-open ad";
        default: return "interstitial";
    }
}

// Null stands for a choice that was never made, which the snapshot has to keep apart from an
// explicit false.
nlohmann::json optionalFlag(const std::optional<bool>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

const char* MediationSdk::FullscreenSlot::stateName() const {
    switch (state) {
        case State::Loading: return "loading";
        case State::Ready: return "ready";
        case State::Idle: break;
    }
    return "idle";
}

// random_ reads the seed from profile_, not from the parameter, which has been moved from by then.
// Members are initialised in the order of their declaration, so profile_ must stay declared before
// random_.
MediationSdk::MediationSdk(MediationProfile profile)
    : profile_(std::move(profile)), random_(profile_.seed) {}

// --- simulation profile --------------------------------------------------------------

std::vector<std::string> MediationSdk::applyProfile(const nlohmann::json& patch) {
    // Recorded before the check, so a refused patch shows up in the call list too.
    record("applyProfile", {engine::ShownJson(patch)});
    // The current profile is the base, so patches add up: fields that a patch leaves out keep
    // their present values.
    ProfileResult result = mergeMediationProfile(profile_, patch);
    if (!result.ok()) {
        for (const std::string& error : result.errors) {
            engine::Log::warning(std::string(kLog) + "profile not applied: " + error);
        }
        return result.errors;
    }
    // The random sequence restarts only if the patch names a seed, even the same one. Changing
    // just a fill rate in mid-run goes on with the running sequence.
    const bool reseed = patch.contains("seed");
    profile_ = std::move(*result.profile);
    if (reseed) random_.reseed(profile_.seed);
    // The new profile may keep fewer events. Going from 50 to 10 with a full log drops the 40
    // oldest at once.
    trimEventLog();
    return {};
}

std::vector<std::string> MediationSdk::loadProfileFile(const std::string& path) {
    record("loadProfileFile", {path});
    // No base is passed, so the file is laid over the built-in defaults and not over the current
    // profile. Two files loaded one after the other do not add up, unlike two patches.
    ProfileResult result = loadMediationProfileFile(path);
    if (!result.ok()) {
        for (const std::string& error : result.errors) {
            engine::Log::error(kLog + ("profile not applied: " + error));
        }
        return result.errors;
    }
    setProfile(std::move(*result.profile));
    engine::Log::info(std::string(kLog) + "simulation profile loaded from " + path);
    return {};
}

// Replaces the whole profile and always restarts the random sequence, in contrast to applyProfile.
void MediationSdk::setProfile(MediationProfile profile) {
    profile_ = std::move(profile);
    random_.reseed(profile_.seed);
    trimEventLog();
}

// --- start-up and privacy ------------------------------------------------------------

void MediationSdk::initialize(const std::string& sdkKey) {
    record("initialize", {sdkKey});
    if (sdkKey.empty()) {
        engine::Log::error(std::string(kLog) + "initialize was given an empty SDK key; the SDK stays off");
        return;
    }
    // initializing_ covers the time between this call and deliverInitialized. Without it, a second
    // call in that gap would queue a second start-up event.
    if (initialized_ || initializing_) {
        engine::Log::warning(std::string(kLog) + "initialize called again; ignored");
        return;
    }
    initializing_ = true;
    sdkKey_ = sdkKey;
    engine::Log::info(std::string(kLog) + "initialising");
    later(profile_.initLatencySeconds, [this] { deliverInitialized(); });
}

void MediationSdk::deliverInitialized() {
    initializing_ = false;
    initialized_ = true;
    // The country is taken when start-up completes, so a patch applied while it is pending still
    // counts. Later patches change profile_ but leave configuration_ alone.
    configuration_.countryCode = profile_.countryCode;
    recordEvent("", "sdkInitialized", "");
    engine::Log::info(std::string(kLog) + "initialised");
    const SdkConfiguration configuration = configuration_;
    sdkInitialized_.notify(configuration);
}

// The mobile ads formats have a start-up of their own. Initialising one side does not let the
// formats of the other side load.
bool MediationSdk::formatStarted(AdFormat format) const {
    return isMobileAdsFormat(format) ? mobileAdsInitialized_ : initialized_;
}

void MediationSdk::initializeMobileAds() {
    record("initializeMobileAds", {});
    // The flag is tested again when the queued action runs. If start-up is still under way at that
    // moment, nothing is sent from here, because its completion below notifies the listeners
    // itself.
    if (mobileAdsInitialized_ || mobileAdsInitializing_) {
        // The real SDK answers every caller, also a late one.
        later(0.0, [this] { if (mobileAdsInitialized_) mobileAdsInitialized_Listeners.notify(true); });
        return;
    }
    mobileAdsInitializing_ = true;
    engine::Log::info(std::string(kLog) + "mobile ads initialising");
    later(profile_.initLatencySeconds, [this] {
        mobileAdsInitializing_ = false;
        mobileAdsInitialized_ = true;
        recordEvent("", "mobileAdsInitialized", "");
        mobileAdsInitialized_Listeners.notify(true);
    });
}

void MediationSdk::loadTieredInterstitial(const std::string& adUnitId) {
    record("loadTieredInterstitial", {adUnitId});
    loadFullscreen(AdFormat::TieredInterstitial, adUnitId);
}

bool MediationSdk::isTieredInterstitialReady(const std::string& adUnitId) {
    record("isTieredInterstitialReady", {adUnitId});
    return isFullscreenReady(AdFormat::TieredInterstitial, adUnitId);
}

void MediationSdk::showTieredInterstitial(const std::string& adUnitId) {
    record("showTieredInterstitial", {adUnitId});
    showFullscreen(AdFormat::TieredInterstitial, adUnitId, "");
}

void MediationSdk::destroyTieredInterstitial(const std::string& adUnitId) {
    record("destroyTieredInterstitial", {adUnitId});
    const auto it = slots_.find({AdFormat::TieredInterstitial, adUnitId});
    // Only a ready ad is thrown away. A load in progress still completes and makes the slot ready,
    // and an ad on screen is unaffected because showFullscreen has already set its slot to Idle.
    if (it != slots_.end() && it->second.state == FullscreenSlot::State::Ready) {
        it->second.state = FullscreenSlot::State::Idle;
    }
}

void MediationSdk::loadAppOpenAd(const std::string& adUnitId) {
    record("loadAppOpenAd", {adUnitId});
    loadFullscreen(AdFormat::AppOpen, adUnitId);
}

bool MediationSdk::isAppOpenAdReady(const std::string& adUnitId) {
    record("isAppOpenAdReady", {adUnitId});
    return isFullscreenReady(AdFormat::AppOpen, adUnitId);
}

void MediationSdk::showAppOpenAd(const std::string& adUnitId) {
    record("showAppOpenAd", {adUnitId});
    showFullscreen(AdFormat::AppOpen, adUnitId, "");
}

void MediationSdk::answerConsentLater(const char* step, ConsentAnswer answer, std::string result) {
    // Decided at the time of the call: a profile change while the answer is pending does not alter
    // it.
    const bool fails = profile_.consentFailure == step;
    const std::string error = fails ? std::string("the simulated consent service failed the ") + step : "";
    later(profile_.initLatencySeconds, [answer = std::move(answer), result = std::move(result), error] {
        // Result and error exclude each other: on failure the result is empty, on success the
        // error is. Callers can tell the two apart by testing the error.
        if (answer) answer(error.empty() ? result : "", error);
    });
}

void MediationSdk::requestConsentInfoUpdate(ConsentAnswer answer) {
    record("requestConsentInfoUpdate", {});
    // Tests whether an answer exists, not what it was. A person who refused consent also counts as
    // "OBTAINED", until resetConsentInformation clears the answer.
    answerConsentLater("update", std::move(answer), consentFormAnswer_ ? "OBTAINED" : "REQUIRED");
}

void MediationSdk::loadConsentForm(ConsentAnswer answer) {
    record("loadConsentForm", {});
    answerConsentLater("load", std::move(answer), "loaded");
}

void MediationSdk::showConsentForm(ConsentAnswer answer) {
    record("showConsentForm", {});
    // A failing form never opens, so consentFormShowing_ stays as it was and the callback gets its
    // error after the usual delay.
    if (profile_.consentFailure == "show") {
        answerConsentLater("show", std::move(answer), "");
        return;
    }
    // On this path the callback waits in consentFormClosed_ until answerConsentForm picks it up.
    // Unlike the update and load steps, opening the form successfully sends no answer of its own.
    consentFormShowing_ = true;
    consentFormClosed_ = std::move(answer);
    // A person who does nothing agrees after a while in the simulation, so headless runs go on.
    later(profile_.consentFormSeconds, [this] {
        // The flag is false if somebody answered before the time was up. The simulated answer is
        // read from the profile now, so a patch applied while the form is open still counts.
        if (consentFormShowing_) answerConsentForm(profile_.consentFormAnswer);
    });
}

// Closes the form for both the caller and the timer in showConsentForm. Returns false and changes
// nothing if no form is open, which is how a second answer is turned away.
bool MediationSdk::answerConsentForm(bool consent) {
    record("answerConsentForm", {flag(consent)});
    if (!consentFormShowing_) return false;
    consentFormShowing_ = false;
    consentFormAnswer_ = consent;
    // The callback leaves the member before it is queued, so closing one form calls it once. The
    // explicit reset is there because a moved-from object need not be empty.
    ConsentAnswer closed = std::move(consentFormClosed_);
    consentFormClosed_ = nullptr;
    later(0.0, [closed = std::move(closed), consent] {
        if (closed) closed(consent ? "consent" : "no consent", "");
    });
    return true;
}

void MediationSdk::resetConsentInformation() {
    record("resetConsentInformation", {});
    // After this, the next requestConsentInfoUpdate reports "REQUIRED" again. The flag from
    // setHasUserConsent is separate and stays.
    consentFormAnswer_.reset();
}

void MediationSdk::setHasUserConsent(bool consent) {
    record("setHasUserConsent", {flag(consent)});
    hasUserConsent_ = consent;
}

void MediationSdk::setDoNotSell(bool doNotSell) {
    record("setDoNotSell", {flag(doNotSell)});
    doNotSell_ = doNotSell;
}

// --- banner and MREC views -----------------------------------------------------------

void MediationSdk::createBanner(const std::string& adUnitId, AdViewPosition position) {
    record("createBanner", {adUnitId, adViewPositionName(position)});
    createView(AdFormat::Banner, adUnitId, position);
}

void MediationSdk::setBannerWidth(const std::string& adUnitId, float width) {
    record("setBannerWidth", {adUnitId, describeNumber(width)});
    View* view = findView(AdFormat::Banner, adUnitId, "setBannerWidth");
    if (!view) return;
    // NaN is not caught by the comparison with 0, so the finite check is needed as well.
    if (!std::isfinite(width) || width <= 0.0f) {
        engine::Log::warning(std::string(kLog) + "setBannerWidth needs a width above 0, got " +
                             describeNumber(width) + "; ignored");
        return;
    }
    view->state.width = width;
}

void MediationSdk::setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                           const std::string& value) {
    record("setBannerExtraParameter", {adUnitId, key, value});
    if (View* view = findView(AdFormat::Banner, adUnitId, "setBannerExtraParameter")) {
        view->state.extraParameters[key] = value;
    }
}

void MediationSdk::setBannerBackgroundColor(const std::string& adUnitId, AdColor color) {
    record("setBannerBackgroundColor", {adUnitId, describeNumber(color.r) + "," + describeNumber(color.g) +
                                                      "," + describeNumber(color.b) + "," +
                                                      describeNumber(color.a)});
    if (View* view = findView(AdFormat::Banner, adUnitId, "setBannerBackgroundColor")) {
        view->state.backgroundColor = color;
    }
}

void MediationSdk::loadBanner(const std::string& adUnitId) {
    record("loadBanner", {adUnitId});
    // The lookup comes first because startViewLoad uses views_.at and expects the view to exist.
    if (findView(AdFormat::Banner, adUnitId, "loadBanner")) startViewLoad({AdFormat::Banner, adUnitId});
}

void MediationSdk::showBanner(const std::string& adUnitId) {
    record("showBanner", {adUnitId});
    showView(AdFormat::Banner, adUnitId, "showBanner");
}

void MediationSdk::hideBanner(const std::string& adUnitId) {
    record("hideBanner", {adUnitId});
    // Only visibility changes. The creative and its counted impression stay, so showing the same
    // creative again does not pay a second time.
    if (View* view = findView(AdFormat::Banner, adUnitId, "hideBanner")) view->state.visible = false;
}

void MediationSdk::createMRec(const std::string& adUnitId, AdViewPosition position) {
    record("createMRec", {adUnitId, adViewPositionName(position)});
    createView(AdFormat::MRec, adUnitId, position);
}

void MediationSdk::loadMRec(const std::string& adUnitId) {
    record("loadMRec", {adUnitId});
    if (findView(AdFormat::MRec, adUnitId, "loadMRec")) startViewLoad({AdFormat::MRec, adUnitId});
}

void MediationSdk::showMRec(const std::string& adUnitId) {
    record("showMRec", {adUnitId});
    showView(AdFormat::MRec, adUnitId, "showMRec");
}

void MediationSdk::hideMRec(const std::string& adUnitId) {
    record("hideMRec", {adUnitId});
    if (View* view = findView(AdFormat::MRec, adUnitId, "hideMRec")) view->state.visible = false;
}

std::optional<AdViewState> MediationSdk::adView(AdFormat format, const std::string& adUnitId) const {
    const auto it = views_.find({format, adUnitId});
    if (it == views_.end()) return std::nullopt;
    return it->second.state;
}

std::vector<AdViewState> MediationSdk::adViews() const {
    std::vector<AdViewState> out;
    for (const auto& [key, view] : views_) out.push_back(view.state);
    return out;
}

void MediationSdk::createView(AdFormat format, const std::string& adUnitId, AdViewPosition position) {
    if (adUnitId.empty()) {
        engine::Log::error(std::string(kLog) + "cannot create a " + viewName(format) +
                           " without an ad unit id");
        return;
    }
    const SlotKey key{format, adUnitId};
    // The existing view keeps its position, width and creative; a second create is not a way to
    // move it.
    if (views_.contains(key)) {
        engine::Log::warning(std::string(kLog) + "a " + viewName(format) + " for ad unit " +
                             quoted(adUnitId) + " exists already; ignored");
        return;
    }
    View view;
    view.state.format = format;
    view.state.adUnitId = adUnitId;
    view.state.position = position;
    view.state.width = format == AdFormat::MRec ? kMRecWidth : kBannerWidth;
    // The view has to be in the map before startViewLoad looks it up by key. Loading starts at
    // once although nothing has made the view visible yet.
    views_.emplace(key, std::move(view));
    startViewLoad(key);
}

// Returns null after a warning that names the public call, so callers only have to test the
// pointer. No method here erases a view, and the queued view actions rely on that when they use
// views_.at.
MediationSdk::View* MediationSdk::findView(AdFormat format, const std::string& adUnitId, const char* call) {
    const auto it = views_.find({format, adUnitId});
    if (it != views_.end()) return &it->second;
    engine::Log::warning(std::string(kLog) + call + ": no " + viewName(format) + " was created for ad unit " +
                         quoted(adUnitId) + "; create it first");
    return nullptr;
}

void MediationSdk::showView(AdFormat format, const std::string& adUnitId, const char* call) {
    View* view = findView(format, adUnitId, call);
    if (!view) return;
    view->state.visible = true;
    // A loaded view has its impression counted right away. Otherwise a load is started, and
    // deliverViewLoad counts the impression if the view is still visible then.
    if (view->state.loaded) {
        queueViewImpression(*view);
    } else {
        startViewLoad({format, adUnitId});
    }
}

void MediationSdk::startViewLoad(const SlotKey& key) {
    View& view = views_.at(key);
    // One load at a time per view. A show, a manual load and a refresh timer can all arrive here
    // while a request is pending, and the later ones are dropped without an event.
    if (view.state.loading) return;
    if (!formatStarted(key.first)) {
        // This way out leaves loading false and sets no refresh timer, so a later load or show
        // call has to start again.
        failLoadLater(key.first, key.second, AdErrorCode::NotInitialized, "the SDK is not initialised yet");
        return;
    }
    view.state.loading = true;
    // The outcome is rolled now and carried along to delivery. Which load gets which roll thus
    // depends on the order of the calls, not on their latencies, and a patch applied in between
    // does not change it.
    const LoadOutcome outcome = rollLoad(key.first);
    later(profile_.format(key.first).loadLatencySeconds,
          [this, key, outcome] { deliverViewLoad(key, outcome); });
}

void MediationSdk::deliverViewLoad(const SlotKey& key, const LoadOutcome& outcome) {
    View& view = views_.at(key);
    view.state.loading = false;
    // Scheduled before the outcome is looked at, so a failed load gets its next try from the same
    // timer as a good one.
    scheduleViewRefresh(key);
    if (outcome.error) {
        // A view that had a creative keeps showing it; only the new one failed.
        deliverLoadFailed(key.first, key.second, *outcome.error);
        return;
    }
    view.state.loaded = true;
    // Each new creative starts its own count. If the view is visible it is paid below; if hidden
    // the flag becomes false and queueViewImpression pays once the view is shown.
    view.impressionCounted = view.state.visible;
    // Copied before the listeners run. A loaded listener may call showBanner on a hidden view,
    // which sets the flag and queues the payment; reading the flag afterwards would pay for the
    // same creative twice.
    const bool impressedNow = view.impressionCounted;
    const AdInfo ad = adInfo(key.first, key.second, "");
    recordEvent(adFormatKey(key.first), "loaded", key.second);
    events(key.first).loaded.notify(ad);
    if (impressedNow) {
        recordEvent(adFormatKey(key.first), "revenuePaid", key.second);
        events(key.first).revenuePaid.notify(ad);
    }
}

void MediationSdk::scheduleViewRefresh(const SlotKey& key) {
    const double every = profile_.format(key.first).refreshSeconds;
    if (every <= 0.0) return;
    // Raising the token makes earlier timers for this view stale. With refreshSeconds 10, a load
    // delivered at 0 sets token 1 for time 10; a manual load delivered at 4 sets token 2 for time
    // 14. At 10 the first timer finds 2 instead of 1 and stops, so only one chain of refreshes
    // goes on.
    const std::uint64_t token = ++views_.at(key).refreshToken;
    later(every, [this, key, token] {
        View& view = views_.at(key);
        if (view.refreshToken != token) return;
        // Hidden views keep their creative; they fetch again once seen.
        if (view.state.visible || !view.state.loaded) {
            // A view without a creative gets here even while hidden, so failed loads are retried
            // before anyone shows it. deliverViewLoad then sets the next timer.
            startViewLoad(key);
        } else {
            // A hidden view with a creative only waits for another interval, which keeps the chain
            // alive until it is shown.
            scheduleViewRefresh(key);
        }
    });
}

void MediationSdk::queueViewImpression(View& view) {
    if (!view.state.loaded || !view.state.visible || view.impressionCounted) return;
    // Marked when queued, not when paid. Show, hide and show again before the next pump would
    // otherwise queue two payments.
    view.impressionCounted = true;
    const AdInfo ad = adInfo(view.state.format, view.state.adUnitId, "");
    later(0.0, [this, ad] {
        recordEvent(adFormatKey(ad.format), "revenuePaid", ad.adUnitId);
        events(ad.format).revenuePaid.notify(ad);
    });
}

// --- interstitials and rewarded videos -----------------------------------------------

void MediationSdk::loadInterstitial(const std::string& adUnitId) {
    record("loadInterstitial", {adUnitId});
    loadFullscreen(AdFormat::Interstitial, adUnitId);
}

bool MediationSdk::isInterstitialReady(const std::string& adUnitId) {
    record("isInterstitialReady", {adUnitId});
    return isFullscreenReady(AdFormat::Interstitial, adUnitId);
}

void MediationSdk::showInterstitial(const std::string& adUnitId, const std::string& placement) {
    record("showInterstitial", {adUnitId, placement});
    showFullscreen(AdFormat::Interstitial, adUnitId, placement);
}

void MediationSdk::loadRewardedAd(const std::string& adUnitId) {
    record("loadRewardedAd", {adUnitId});
    loadFullscreen(AdFormat::Rewarded, adUnitId);
}

bool MediationSdk::isRewardedAdReady(const std::string& adUnitId) {
    record("isRewardedAdReady", {adUnitId});
    return isFullscreenReady(AdFormat::Rewarded, adUnitId);
}

void MediationSdk::showRewardedAd(const std::string& adUnitId, const std::string& placement) {
    record("showRewardedAd", {adUnitId, placement});
    showFullscreen(AdFormat::Rewarded, adUnitId, placement);
}

void MediationSdk::loadFullscreen(AdFormat format, const std::string& adUnitId) {
    if (adUnitId.empty()) {
        engine::Log::error(std::string(kLog) + "cannot load an " + fullscreenName(format) +
                           " without an ad unit id");
        return;
    }
    if (!formatStarted(format)) {
        failLoadLater(format, adUnitId, AdErrorCode::NotInitialized, "the SDK is not initialised yet");
        return;
    }
    const SlotKey key{format, adUnitId};
    // The first load of an ad unit creates its slot here. Ad units that were never loaded have
    // none, which is why the other methods use find.
    FullscreenSlot& slot = slots_[key];
    // A load is accepted only from Idle, and an ignored one sends no event. showFullscreen returns
    // the slot to Idle, so the next ad can load while the current one is still on screen.
    if (slot.state != FullscreenSlot::State::Idle) {
        engine::Log::info(std::string(kLog) + fullscreenName(format) + " " + quoted(adUnitId) + " is " +
                          slot.stateName() + " already; load ignored");
        return;
    }
    slot.state = FullscreenSlot::State::Loading;
    const LoadOutcome outcome = rollLoad(format);
    later(profile_.format(format).loadLatencySeconds,
          [this, key, outcome] { deliverFullscreenLoad(key, outcome); });
}

void MediationSdk::deliverFullscreenLoad(const SlotKey& key, const LoadOutcome& outcome) {
    FullscreenSlot& slot = slots_.at(key);
    if (outcome.error) {
        // Back to Idle, or the ad unit could never load again. Full-screen ads have no automatic
        // retry; the caller has to ask once more.
        slot.state = FullscreenSlot::State::Idle;
        deliverLoadFailed(key.first, key.second, *outcome.error);
        return;
    }
    slot.state = FullscreenSlot::State::Ready;
    // The ad's network and revenue are fixed here, so a profile change while it waits does not
    // alter them. Title and video length are read later, when it is shown.
    slot.ad = adInfo(key.first, key.second, "");
    const AdInfo ad = slot.ad;
    recordEvent(adFormatKey(key.first), "loaded", key.second);
    events(key.first).loaded.notify(ad);
}

bool MediationSdk::isFullscreenReady(AdFormat format, const std::string& adUnitId) const {
    const auto it = slots_.find({format, adUnitId});
    return it != slots_.end() && it->second.state == FullscreenSlot::State::Ready;
}

void MediationSdk::showFullscreen(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    const auto it = slots_.find({format, adUnitId});
    const bool ready = it != slots_.end() && it->second.state == FullscreenSlot::State::Ready;
    // Without a ready ad the details come from the profile, so that the failure event still names
    // the format and ad unit.
    AdInfo ad = ready ? it->second.ad : adInfo(format, adUnitId, "");
    ad.placement = placement;
    // Tested before readiness, and the slot is left untouched. A ready ad refused here stays ready
    // and can be shown after the current one closes.
    if (onScreen_) {
        engine::Log::warning(std::string(kLog) + "a full-screen ad is on screen already; " +
                             fullscreenName(format) + " " + quoted(adUnitId) + " refused");
        failDisplayLater(ad, AdErrorCode::FullscreenAdAlreadyShowing, "another full-screen ad is on screen");
        return;
    }
    if (!ready) {
        engine::Log::warning(std::string(kLog) + fullscreenName(format) + " " + quoted(adUnitId) +
                             " shown without a loaded ad");
        failDisplayLater(ad, AdErrorCode::FullscreenAdNotReady, "no ad is loaded for this ad unit");
        return;
    }
    // The ad is used up from here on, even if the roll below makes the display fail. Another show
    // needs a new load first.
    it->second.state = FullscreenSlot::State::Idle;
    const FormatSim& sim = profile_.format(format);
    if (random_.chance(sim.displayFailureRate)) {
        failDisplayLater(ad, AdErrorCode::AdDisplayFailed, "the ad could not be displayed");
        return;
    }
    // The screen is taken at once, before the displayed event goes out, so a second show in the
    // same frame is refused.
    onScreen_ = OnScreen{ad, sim.title, now_, sim.videoSeconds};
    // Displayed and revenuePaid are due at the same time. Listeners see them in this order only if
    // queue_ runs entries with equal times as they were scheduled; keep the two calls in sequence.
    later(0.0, [this, ad] {
        recordEvent(adFormatKey(ad.format), "displayed", ad.adUnitId);
        events(ad.format).displayed.notify(ad);
    });
    later(0.0, [this, ad] {
        recordEvent(adFormatKey(ad.format), "revenuePaid", ad.adUnitId);
        events(ad.format).revenuePaid.notify(ad);
    });
}

void MediationSdk::failDisplayLater(const AdInfo& ad, AdErrorCode code, std::string message) {
    const AdError error{code, std::move(message)};
    // The action holds copies of the ad and the error, since the caller's values are gone by the
    // time it runs.
    later(0.0, [this, ad, error] {
        recordEvent(adFormatKey(ad.format), "displayFailed", ad.adUnitId, error.name());
        events(ad.format).displayFailed.notify(ad, error);
    });
}

// --- the person in front of the screen -----------------------------------------------

std::optional<ShowingAd> MediationSdk::showing() const {
    if (!onScreen_) return std::nullopt;
    ShowingAd out;
    out.format = onScreen_->ad.format;
    out.adUnitId = onScreen_->ad.adUnitId;
    out.placement = onScreen_->ad.placement;
    out.title = onScreen_->title;
    // Before the first pump there is no usable time base, so the ad counts as just shown.
    out.elapsedSeconds = clockStarted_ ? std::max(0.0, now_ - onScreen_->shownAt) : 0.0;
    out.videoSeconds = onScreen_->videoSeconds;
    // Stops at 0: a 15 second video shows 11 after 4 seconds, and 0 after 20 seconds instead of
    // -5.
    out.countdownSeconds = std::max(0.0, out.videoSeconds - out.elapsedSeconds);
    return out;
}

// Closes the ad for the caller, who decides whether it was watched to the end; the countdown is
// not consulted. Returns false if nothing is on screen.
bool MediationSdk::finishShowing(bool watchedToEnd) {
    record("finishShowing", {flag(watchedToEnd)});
    if (!onScreen_) {
        engine::Log::warning(std::string(kLog) + "finishShowing with no full-screen ad on screen; ignored");
        return false;
    }
    closeShowing(watchedToEnd);
    return true;
}

void MediationSdk::closeShowing(bool watchedToEnd) {
    // Copied first, because the reset on the next line destroys the original. Clearing the screen
    // right away allows another show before the hidden event has been delivered.
    const AdInfo ad = onScreen_->ad;
    onScreen_.reset();
    if (ad.format == AdFormat::Rewarded && watchedToEnd) {
        const FormatSim& sim = profile_.format(AdFormat::Rewarded);
        // Label and amount come from the profile at closing time. The profile reader accepts
        // amounts up to 1000000, which the cast to int can hold.
        const AdReward reward{sim.rewardLabel, static_cast<int>(sim.rewardAmount)};
        later(0.0, [this, ad, reward] {
            // With the default reward the detail reads "coins x1".
            recordEvent(adFormatKey(ad.format), "receivedReward", ad.adUnitId,
                        reward.label + " x" + std::to_string(reward.amount));
            events(ad.format).receivedReward.notify(ad, reward);
        });
    }
    // Queued after the reward, so a listener that ends its flow on hidden has already been told
    // about the reward.
    later(0.0, [this, ad] {
        recordEvent(adFormatKey(ad.format), "hidden", ad.adUnitId);
        events(ad.format).hidden.notify(ad);
    });
}

bool MediationSdk::clickShowing() {
    record("clickShowing", {});
    if (!onScreen_) {
        engine::Log::warning(std::string(kLog) + "clickShowing with no full-screen ad on screen; ignored");
        return false;
    }
    // The ad stays on screen after a click, and each further click queues another event.
    const AdInfo ad = onScreen_->ad;
    later(0.0, [this, ad] {
        recordEvent(adFormatKey(ad.format), "clicked", ad.adUnitId);
        events(ad.format).clicked.notify(ad);
    });
    return true;
}

bool MediationSdk::clickAdView(AdFormat format, const std::string& adUnitId) {
    record("clickAdView", {adFormatKey(format), adUnitId});
    const auto it = views_.find({format, adUnitId});
    // A click needs a view that exists, is visible and has a creative, as there would be nothing
    // to tap otherwise.
    if (it == views_.end() || !it->second.state.visible || !it->second.state.loaded) {
        engine::Log::warning(std::string(kLog) + "clickAdView: no " + adFormatKey(format) +
                             " view on screen for ad unit " + quoted(adUnitId) + "; ignored");
        return false;
    }
    const AdInfo ad = adInfo(format, adUnitId, "");
    later(0.0, [this, ad] {
        recordEvent(adFormatKey(ad.format), "clicked", ad.adUnitId);
        events(ad.format).clicked.notify(ad);
    });
    return true;
}

void MediationSdk::runViewer() {
    if (!onScreen_) return;
    const FormatSim& sim = profile_.format(onScreen_->ad.format);
    if (sim.viewer == ViewerAction::None) return;
    // An ad shown at 10 with viewerAfterSeconds 3 is left alone at 12 and closed by the first pump
    // at 13 or later. Watch counts as watched to the end at that point, whatever videoSeconds
    // says.
    if (now_ - onScreen_->shownAt < sim.viewerAfterSeconds) return;
    const bool watched = sim.viewer == ViewerAction::Watch;
    // Logged under the name of the public call, with the extra argument "viewer" to tell the
    // simulated person from a real caller.
    record("finishShowing", {flag(watched), "viewer"});
    closeShowing(watched);
}

// --- events ----------------------------------------------------------------------------

void MediationSdk::pump(double nowSeconds) {
    // Listeners run inside runDue, so a pump called from one of them would start a second run of
    // the queue in the middle of the first.
    if (pumping_) {
        engine::Log::warning(std::string(kLog) + "pump called from inside an ad event; ignored");
        return;
    }
    // An infinite time would stick, because the clock never goes back, and would make everything
    // in the queue due at once.
    if (!std::isfinite(nowSeconds)) {
        engine::Log::warning(std::string(kLog) + "pump needs a finite time, got " + describeNumber(nowSeconds));
        return;
    }
    if (!clockStarted_) {
        clockStarted_ = true;
        // Work queued before the first pump was timed from a clock not yet set. With now_ still 0
        // and a latency of 0.25, an entry sits at 0.25; a first pump at 100 moves it to 100.25.
        // Without the shift it would be overdue immediately and the latency lost.
        queue_.shift(nowSeconds);
        // An ad shown before the first pump moves along, or its elapsed time would start at the
        // full clock value.
        if (onScreen_) onScreen_->shownAt += nowSeconds;
        now_ = nowSeconds;
    } else {
        // A clock that steps back must not replay or reorder anything.
        now_ = std::max(now_, nowSeconds);
    }
    pumping_ = true;
    // The viewer goes first, so the reward and hidden events it queues are already waiting when
    // the queue runs below.
    runViewer();
    queue_.runDue(now_);
    pumping_ = false;
}

// --- helpers ---------------------------------------------------------------------------

void MediationSdk::later(double delaySeconds, DueQueue::Action action) {
    // now_ changes only in pump, so delays count from the time of the latest pump. A delay of 0
    // still goes through the queue, which keeps listeners from running inside the caller's own
    // call.
    queue_.schedule(now_ + delaySeconds, std::move(action));
}

// Reads the profile at the moment of the call, so callers choose by their timing whether a patch
// still affects the ad.
AdInfo MediationSdk::adInfo(AdFormat format, const std::string& adUnitId, const std::string& placement) const {
    const FormatSim& sim = profile_.format(format);
    return AdInfo{sim.network, adUnitId, format, placement, sim.revenue, sim.revenuePrecision};
}

MediationSdk::LoadOutcome MediationSdk::rollLoad(AdFormat format) {
    const FormatSim& sim = profile_.format(format);
    // Always one draw per load, so changing a forced failure does not shift later rolls.
    const bool filled = random_.chance(sim.fillRate);
    // A forced failure wins over the fill roll: with fillRate 0 and a forced code, the load ends
    // with that code and not with NoFill.
    if (sim.forcedFailure) return {sim.forcedFailure};
    if (!filled) return {AdErrorCode::NoFill};
    return {};
}

void MediationSdk::failLoadLater(AdFormat format, const std::string& adUnitId, AdErrorCode code,
                                 std::string message) {
    engine::Log::warning(std::string(kLog) + "cannot load " + adFormatKey(format) + " " + quoted(adUnitId) +
                         ": " + message);
    // The message is moved away here, so the log line that reads it has to come first.
    const AdError error{code, std::move(message)};
    later(0.0, [this, format, adUnitId, error] {
        recordEvent(adFormatKey(format), "loadFailed", adUnitId, error.name());
        events(format).loadFailed.notify(adUnitId, error);
    });
}

// Runs inside a queued delivery and therefore notifies directly, whereas failLoadLater is called
// from public calls and has to queue.
void MediationSdk::deliverLoadFailed(AdFormat format, const std::string& adUnitId, AdErrorCode code) {
    const AdError error{code, code == AdErrorCode::NoFill ? "no network had an ad for this request"
                                                          : "the simulated network failed the request"};
    engine::Log::info(std::string(kLog) + adFormatKey(format) + " " + quoted(adUnitId) +
                      " failed to load: " + error.name());
    recordEvent(adFormatKey(format), "loadFailed", adUnitId, error.name());
    events(format).loadFailed.notify(adUnitId, error);
}

void MediationSdk::record(std::string name, std::vector<std::string> args) {
    calls_.push_back({std::move(name), std::move(args)});
    if (calls_.size() > kKeptCalls) calls_.pop_front();
}

void MediationSdk::recordEvent(const std::string& format, const char* event, const std::string& adUnitId,
                               std::string detail) {
    // Callers log an event just before they notify, so a listener that takes a snapshot already
    // finds its own event in it.
    eventLog_.push_back({now_, format, event, adUnitId, std::move(detail)});
    trimEventLog();
}

// Removes the oldest entries until the limit is met. The cast relies on eventHistory not being
// negative; the profile reader accepts 1 to 1000.
void MediationSdk::trimEventLog() {
    while (eventLog_.size() > static_cast<std::size_t>(profile_.eventHistory)) eventLog_.pop_front();
}

// --- snapshot --------------------------------------------------------------------------

nlohmann::json MediationSdk::toJson() const {
    // Taking a snapshot does not add to the call list. The countryCode here is the one fixed at
    // start-up and can differ from the one under "profile" after a patch.
    nlohmann::json snapshot = {
        {"initialized", initialized_},
        {"initializing", initializing_},
        {"mobileAdsInitialized", mobileAdsInitialized_},
        {"consentFormShowing", consentFormShowing_},
        {"consentFormAnswer", optionalFlag(consentFormAnswer_)},
        {"sdkKey", sdkKey_},
        {"hasUserConsent", optionalFlag(hasUserConsent_)},
        {"doNotSell", optionalFlag(doNotSell_)},
        {"countryCode", configuration_.countryCode},
        {"now", now_},
        {"pendingEvents", queue_.size()},
    };
    // Each format gets its array up front, so a format without views or slots appears as an empty
    // list instead of a missing key.
    for (AdFormat format : kAdFormats) snapshot[adFormatKey(format)] = nlohmann::json::array();
    for (const auto& [key, view] : views_) {
        const AdViewState& s = view.state;
        snapshot[adFormatKey(key.first)].push_back({
            {"adUnitId", s.adUnitId},
            {"position", adViewPositionName(s.position)},
            {"width", s.width},
            {"backgroundColor", s.backgroundColor ? nlohmann::json({s.backgroundColor->r, s.backgroundColor->g,
                                                                    s.backgroundColor->b, s.backgroundColor->a})
                                                  : nlohmann::json(nullptr)},
            {"extraParameters", s.extraParameters},
            {"loading", s.loading},
            {"loaded", s.loaded},
            {"visible", s.visible},
        });
    }
    for (const auto& [key, slot] : slots_) {
        snapshot[adFormatKey(key.first)].push_back({
            {"adUnitId", key.second},
            {"state", slot.stateName()},
        });
    }
    if (const auto ad = showing()) {
        snapshot["showing"] = {
            {"format", adFormatKey(ad->format)},
            {"adUnitId", ad->adUnitId},
            {"placement", ad->placement},
            {"title", ad->title},
            {"elapsedSeconds", ad->elapsedSeconds},
            {"videoSeconds", ad->videoSeconds},
            {"countdownSeconds", ad->countdownSeconds},
        };
    } else {
        // Written as null so that readers find the key whether or not an ad is on screen.
        snapshot["showing"] = nullptr;
    }
    nlohmann::json events = nlohmann::json::array();
    for (const SdkEventRecord& e : eventLog_) {
        events.push_back({{"time", e.time},
                          {"format", e.format},
                          {"event", e.event},
                          {"adUnitId", e.adUnitId},
                          {"detail", e.detail}});
    }
    snapshot["events"] = std::move(events);
    // The qualifier is needed: inside this method the plain name finds the member toJson, which
    // hides the free function that takes a profile.
    snapshot["profile"] = sdk::toJson(profile_);
    return snapshot;
}

}  // namespace sdk
