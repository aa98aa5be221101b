#pragma once
// Stored numbers the game uses as an index or keeps counting: read back within their range.
#include <cstdint>
#include <string>

namespace engine {
class Prefs;
}

namespace game {

inline constexpr int kBallSkinCount = 24;

// "CurrentBall" inside the ball list; anything else plays the first ball.
int StoredBallIndex(const engine::Prefs& prefs);

// StoredBallIndex read again only once the store has changed: asked for every frame.
class StoredBallIndexCache {
public:
    int get(const engine::Prefs& prefs);

private:
    const engine::Prefs* prefs_ = nullptr;
    std::uint64_t seenChanges_ = 0;
    int index_ = 0;
};

// a + b held at the int limits instead of wrapping.
int SaturatedSum(int a, int b);

// Adds to a stored counter without wrapping; returns the new value.
int AddToStoredCounter(engine::Prefs& prefs, const std::string& key, int amount, int fallback = 0);

}  // namespace game
