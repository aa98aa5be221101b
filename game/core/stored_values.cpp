/*
 * Reads and updates stored numbers without letting them leave their range, and caches the ball
 * index against the store's change count.
 */
#include "game/core/stored_values.h"

#include <limits>

#include "engine/prefs/prefs.h"

namespace game {


int StoredBallIndex(const engine::Prefs& prefs) {
    // A value out of range becomes 0 rather than the nearest index: 23 stays 23, while 24 and -1
    // both give 0.
    const int stored = prefs.GetInt("CurrentBall");
    return stored >= 0 && stored < kBallSkinCount ? stored : 0;
}

int StoredBallIndexCache::get(const engine::Prefs& prefs) {
    // The address is compared too, since two stores can have equal change counts; the initial null
    // forces the first read.
    if (prefs_ != &prefs || seenChanges_ != prefs.changeCount()) {
        prefs_ = &prefs;
        seenChanges_ = prefs.changeCount();
        index_ = StoredBallIndex(prefs);
    }
    return index_;
}

int SaturatedSum(int a, int b) {
    // Widened before adding, because overflow in int is undefined.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

int AddToStoredCounter(engine::Prefs& prefs, const std::string& key, int amount, int fallback) {
    const int value = SaturatedSum(prefs.GetInt(key, fallback), amount);
    prefs.SetInt(key, value);
    return value;
}

}  // namespace game
