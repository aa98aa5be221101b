#pragma once
// The bots' hand: their finger, and what a player does besides throwing. It clicks a button by its
// path and says plainly why a click could not go in, closes the test ads and the offers and
// prompts a player who only wants to play on does not want, and waits in game seconds, so that
// the frame rate does not change what it does.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/finger.h"

namespace engine {
class Engine;
class GameObject;
}

namespace bot {

struct HandHabits {
    // Seconds between looks while it waits for something; 0: a look every frame.
    double lookEvery = 0.0;
    // A test ad is watched until the overlay says it may go (a video pays only then); otherwise
    // it is closed at once.
    bool watchAdsToTheEnd = false;
    // After closing a prompt: a moment's pause, for its card to slide away; then it waits until
    // the prompt has gone.
    double pauseAfterClosing = 0.3;
};

class Hand {
public:
    explicit Hand(engine::Engine& engine, HandHabits habits = {})
        : engine_(engine), finger_(engine), habits_(habits) {}

    Finger& finger() { return finger_; }

    // Clicks the button at the world path `path`. Empty when the click went in; otherwise
    // "cannot click NAME: why", NAME being `name` or the path.
    std::string click(const std::string& path, const std::string& name = {});
    // Clicks, then waits up to `limitSeconds` for `arrived`. Empty when it came; otherwise why
    // not ("clicking NAME did not lead to EXPECTED").
    std::string clickAndWaitFor(const std::string& path, const std::string& expected, const std::function<bool()>& arrived,
                                double limitSeconds, const std::string& name = {});

    // Lets game time pass: at least one frame.
    void wait(double seconds) { finger_.wait(seconds); }
    // Looks, by its habits, until `done` or until `limitSeconds` have passed; no time passes when
    // `done` already holds. Whether it came.
    bool waitUntil(const std::function<bool()>& done, double limitSeconds);

    // The object at `path` is there and shown.
    bool shown(std::string_view path) const;
    bool testAdShowing() const;

    // A test ad on screen takes every touch: closes it by the hand's habits, then waits out the
    // moment the closed ad still guards the touches. Empty when the screen is free of it.
    std::string closeTestAd();
    // The same, but the ad is watched to its end whatever the habits: its reward is wanted.
    std::string watchTestAdToItsEnd();
    // Declines or closes the offers and prompts over the screen, the topmost first. Empty when
    // none is left.
    std::string closeUnwanted();
    // The test ad, then the offers and prompts.
    std::string clearTheScreen();

private:
    std::string closeTestAd(bool toTheEnd);
    bool testAdMayGo() const;
    // FindByPath, asked again only once the world's structure has changed: the hand looks for
    // the same few paths every frame.
    const engine::GameObject* find(std::string_view path) const;

    struct Found {
        std::string path;
        const engine::GameObject* object = nullptr;
        std::uint64_t version = 0;
    };
    mutable std::vector<Found> found_;

    engine::Engine& engine_;
    Finger finger_;
    HandHabits habits_;
};

}  // namespace bot
