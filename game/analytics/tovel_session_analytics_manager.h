#pragma once
// Reports how long the app has been played, at fixed minute marks of one session, and adds the
// play time to the preference store when the app leaves and each time it comes back.
#include <array>

#include "engine/object/component.h"
#include "engine/platform/platform.h"
#include "sdk/mediation/listeners.h"

class TovelSessionAnalyticsManager : public engine::Component {
    TT_COMPONENT(TovelSessionAnalyticsManager)
public:
    enum SessionThreshold {
        Session_1_Minutes = 0,
        Session_2_Minutes = 1,
        Session_3_Minutes = 2,
        Session_4_Minutes = 3,
        Session_5_Minutes = 4,
        Session_10_Minutes = 5,
        Session_15_Minutes = 6,
        Session_20_Minutes = 7,
    };
    static constexpr const char* kTimeSpendKey = "TimeSpend";
    static constexpr std::array<int, 8> kMarkMinutes = {1, 2, 3, 4, 5, 10, 15, 20};

    static engine::Ref<TovelSessionAnalyticsManager> Instance;
    static sdk::Listeners<> on1minuteMethod;
    static sdk::Listeners<> on2minuteMethod;
    static sdk::Listeners<> on3minuteMethod;
    static sdk::Listeners<> on4minuteMethod;
    static sdk::Listeners<> on5minuteMethod;
    static sdk::Listeners<> on10minuteMethod;
    static sdk::Listeners<> on15minuteMethod;
    static sdk::Listeners<> on20minuteMethod;

    bool for1minutes = true;
    bool for2minutes = true;
    bool for3minutes = true;
    bool for4minutes = true;
    bool for5minutes = true;
    bool for10minutes = true;
    bool for15inutes = true;
    bool for20inutes = true;
    int currentMinutes = 0;

    static const char* NameOf(SessionThreshold mark);
    static void ResetHooks();

    void SendAnalytics(const std::string& name);
    void userTimeSpent();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void reflect(engine::Reflector<TovelSessionAnalyticsManager>& r);

private:
    engine::Coroutine marks();
    bool markWanted(int index) const;
    static sdk::Listeners<>& hookOf(int index);

    engine::Platform::ListenerId pauseListener_ = 0;
    double countedUntil_ = 0.0;  // real-time seconds already added to the play time
};
