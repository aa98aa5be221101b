#include "bot/hand.h"

#include <iterator>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "game/ads/ad_overlay.h"

namespace bot {

namespace {

constexpr const char* kAdOverlay = "AdOverlay";
constexpr const char* kTestAd = "AdOverlay/FullscreenAd";
constexpr const char* kTestAdClose = "AdOverlay/FullscreenAd/Close";
constexpr const char* kTouchGuard = "AdOverlay/TouchGuard";
// What the overlay says once the ad may go without losing what it pays.
constexpr const char* kMayCloseWords = "lose the ad";
// The longest test ad runs its countdown this long before it may be closed.
constexpr double kLongestAdSeconds = 40.0;
// A closed ad or prompt is gone by then, and so is the touch guard after an ad.
constexpr double kGoneSeconds = 10.0;

// Offers and prompts that come up over the screen the bot is on; it declines or closes each, as a
// player who only wants to play on would. Two can be up at once: the one on top goes first.
constexpr const char* kUnwanted[] = {
    "RateUsDialog/Dim/Box/LaterButton",                    // the rating prompt
    "AdsCanvas/InSceneAd/Card/CloseButton",                // the in-scene ad after an idle spell
    "PersistentUI/level_complete/BallOffer/Box/NoThanks",  // a full reward bar's new ball
    "PersistentUI/leaderboard_popup/Card/CloseButton",     // the world rank's climb
    "DailyRewardsCanvas/Calendar/Card/CloseButton",        // the daily gifts on the menu
};

}  // namespace

std::string Hand::click(const std::string& path, const std::string& name) {
    if (std::string problem = finger_.click(path); !problem.empty())
        return "cannot click " + (name.empty() ? path : name) + ": " + problem;
    return {};
}

std::string Hand::clickAndWaitFor(const std::string& path, const std::string& expected,
                                  const std::function<bool()>& arrived, double limitSeconds, const std::string& name) {
    if (std::string problem = click(path, name); !problem.empty()) return problem;
    if (waitUntil(arrived, limitSeconds)) return {};
    return "clicking " + (name.empty() ? path : name) + " did not lead to " + expected;
}

bool Hand::waitUntil(const std::function<bool()>& done, double limitSeconds) {
    if (habits_.lookEvery > 0.0) {
        for (double waited = 0.0; waited < limitSeconds; waited += habits_.lookEvery) {
            if (done()) return true;
            wait(habits_.lookEvery);
        }
        return done();
    }
    const double until = engine_.clock().time() + limitSeconds;
    while (!done() && engine_.clock().time() < until) engine_.StepFrames(1);
    return done();
}

const engine::GameObject* Hand::find(std::string_view path) const {
    const std::uint64_t version = engine_.world().structureVersion();
    // A few paths at most; any beyond are looked up afresh each time.
    constexpr std::size_t kMostRemembered = 16;
    Found* slot = nullptr;
    for (Found& f : found_)
        if (f.path == path) {
            slot = &f;
            break;
        }
    if (!slot) {
        if (found_.size() >= kMostRemembered) return engine_.world().FindByPath(path);
        slot = &found_.emplace_back(Found{std::string(path)});
    }
    if (slot->version != version) {
        slot->object = engine_.world().FindByPath(path);
        slot->version = version;
    }
    return slot->object;
}

bool Hand::shown(std::string_view path) const {
    const engine::GameObject* object = find(path);
    return object && object->activeInHierarchy();
}

bool Hand::testAdShowing() const { return shown(kTestAd); }

bool Hand::testAdMayGo() const {
    if (!testAdShowing()) return true;
    const engine::GameObject* root = find(kAdOverlay);
    const AdOverlay* overlay = root ? root->GetComponent<AdOverlay>() : nullptr;
    const std::string says = overlay && overlay->countdownText ? overlay->countdownText->text : "";
    return says.find(kMayCloseWords) != std::string::npos;
}

std::string Hand::closeTestAd() { return closeTestAd(habits_.watchAdsToTheEnd); }

std::string Hand::watchTestAdToItsEnd() { return closeTestAd(true); }

std::string Hand::closeTestAd(bool toTheEnd) {
    if (toTheEnd && !waitUntil([this] { return testAdMayGo(); }, kLongestAdSeconds))
        return "the test ad never let itself be closed";
    if (testAdShowing()) {
        const std::string problem =
            clickAndWaitFor(kTestAdClose, "the game again", [this] { return !testAdShowing(); }, kGoneSeconds);
        if (!problem.empty()) return problem;
    }
    // A closed ad keeps the touches a moment longer, so a late tap lands on nothing.
    waitUntil([this] { return !shown(kTouchGuard); }, kGoneSeconds);
    return {};
}

std::string Hand::closeUnwanted() {
    const auto* ui = engine_.module<engine::ui::UiModule>();
    for (std::size_t closed = 0; closed <= std::size(kUnwanted); ++closed) {
        const char* top = nullptr;
        const char* covered = nullptr;
        for (const char* path : kUnwanted) {
            if (!shown(path)) continue;
            if (ui && ui->ClickProblem(path).empty()) {
                top = path;
                break;
            }
            if (!covered) covered = path;
        }
        if (!top && !covered) return {};
        // Only covered ones left: the click says what covers them.
        const char* path = top ? top : covered;
        if (const std::string problem = finger_.click(path); !problem.empty())
            return std::string("cannot close ") + path + ": " + problem;
        if (habits_.pauseAfterClosing > 0.0) wait(habits_.pauseAfterClosing);
        waitUntil([&] { return !shown(path); }, kGoneSeconds);
    }
    return "the offers and prompts keep coming back";
}

std::string Hand::clearTheScreen() {
    if (std::string problem = closeTestAd(); !problem.empty()) return problem;
    return closeUnwanted();
}

}  // namespace bot
