/*
 * Decides which calendar day can be claimed by comparing the stored time of the last claim with
 * the current time, and records each claim. Awake loads the gifts and the stored time shift, and
 * every Update refreshes the clock reading that Current() builds on. CheckRewards derives
 * availableReward and lastReward from the preferences, so it has to run before ClaimPrize can find
 * anything. ClaimPrize writes the preferences, calls the listener and then runs CheckRewards
 * again, which keeps the fields in step with the store.
 */
#include "game/economy/daily_rewards.h"

#include <cstdlib>
#include <limits>

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"

namespace {

constexpr DailyRewards::Seconds kHour = 3600;
// Stored hours are kept within a century either way.
constexpr int kMaxDebugHours = 24 * 366 * 100;

}  // namespace

// The fraction goes in before the last character, so the formatted text must end in a
// one-character zone mark: "05Z" at the end becomes "05.0000000Z".
std::string DailyRewards::FormatRoundTrip(Seconds utc) {
    std::string text = engine::WallClock::FormatIso8601(utc);
    text.insert(text.size() - 1, ".0000000");
    return text;
}

void DailyRewards::Awake() {
    if (rewards.empty()) {
        // A failure to load leaves the list empty; GetReward then answers every day with a default
        // Reward.
        try {
            rewards = daily_calendar::Default();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("daily rewards: ") + e.what());
        }
    }
    int hours = engine().prefs().GetInt(kDebugTimeKey);
    if (hours < -kMaxDebugHours || hours > kMaxDebugHours) {
        engine::Log::warning("daily rewards: stored DebugTime " + std::to_string(hours) + " h is out of range; 0 used");
        hours = 0;
    }
    debugTime = static_cast<Seconds>(hours) * kHour;
    readNow();
}

void DailyRewards::readNow() { now = engine().platform().wallClock.now(); }

// onInitialize gets a single chance, on the first Update, so a listener has to be set before then.
void DailyRewards::Update() {
    readNow();
    if (initialized_) return;
    initialized_ = true;
    if (onInitialize) onInitialize(false);
}

void DailyRewards::CheckRewards() {
    engine::Prefs& prefs = engine().prefs();
    lastReward = prefs.GetInt(kLastRewardKey);
    const std::string stored = prefs.GetString(kLastRewardTimeKey);
    if (stored.empty()) {
        availableReward = 1;
        return;
    }
    const auto parsed = engine::WallClock::ParseIso8601(stored);
    if (!parsed) {
        engine::Log::warning("daily rewards: stored LastRewardTime \"" + stored +
                             "\" is not a time; treated as never claimed");
        availableReward = 1;
        lastReward = 0;
        return;
    }
    lastRewardTime = *parsed;
    const Seconds elapsed = Current() - lastRewardTime;
    // Whole hours, then whole days, both rounded down: 47 h 59 min counts as 47 hours and one day,
    // while 48 h counts as two and resets the streak. The absolute value makes a clock set back
    // count like one set forward.
    const Seconds hours = elapsed / kHour;
    engine::Log::info(" Last claim was " + std::to_string(hours) + " hours ago.");
    const Seconds days = std::llabs(hours) / 24;
    const int count = static_cast<int>(rewards.size());
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1) {
        // After the last day of the calendar the streak starts again at day 1; a negative stored
        // day is handled the same way.
        if (lastReward >= count || lastReward < 0) {
            availableReward = 1;
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
            engine::Log::info(" Player can claim prize " + std::to_string(availableReward));
        }
    } else {
        availableReward = 1;
        lastReward = 0;
        engine::Log::info(" Prize reset ");
    }
}

bool DailyRewards::ClaimPrize() {
    bool claimed = false;
    if (availableReward >= 1) {
        engine::Log::info("CLAIM BUTTON PRESSED");
        const int day = availableReward;
        engine::Prefs& prefs = engine().prefs();
        // Stored before the gift is granted, so a grant that re-enters finds nothing to claim.
        prefs.SetInt(kLastRewardKey, day);
        prefs.SetString(kLastRewardTimeKey, FormatRoundTrip(Current()));
        // The claim time includes debugTime, so the shift is stored with it; otherwise the claim
        // would lie in the future after a restart. It is kept in whole hours: 86400 s is stored as
        // 24.
        prefs.SetInt(kDebugTimeKey, static_cast<int>(debugTime / kHour));
        availableReward = 0;
        if (onClaimPrize) onClaimPrize(day);
        engine::Log::info(" Reward [" + GetReward(day).unit + "] Claimed!");
        claimed = true;
    } else {
        engine::Log::error("Error! The player is trying to claim the same reward twice.");
    }
    CheckRewards();
    return claimed;
}

Reward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) return {};
    return rewards[static_cast<std::size_t>(day - 1)];
}

DailyRewards::Seconds DailyRewards::GetTimeDifference() const { return lastRewardTime - Current() + kDay; }

// Clears the stored keys but not the fields: debugTime keeps its value, since Awake alone reads it
// back.
void DailyRewards::Reset() {
    engine::Prefs& prefs = engine().prefs();
    prefs.DeleteKey(kLastRewardKey);
    prefs.DeleteKey(kLastRewardTimeKey);
    prefs.DeleteKey(kDebugTimeKey);
}

void DailyRewards::reflect(engine::Reflector<DailyRewards>& r) {
    r.field("lastRewardTime", &DailyRewards::lastRewardTime)
        .field("availableReward", &DailyRewards::availableReward)
        .field("lastReward", &DailyRewards::lastReward)
        .field("keepOpen", &DailyRewards::keepOpen)
        .field("debugTime", &DailyRewards::debugTime)
        .field("now", &DailyRewards::now)
        .property<int>("days", [](const DailyRewards& d) { return static_cast<int>(d.rewards.size()); })
        .method("CheckRewards", &DailyRewards::CheckRewards)
        .method("ClaimPrize", &DailyRewards::ClaimPrize)
        .method("Reset", &DailyRewards::Reset);
}
