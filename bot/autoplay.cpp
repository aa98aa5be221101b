#include "bot/autoplay.h"

#include <algorithm>
#include <functional>
#include <ostream>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "bot/bonus_level_play.h"
#include "bot/hand.h"
#include "bot/level_bot.h"
#include "bot/start_up.h"
#include "bot/match_bot.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_module.h"
#include "engine/scene/scene_manager.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"
#include "game/play/game_manager.h"
#include "game/progress/episode_info.h"
#include "game/progress/episode_selection.h"

namespace bot {

namespace {

// The game's buttons the bot presses, by panel and path inside it.
struct ButtonAt {
    const char* panel;
    const char* path;
};
constexpr ButtonAt kPlay{panels::kMainMenu, "PlayButton"};
constexpr ButtonAt kSettings{panels::kMainMenu, "SettingButton"};
constexpr ButtonAt kAllEpisodes{panels::kMainMenu, "SettingsPanel/Card/UnlockEpisodesButton"};
constexpr ButtonAt kSettingsClose{panels::kMainMenu, "SettingsPanel/Card/CloseButton"};
constexpr ButtonAt kEpisodeForward{panels::kEpisodeSelection, "Card/Forward"};
constexpr ButtonAt kEpisodeBack{panels::kEpisodeSelection, "Card/BackButton"};
constexpr ButtonAt kEpisodePlay{panels::kEpisodeSelection, "Card/PlayButton"};
constexpr ButtonAt kClaim{panels::kLevelComplete, "Card/ClaimContainer/ClaimButton"};
constexpr ButtonAt kNext{panels::kLevelComplete, "Card/NextButton"};
constexpr ButtonAt kRetry{panels::kLevelFail, "Card/RetryButton"};
constexpr ButtonAt kDailyHome{panels::kLevelCompleteDaily, "Card/HomeButton"};
constexpr ButtonAt kTutorialOk{panels::kLevelCompleteTutorial, "Card/OkButton"};

constexpr const char* kFirstRunFader = "PersistentUI/main_menu/FirstRunFader";
// Menu buttons of the modes that have no episode card.
struct ModeButton {
    const char* environment;
    const char* path;
};
constexpr ModeButton kModeButtons[] = {
    {MyConstants::kTimerMode, "ModeButtons/TimerModeButton"},
    {MyConstants::kFantasyMode, "ModeButtons/FantasyModeButton"},
    {MyConstants::kDailyReward, "DailyLevelButton"},
};
// The bonus offer follows the claim's booking by a moment.
constexpr double kAfterClaimSeconds = 0.5;
// The carousel has a card per episode; more steps than that means the episode is not in it.
constexpr int kMaxCarouselSteps = 8;

// How long a click may take to show its effect (a scene load included).
constexpr double kSceneSwitchSeconds = 10.0;
// A won level shows its end screen after its celebration.
constexpr double kEndScreenSeconds = 6.0;

bool levelSceneUp(engine::Engine& engine) {
    GameManager* gm = GameManager::ins.get();
    return engine.scenes().activeSceneIndex() == scenes::kGameplayIndex && gm && gm->temptable;
}

bool menuUp(engine::Engine& engine) { return engine.scenes().activeSceneIndex() == scenes::kMainIndex; }

bool interactable(const ButtonAt& button) {
    engine::GameObject* panel = UI_Manager::Find(button.panel);
    engine::GameObject* object = panel ? panel->FindChild(button.path) : nullptr;
    const auto* b = object ? object->GetComponent<engine::ui::Button>() : nullptr;
    return b && b->interactable;
}

// On screen, in reach and not covered: a click would land on it.
bool clickable(engine::Engine& engine, const ButtonAt& button) {
    engine::GameObject* panel = UI_Manager::Find(button.panel);
    engine::GameObject* object = panel ? panel->FindChild(button.path) : nullptr;
    const auto* ui = engine.module<engine::ui::UiModule>();
    return object && ui && ui->ClickProblem(engine.world().PathOf(object)).empty();
}

// Where it was a frame ago: not sliding.
bool settled(engine::Engine& engine, const ButtonAt& button, glm::vec2& last) {
    engine::GameObject* panel = UI_Manager::Find(button.panel);
    engine::GameObject* object = panel ? panel->FindChild(button.path) : nullptr;
    const auto* ui = engine.module<engine::ui::UiModule>();
    if (!object || !ui) return false;
    const glm::vec2 now = ui->PlacementOf(*object).rect.center();
    const bool still = glm::length(now - last) < 0.5f;
    last = now;
    return still;
}

bool shownIn(const ButtonAt& button) {
    engine::GameObject* panel = UI_Manager::Find(button.panel);
    engine::GameObject* object = panel ? panel->FindChild(button.path) : nullptr;
    return object && object->activeInHierarchy();
}

// The episode card on display, as the carousel names it.
std::string episodeOnDisplay() {
    const EpisodeSelection* carousel = EpisodeSelection::OnPanel();
    const EpisodeInfo* card = carousel ? carousel->card(carousel->counter) : nullptr;
    return card ? card->environmentName : std::string();
}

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
    Autoplay(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out), hand_(engine), bot_(engine, hand_) {}

