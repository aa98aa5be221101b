#pragma once
// The daily calendar's keeper: which day may be claimed now, when the last gift was claimed,
// how long until the next; kept in the preference store. The time is the platform's wall clock
// plus debugTime (moved on by the next-day video).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "game/economy/daily_calendar.h"

class DailyRewards : public engine::Component {
    TT_COMPONENT(DailyRewards)
public:
    using Seconds = std::int64_t;
    static constexpr Seconds kDay = 24 * 3600;
    static constexpr const char* kLastRewardKey = "LastReward";
    static constexpr const char* kLastRewardTimeKey = "LastRewardTime";
    static constexpr const char* kDebugTimeKey = "DebugTime";

    std::vector<Reward> rewards;
    Seconds lastRewardTime = 0;
    int availableReward = 0;
    int lastReward = 0;
    bool keepOpen = true;
    Seconds debugTime = 0;
    Seconds now = 0;
    std::function<void(int day)> onClaimPrize;
    std::function<void(bool error)> onInitialize;

    void Awake() override;
    void Update() override;

    void CheckRewards();
    // True when a gift was claimed; a claim with nothing available is refused and logged.
    bool ClaimPrize();
    Reward GetReward(int day) const;
    // Seconds until the next gift (negative once it is due).
    Seconds GetTimeDifference() const;
    void Reset();
    // The keeper's time now: the wall clock plus debugTime.
    Seconds Current() const { return now + debugTime; }
    // The round-trip text a claim time is stored as, and its reading (nothing when unreadable).
    static std::string FormatRoundTrip(Seconds utc);

    static void reflect(engine::Reflector<DailyRewards>& r);

private:
    void readNow();
    bool initialized_ = false;
};
