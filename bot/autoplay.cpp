#include "bot/autoplay.h"

#include <functional>
#include <ostream>

#include "bot/finger.h"
#include "bot/level_bot.h"
#include "bot/match_bot.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"
#include "game/play/game_manager.h"

namespace bot {

namespace {

// The game's buttons the bot presses, by panel and path inside it.
struct ButtonAt {
    const char* panel;
    const char* path;
};
constexpr ButtonAt kPlay{panels::kMainMenu, "PlayButton"};
constexpr ButtonAt kNext{panels::kLevelComplete, "Card/NextButton"};
constexpr ButtonAt kRetry{panels::kLevelFail, "Card/RetryButton"};
constexpr ButtonAt kDailyHome{panels::kLevelCompleteDaily, "Card/HomeButton"};
constexpr ButtonAt kTutorialHome{panels::kLevelCompleteTutorial, "Card/HomeButton"};
constexpr ButtonAt kTennisBallClose{panels::kTennisBallPanel, "Card/CloseButton"};

// How long a click may take to show its effect (a scene load included).
constexpr double kSceneSwitchSeconds = 10.0;
// A won level shows its end screen after its celebration.
constexpr double kEndScreenSeconds = 6.0;

void stepUntil(engine::Engine& engine, double limitSeconds, const std::function<bool()>& done) {
    const double until = engine.clock().time() + limitSeconds;
    while (!done() && engine.clock().time() < until) engine.StepFrames(1);
}

bool levelSceneUp(engine::Engine& engine) {
    GameManager* gm = GameManager::ins.get();
    return engine.scenes().activeSceneIndex() == scenes::kGameplayIndex && gm && gm->temptable;
}

bool menuUp(engine::Engine& engine) { return engine.scenes().activeSceneIndex() == scenes::kMainIndex; }

// "hud_bar, level_fail": what the player sees, to tell why a click went nowhere.
std::string openPanels() {
    std::string names;
    if (const UI_Manager* registry = UI_Manager::instance.get())
        for (const PopupInfo& info : registry->popupInfos)
            if (UI_Manager::IsOpen(info.popupId)) names += (names.empty() ? "" : ", ") + info.popupId;
    return names.empty() ? "none" : names;
}

class Autoplay {
public:
    Autoplay(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out), finger_(engine), bot_(engine) {}

    int run(int levels, const std::string& environment);

private:
    bool startFromMenu(const std::string& environment);
    bool moveOn(const LevelOutcome& outcome, const engine::Ref<engine::GameObject>& finished);
    // Clicks the button and waits for what it should bring; either failing is an error.
    bool press(const ButtonAt& button, const char* expected, const std::function<bool()>& arrived);
    void error(const std::string& text);

    engine::Engine& engine_;
    std::ostream& out_;
    Finger finger_;
    LevelBot bot_;
    int failedClicks_ = 0;
};

void Autoplay::error(const std::string& text) {
    ++failedClicks_;
    out_ << "autoplay: error: " << text << " (open panels: " << openPanels() << ")\n" << std::flush;
}

bool Autoplay::press(const ButtonAt& button, const char* expected, const std::function<bool()>& arrived) {
    const std::string name = std::string(button.panel) + "/" + button.path;
    engine::GameObject* panel = UI_Manager::Find(button.panel);
    engine::GameObject* object = panel ? panel->FindChild(button.path) : nullptr;
    if (!object) {
        error("no button " + name);
        return false;
    }
    if (const std::string problem = finger_.click(engine_.world().PathOf(object)); !problem.empty()) {
        error("cannot click " + name + ": " + problem);
        return false;
    }
    stepUntil(engine_, kSceneSwitchSeconds, arrived);
    if (arrived()) return true;
    error("clicking " + name + " did not lead to " + expected);
    return false;
}

// From the menu, by its play button. There is no screen to choose the environment yet, so the
// bot makes the choice the level list would make.
bool Autoplay::startFromMenu(const std::string& environment) {
    stepUntil(engine_, kSceneSwitchSeconds, [&] { return menuUp(engine_); });
    if (!menuUp(engine_)) return false;
    finger_.wait(0.5);
    MyConstants::environmentActive = environment;
    MyConstants::currentLevelManagerStr = MyConstants::ProgressKeyOf(environment);
    return press(kPlay, "a level", [&] { return levelSceneUp(engine_); });
}

// After the level: on to the next one, or again, or back to the menu where the game goes there.
bool Autoplay::moveOn(const LevelOutcome& outcome, const engine::Ref<engine::GameObject>& finished) {
    const auto newLevel = [&] {
        GameManager* gm = GameManager::ins.get();
        // By reference: the next level may be built where the finished one was.
        return gm && gm->temptable && !gm->temptable->pendingDestroy() && gm->temptable.get() != finished.get();
    };
    const auto toMenu = [&] { return menuUp(engine_); };
    if (!outcome.won) return press(kRetry, "the level again", newLevel);
    stepUntil(engine_, kEndScreenSeconds, [&] {
        return UI_Manager::IsOpen(panels::kLevelComplete) || UI_Manager::IsOpen(panels::kLevelCompleteDaily) ||
               UI_Manager::IsOpen(panels::kLevelCompleteTutorial) || newLevel();
    });
    if (newLevel()) return true;  // the next tutorial level came up by itself
    if (UI_Manager::IsOpen(panels::kLevelCompleteTutorial)) {
        // The new ball is shown over the tutorial's end screen: put it away first.
        if (UI_Manager::IsOpen(panels::kTennisBallPanel) &&
            !press(kTennisBallClose, "the tutorial's end screen", [] { return !UI_Manager::IsOpen(panels::kTennisBallPanel); }))
            return false;
        // Home, not OK: OK opens the menu on the level list, which has no level buttons yet.
        return press(kTutorialHome, "the menu", toMenu);
    }
    if (UI_Manager::IsOpen(panels::kLevelCompleteDaily)) return press(kDailyHome, "the menu", toMenu);
    return press(kNext, "the next level", newLevel);
}

int Autoplay::run(int levels, const std::string& environment) {
    if (engine_.scenes().activeSceneIndex() < 0) engine_.scenes().LoadSceneNow(scenes::kSplashIndex);
    int won = 0, lost = 0, played = 0;
    bool going = true;
    while (going && played < levels) {
        if (!levelSceneUp(engine_) && !startFromMenu(environment)) {
            out_ << "autoplay: the level would not start\n";
            break;
        }
        const engine::Ref<engine::GameObject> level = GameManager::ins ? GameManager::ins->temptable : nullptr;
        const LevelOutcome outcome = bot_.playLevel();
        ++played;
        outcome.won ? ++won : ++lost;
        out_ << describe(outcome) << '\n' << std::flush;
        going = outcome.decided && (played == levels || moveOn(outcome, level));
    }
    out_ << "autoplay: " << won << " won, " << lost << " lost of " << levels << '\n';
    if (failedClicks_ > 0) out_ << "autoplay: " << failedClicks_ << " failed clicks\n";
    return played == levels && failedClicks_ == 0 ? 0 : 1;
}

}  // namespace

int RunAutoplay(engine::Engine& engine, int levels, const std::string& environmentName, std::ostream& out) {
    if (environmentName == kMatchEnvironment) return RunMatchAutoplay(engine, levels, out);
    const std::string environment = environmentName.empty() ? std::string(MyConstants::kFactory) : environmentName;
    Autoplay autoplay(engine, out);
    return autoplay.run(levels, environment);
}

}  // namespace bot
