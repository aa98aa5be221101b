/*
 * Logs an analytics event and notifies a hook at each enabled minute mark, and adds elapsed real
 * time to a stored total. Start launches the marks coroutine, which counts seconds and, at a mark,
 * sends the event, updates currentMinutes and notifies that mark's listeners. Separately,
 * userTimeSpent runs on each resume and on destruction. The names, hooks, flags and kMarkMinutes
 * are parallel lists joined by one index, so a new mark must be added at the same position in all
 * of them.
 */
#include "game/analytics/tovel_session_analytics_manager.h"

#include "engine/object/reflector.h"
#include "game/core/run_state.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/analytics/tovel_analysis_manager.h"
#include "sdk/services/service_hub.h"

engine::Ref<TovelSessionAnalyticsManager> TovelSessionAnalyticsManager::Instance;

namespace {
// Clears the static Instance and hooks on a run-state reset, so that listeners from one run are
// not notified in the next.
[[maybe_unused]] const bool kTovelSessionAnalyticsManagerRunStateListed = game::ListRunStateReset([] {
    TovelSessionAnalyticsManager::Instance.reset();
    TovelSessionAnalyticsManager::ResetHooks();
});
}  // namespace
sdk::Listeners<> TovelSessionAnalyticsManager::on1minuteMethod;
sdk::Listeners<> TovelSessionAnalyticsManager::on2minuteMethod;
sdk::Listeners<> TovelSessionAnalyticsManager::on3minuteMethod;
sdk::Listeners<> TovelSessionAnalyticsManager::on4minuteMethod;
sdk::Listeners<> TovelSessionAnalyticsManager::on5minuteMethod;
sdk::Listeners<> TovelSessionAnalyticsManager::on10minuteMethod;
sdk::Listeners<> TovelSessionAnalyticsManager::on15minuteMethod;
sdk::Listeners<> TovelSessionAnalyticsManager::on20minuteMethod;

const char* TovelSessionAnalyticsManager::NameOf(SessionThreshold mark) {
    static const char* const names[] = {"Session_1_Minutes",  "Session_2_Minutes",  "Session_3_Minutes",
                                        "Session_4_Minutes",  "Session_5_Minutes",  "Session_10_Minutes",
                                        "Session_15_Minutes", "Session_20_Minutes"};
    // The range check makes a bad cast harmless: 5 gives "Session_10_Minutes", while -1 or 8 gives
    // "unknown".
    const int i = static_cast<int>(mark);
    return i >= 0 && i < 8 ? names[i] : "unknown";
}

// There is no range check, so the index must be 0 to 7.
sdk::Listeners<>& TovelSessionAnalyticsManager::hookOf(int index) {
    static sdk::Listeners<>* const hooks[] = {&on1minuteMethod, &on2minuteMethod,  &on3minuteMethod,  &on4minuteMethod,
                                            &on5minuteMethod, &on10minuteMethod, &on15minuteMethod, &on20minuteMethod};
    return *hooks[index];
}

void TovelSessionAnalyticsManager::ResetHooks() {
    for (int i = 0; i < 8; ++i) hookOf(i).clear();
}

void TovelSessionAnalyticsManager::Awake() { Instance = this; }

void TovelSessionAnalyticsManager::Start() {
    engine::Ref<TovelSessionAnalyticsManager> self(this);
    // Only a resume counts time here. The id is kept because OnDestroy needs it to remove the
    // listener.
    pauseListener_ = engine().platform().AddPauseListener([self](bool paused) {
        if (self && !paused) self->userTimeSpent();
    });
    StartCoroutine(marks());
}

void TovelSessionAnalyticsManager::OnDestroy() {
    engine().platform().RemovePauseListener(pauseListener_);
    // The app is quitting (or the object goes): count what is left.
    userTimeSpent();
}

bool TovelSessionAnalyticsManager::markWanted(int index) const {
    const bool flags[] = {for1minutes, for2minutes, for3minutes,  for4minutes,
                          for5minutes, for10minutes, for15inutes, for20inutes};
    return flags[index];
}

// Ends without reporting any mark if no TovelAnalysisManager exists after the first half second.
engine::Coroutine TovelSessionAnalyticsManager::marks() {
    co_await engine::WaitForSecondsRealtime{0.5f};
    currentMinutes = 0;
    if (!TovelAnalysisManager::Instance) co_return;
    // Each pass waits before it compares, and i starts at 0, so the 1-minute mark (i = 60) comes
    // after 61 one-second waits. The bound is inclusive so that i = 1200, the 20-minute mark, is
    // reached; it relies on the last mark being the largest.
    for (int i = 0; i <= kMarkMinutes.back() * 60; ++i) {
        co_await engine::WaitForSecondsRealtime{1.0f};
        for (std::size_t m = 0; m < kMarkMinutes.size(); ++m) {
            // A mark switched off skips the event, the currentMinutes update and the hook alike.
            if (i != kMarkMinutes[m] * 60 || !markWanted(static_cast<int>(m))) continue;
            SendAnalytics(NameOf(static_cast<SessionThreshold>(m)));
            // Set before the hook is notified, so listeners read the new mark. They are notified
            // even when SendAnalytics sent nothing.
            currentMinutes = kMarkMinutes[m];
            hookOf(static_cast<int>(m)).notify();
        }
    }
}

void TovelSessionAnalyticsManager::SendAnalytics(const std::string& name) {
    const TovelAnalysisManager* analysis = TovelAnalysisManager::Instance.get();
    if (!analysis || !analysis->sendAnalytics) return;
    try {
        sdk::ServiceHub::Of(engine()).analytics().logEvent(name);
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("analytics: ") + e.what());
    }
}

void TovelSessionAnalyticsManager::userTimeSpent() {
    // Only the seconds not counted before: each return from the background adds its share once.
    const double now = engine().clock().realtimeSinceStartup();
    // Whole seconds are counted and the fraction is left for the next call. With countedUntil_ at
    // 10 and now at 75.8, 65 is added and countedUntil_ becomes 75; a call at 76.2 then adds 1.
    const int seconds = static_cast<int>(std::floor(now - countedUntil_));
    if (seconds <= 0) return;
    countedUntil_ += seconds;
    engine::Prefs& prefs = engine().prefs();
    prefs.SetInt(kTimeSpendKey, prefs.GetInt(kTimeSpendKey) + seconds);
    prefs.Save();
}

void TovelSessionAnalyticsManager::reflect(engine::Reflector<TovelSessionAnalyticsManager>& r) {
    r.field("for1minutes", &TovelSessionAnalyticsManager::for1minutes)
        .field("for2minutes", &TovelSessionAnalyticsManager::for2minutes)
        .field("for3minutes", &TovelSessionAnalyticsManager::for3minutes)
        .field("for4minutes", &TovelSessionAnalyticsManager::for4minutes)
        .field("for5minutes", &TovelSessionAnalyticsManager::for5minutes)
        .field("for10minutes", &TovelSessionAnalyticsManager::for10minutes)
        .field("for15inutes", &TovelSessionAnalyticsManager::for15inutes)
        .field("for20inutes", &TovelSessionAnalyticsManager::for20inutes)
        .field("currentMinutes", &TovelSessionAnalyticsManager::currentMinutes)
        .method("userTimeSpent", &TovelSessionAnalyticsManager::userTimeSpent);
}