    int run(int levels, const std::string& environment);

private:
    bool startFromMenu(const std::string& environment);
    bool answerStartUpQuestions();
    bool clearTheScreen();
    bool unlockEveryEpisode();
    bool moveOn(const LevelOutcome& outcome, const engine::Ref<engine::GameObject>& finished);
    bool bookLastWin(const LevelOutcome& outcome);
    // Clicks the button and waits for what it should bring; either failing is an error.
    bool press(const ButtonAt& button, const char* expected, const std::function<bool()>& arrived);
    // False, after the error, when there is one.
    bool succeeded(const std::string& problem);
    void error(const std::string& text);

    engine::Engine& engine_;
    std::ostream& out_;
    Hand hand_;
    LevelBot bot_;
    int failedClicks_ = 0;
    bool unlockedEpisodes_ = false;
    // Nothing more to play today (the daily level): the run ends without a fault.
    bool finished_ = false;
};

void Autoplay::error(const std::string& text) {
    ++failedClicks_;
    out_ << "autoplay: error: " << text << " (open panels: " << openPanels() << ")\n" << std::flush;
}

bool Autoplay::succeeded(const std::string& problem) {
    if (problem.empty()) return true;
    error(problem);
    return false;
}

bool Autoplay::clearTheScreen() { return succeeded(hand_.clearTheScreen()); }

bool Autoplay::press(const ButtonAt& button, const char* expected, const std::function<bool()>& arrived) {
    if (!clearTheScreen()) return false;
    const std::string name = std::string(button.panel) + "/" + button.path;
    engine::GameObject* panel = UI_Manager::Find(button.panel);
    engine::GameObject* object = panel ? panel->FindChild(button.path) : nullptr;
    if (!object) {
        error("no button " + name);
        return false;
    }
    // A card still showing itself keeps its buttons off until its show is over.
    const std::string path = engine_.world().PathOf(object);
    hand_.waitUntil([&] { return clickable(engine_, button); }, kSceneSwitchSeconds);
    return succeeded(hand_.clickAndWaitFor(path, expected, arrived, kSceneSwitchSeconds, name));
}

// Through the start-up questions to the menu, then into the environment's current level the way a
// player goes there: its episode card and the level list, or its mode button.
bool Autoplay::startFromMenu(const std::string& environment) {
    if (!answerStartUpQuestions()) return false;
    hand_.waitUntil([&] { return menuUp(engine_); }, kSceneSwitchSeconds);
    if (!menuUp(engine_)) return false;
    hand_.wait(0.5);
    // A new player only goes forward: the first level, the tutorial, whatever was asked for.
    const bool firstRun = hand_.shown(kFirstRunFader);
    for (const ModeButton& mode : kModeButtons) {
        if (firstRun || environment != mode.environment) continue;
        if (UI_Manager::IsOpen(panels::kEpisodeSelection) && !press(kEpisodeBack, "the menu", [] { return UI_Manager::IsOpen(panels::kMainMenu); }))
            return false;
        // The daily level is played once a day; its button says so until the next one.
        if (environment == MyConstants::kDailyReward && !interactable({panels::kMainMenu, mode.path})) {
            out_ << "autoplay: the daily level is done for today\n";
            finished_ = true;
            return false;
        }
        return press({panels::kMainMenu, mode.path}, "a level", [&] { return levelSceneUp(engine_); });
    }
    if (!UI_Manager::IsOpen(panels::kEpisodeSelection) &&
        !press(kPlay, "the episodes", [] { return UI_Manager::IsOpen(panels::kEpisodeSelection); }))
        return false;
    for (int i = 0; !firstRun && i < kMaxCarouselSteps && episodeOnDisplay() != environment; ++i) {
        const std::string before = episodeOnDisplay();
        if (!press(kEpisodeForward, "the next episode", [&] { return episodeOnDisplay() != before; })) return false;
    }
    if (!firstRun && episodeOnDisplay() != environment) {
        error("the episodes have no card for " + environment);
        return false;
    }
    // A locked episode shows no PLAY: the settings card opens every episode, as a player may do.
    hand_.wait(0.2);
    if (!shownIn(kEpisodePlay)) return unlockEveryEpisode() && startFromMenu(environment);
    if (!press(kEpisodePlay, "the level list", [] { return UI_Manager::IsOpen(panels::kLevelSelection); })) return false;
    const int level = std::max(engine_.prefs().GetInt(MyConstants::currentLevelManagerStr, 1), 1);
    const std::string button = "Card/List/Content/Level" + std::to_string(level);
    return press({panels::kLevelSelection, button.c_str()}, "a level", [&] { return levelSceneUp(engine_); });
}

bool Autoplay::answerStartUpQuestions() {
    return succeeded(AnswerStartUpQuestions(engine_, hand_, kSceneSwitchSeconds));
}

bool Autoplay::unlockEveryEpisode() {
    if (unlockedEpisodes_) {
        error("the episode stays locked after every episode was opened");
        return false;
    }
    unlockedEpisodes_ = true;
    if (UI_Manager::IsOpen(panels::kEpisodeSelection) &&
        !press(kEpisodeBack, "the menu", [] { return UI_Manager::IsOpen(panels::kMainMenu); }))
        return false;
    return press(kSettings, "the settings", [] { return shownIn(kAllEpisodes); }) &&
           press(kAllEpisodes, "every episode", [] { return true; }) &&
           press(kSettingsClose, "the menu", [] { return !shownIn(kAllEpisodes); });
}

// After the level: on to the next one, or again, or back to the menu where the game goes there.
// The run's last level: a win is booked when its screen opens and its coins with the claim, so
// the bot stays for both before it stops (the next run goes on from there).
bool Autoplay::bookLastWin(const LevelOutcome& outcome) {
    if (!outcome.won) return true;
    hand_.waitUntil([] {
        return UI_Manager::IsOpen(panels::kLevelComplete) || UI_Manager::IsOpen(panels::kLevelCompleteDaily) ||
               UI_Manager::IsOpen(panels::kLevelCompleteTutorial);
    }, kEndScreenSeconds);
    if (!UI_Manager::IsOpen(panels::kLevelComplete)) return true;
    hand_.waitUntil([] { return shownIn(kClaim); }, kEndScreenSeconds);
    return press(kClaim, "the way on", [] { return shownIn(kNext); });
}

bool Autoplay::moveOn(const LevelOutcome& outcome, const engine::Ref<engine::GameObject>& finished) {
    const auto newLevel = [&] {
        GameManager* gm = GameManager::ins.get();
        // By reference: the next level may be built where the finished one was.
        return gm && gm->temptable && !gm->temptable->pendingDestroy() && gm->temptable.get() != finished.get();
    };
    const auto toMenu = [&] { return menuUp(engine_); };
    if (!outcome.won) return press(kRetry, "the level again", newLevel);
    hand_.waitUntil([&] {
        return UI_Manager::IsOpen(panels::kLevelComplete) || UI_Manager::IsOpen(panels::kLevelCompleteDaily) ||
               UI_Manager::IsOpen(panels::kLevelCompleteTutorial) || newLevel();
    }, kEndScreenSeconds);
    if (newLevel()) return true;  // the next tutorial level came up by itself
    // OK leads to the episodes, where the next start goes on.
    if (UI_Manager::IsOpen(panels::kLevelCompleteTutorial)) return press(kTutorialOk, "the menu", toMenu);
    if (UI_Manager::IsOpen(panels::kLevelCompleteDaily)) return press(kDailyHome, "the menu", toMenu);
    hand_.waitUntil([] { return shownIn(kClaim); }, kEndScreenSeconds);
    if (!press(kClaim, "the way on", [] { return shownIn(kNext); })) return false;
    hand_.wait(kAfterClaimSeconds);

    // Every sixth claim offers the bonus level first: the bot takes it, as a player after coins would.
    if (UI_Manager::IsOpen(panels::kBonusLevel)) {
        if (!clearTheScreen()) return false;
        const BonusLevelResult bonus = PlayBonusLevel(engine_, hand_);
        if (!succeeded(bonus.error)) return false;
        out_ << describe(bonus) << '\n' << std::flush;
        // The level-complete card slides back in after the bonus level: a press on a moving
        // button is no click.
        glm::vec2 last{-1e9f};
        hand_.waitUntil([&] { return clickable(engine_, kNext) && settled(engine_, kNext, last); }, kSceneSwitchSeconds);
    }
    return press(kNext, "the next level", newLevel);
}

int Autoplay::run(int levels, const std::string& environment) {
    if (engine_.scenes().activeSceneIndex() < 0) engine_.scenes().LoadSceneNow(scenes::kSplashIndex);
    int won = 0, lost = 0, played = 0;
    bool going = true;
    while (going && played < levels) {
        if (!levelSceneUp(engine_) && !startFromMenu(environment)) {
            if (!finished_) out_ << "autoplay: the level would not start\n";
            break;
        }
        const engine::Ref<engine::GameObject> level = GameManager::ins ? GameManager::ins->temptable : nullptr;
        const LevelOutcome outcome = bot_.playLevel();
        if (!outcome.error.empty()) error(outcome.error);
        ++played;
        outcome.won ? ++won : ++lost;
        out_ << describe(outcome) << '\n' << std::flush;
        going = outcome.decided && (played == levels ? bookLastWin(outcome) : moveOn(outcome, level));
    }
    out_ << "autoplay: " << won << " won, " << lost << " lost of " << levels << '\n';
    if (failedClicks_ > 0) out_ << "autoplay: " << failedClicks_ << " failed clicks\n";
    return (played == levels || finished_) && failedClicks_ == 0 ? 0 : 1;
}

}  // namespace

int RunAutoplay(engine::Engine& engine, int levels, const std::string& environmentName, std::ostream& out) {
    if (environmentName == kMatchEnvironment) return RunMatchAutoplay(engine, levels, out);
    const std::string environment = environmentName.empty() ? std::string(MyConstants::kFactory) : environmentName;
    Autoplay autoplay(engine, out);
    return autoplay.run(levels, environment);
}

}  // namespace bot
