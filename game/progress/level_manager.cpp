/*
 * Builds the level list, paints it from the stored progress and turns a tap into a scene start.
 * The first opening creates and binds the buttons, paints them and sets the scroll; later openings
 * just repaint. Play and the level buttons meet in startChosen, which picks the tutorial or
 * SelectedLevel, while the rewarded unlock runs from WatchAd through wait1 to the ad controller,
 * and GaveReward books the result. Progress is stored under the key held in currentLevelManagerStr
 * and counts from 1, whereas GameManager::currentLevelNumber counts from 0.
 */
#include "game/progress/level_manager.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/analytics/analytics_manager.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/menu/startobject.h"
#include "game/play/game_manager.h"
#include "game/core/reflected_call.h"
#include "game/progress/episode_info.h"
#include "game/progress/episode_selection.h"

namespace {

using game::core::prefs;

void setActive(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

// A button built from data carries its label as its first child; the looks follow it.
engine::GameObject* look(engine::GameObject& button, std::size_t index) {
    // With a leading "Text" label on a button, look 0 is child 1 and look 4 is child 5; without
    // one the index is used as it stands. Going through this function keeps both layouts working.
    engine::GameObject* first = button.child(0);
    const bool labelFirst = first && first->name() == "Text" && button.GetComponent<engine::ui::Button>();
    return button.child(labelFirst ? index + 1 : index);
}

void showLook(engine::GameObject& button, bool completed, bool current, bool locked, bool marker) {
    setActive(look(button, 0), completed);
    setActive(look(button, 1), current);
    setActive(look(button, 2), locked);
    setActive(look(button, 3), marker);
}

// Gives null when the completed look, its child 2 or the text component is absent, so callers test
// the result.
engine::ui::Text* numberText(engine::GameObject& button) {
    engine::GameObject* completed = look(button, 0);
    engine::GameObject* holder = completed ? completed->child(2) : nullptr;
    return holder ? holder->GetComponent<engine::ui::Text>() : nullptr;
}

// The current and locked looks may show the number too, in a child named "Number".
void writeNumberOnLooks(engine::GameObject& button, int number) {
    // Starts at 1 because the number on look 0 sits at a fixed child and is written through
    // numberText.
    for (std::size_t i = 1; i <= 2; ++i)
        if (engine::GameObject* each = look(button, i))
            if (engine::GameObject* holder = each->FindChild("Number"))
                if (auto* text = holder->GetComponent<engine::ui::Text>()) text->text = std::to_string(number);
}

void checkMenuTutorial() {
    if (Startobject* menu = Startobject::instance.get()) menu->CheckMenuTutorial();
}

}  // namespace

// Start stores the real button count; until a positive count is there, the design's 87 serves as
// the limit.
int LevelManager::TotalLevels() { return MyConstants::totalLevels > 0 ? MyConstants::totalLevels : kLevelsPerEnvironment; }

// Level numbers count from 0 here, so 3, 6 and 7 are the buttons labelled 4, 7 and 8.
bool LevelManager::IsAudioAdLevel(const std::string& environment, int levelNumber) {
    return environment == MyConstants::kFactory && (levelNumber == 3 || levelNumber == 6 || levelNumber == 7);
}

int LevelManager::progress() const { return prefs().GetInt(MyConstants::currentLevelManagerStr); }

// EnsureButtons must come before UnlockLevels and ScrollToProgress, as both work on the buttons it
// creates. The scroll is set on the first opening alone, while the looks are repainted on each one
// because progress may have changed in between.
void LevelManager::OnEnable() {
    if (!opened_) {
        opened_ = true;
        EnsureButtons();
        UnlockLevels();
        ScrollToProgress();
        engine().clock().setTimeScale(1.0f);
    }
    UnlockLevels();
}

void LevelManager::Start() {
    if (content) MyConstants::totalLevels = static_cast<int>(content->childCount());
    if (prefs().GetInt(kAppOpenCheckKey) == 0) prefs().SetInt(kAppOpenCheckKey, 1);
}

// Copies the last button until levelCount is reached and leaves surplus buttons in place. An empty
// list returns early, since there is nothing to copy and child 0 is read below.
void LevelManager::EnsureButtons() {
    if (!content || content->childCount() == 0) return;
    const int wanted = std::max(levelCount, 1);
    while (static_cast<int>(content->childCount()) < wanted) {
        engine::GameObject* last = content->child(content->childCount() - 1);
        engine::Instantiate(*last, content.get());
    }
    const int perRow = std::max(columns, 1);
    const auto* first = content->child(0)->GetComponent<engine::ui::RectTransform>();
    // The first button's position is the grid's origin. With 5 columns and cells of 180, child 7
    // falls in row 1, column 2, and so lands 360 to the right and 180 below it.
    const glm::vec2 origin = first ? first->anchoredPosition() : glm::vec2(0.0f);
    for (std::size_t i = 0; i < content->childCount(); ++i) {
        engine::GameObject& button = *content->child(i);
        const int number = static_cast<int>(i) + 1;
        const int row = static_cast<int>(i) / perRow, column = static_cast<int>(i) % perRow;
        if (auto* rect = button.GetComponent<engine::ui::RectTransform>())
            rect->setAnchoredPosition(origin + glm::vec2(column * cellSize.x, -row * cellSize.y));
        if (engine::GameObject* marker = look(button, 3))
            if (auto* unlock = marker->GetComponent<engine::ui::Button>()) {
                // Cleared first so that a binding already on the button does not fire beside the
                // new one.
                unlock->onClick.ClearBindings();
                unlock->BindMethod(this, "WatchAd", std::string(kUnlockNextLevelReward));
            }
        button.setName("Level" + std::to_string(number));
        if (engine::ui::Text* text = numberText(button)) text->text = std::to_string(number);
        writeNumberOnLooks(button, number);
        if (auto* b = button.GetComponent<engine::ui::Button>()) {
            b->onClick.ClearBindings();
            b->BindMethod(this, "StartLevel", number);
        }
    }
}

// Repaints each button from the stored progress. With progress 3, children 0 and 1 look completed,
// child 2 is the current level, child 3 is locked with the unlock marker, and the rest are plainly
// locked. Once progress reaches the number of buttons, no marker is left.
void LevelManager::UnlockLevels() {
    if (!content) return;
    const int buttons = static_cast<int>(content->childCount());
    for (int i = 0; i < buttons; ++i) {
        engine::GameObject& button = *content->child(static_cast<std::size_t>(i));
        // The key is read on every pass, as a reward may raise it meanwhile.
        const int v = progress();
        const bool unlocked = i < v;
        if (unlocked) showLook(button, i != v - 1, i == v - 1, false, false);
        else showLook(button, false, false, true, i == v);
        // This flag is what keeps a locked level from being started by a tap, because
        // SelectedLevel tests the range and not the lock.
        if (auto* b = button.GetComponent<engine::ui::Button>()) b->interactable = unlocked;
    }
}

// Uses the fixed ends of the bar for progress up to 9 and from 36 to 45, and otherwise lines the
// content up with a button's scroll anchor.
void LevelManager::ScrollToProgress() {
    const int v = progress();
    engine().clock().setTimeScale(1.0f);
    if (!scrollBar) return;
    if (v <= 9) {
        scrollBar->setValue(1.0f);
        return;
    }
    if (v >= 36 && v <= 45) {
        scrollBar->setValue(0.0f);
        return;
    }
    // Progress is at least 10 here, so v - 5 cannot be negative. Progress 20 picks child 15, the
    // button named "Level16", which keeps a few earlier levels in view.
    if (!content || !contentPanel || v - 5 >= static_cast<int>(content->childCount())) return;
    engine::GameObject* anchor = look(*content->child(static_cast<std::size_t>(v - 5)), 4);
    if (!anchor) return;
    // Layout has to be current before positions are measured, above all just after EnsureButtons
    // has added buttons.
    engine::ui::Canvas::ForceUpdateCanvases();
    const engine::Transform& bar = scrollBar->transform();
    // Both points are taken into the scroll bar's space so that their heights can be subtracted;
    // the difference becomes the content's vertical offset.
    const glm::vec3 p = bar.InverseTransformPoint(contentPanel->transform().position());
    const glm::vec3 q = bar.InverseTransformPoint(anchor->transform().position());
    contentPanel->setAnchoredPosition({0.0f, p.y - q.y});
}

// Stored progress may still be 0, which SelectedLevel would refuse, so the lowest level asked for
// is 1.
void LevelManager::StartGame() { startChosen(std::max(progress(), 1)); }

void LevelManager::StartLevel(int n) { startChosen(n); }

// The tutorial replaces the chosen level only while the stored value equals kNo; any other value
// starts level n.
void LevelManager::startChosen(int n) {
    if (prefs().GetString(MyConstants::kTutorialDoneKey) == MyConstants::kNo) {
        PlayTutorial();
    } else {
        SelectedLevel(n);
        // Must follow SelectedLevel, which sets currentLevelNumber to n - 1: button 4 gives 3, an
        // audio ad level in the Factory.
        if (IsAudioAdLevel(MyConstants::environmentActive, GameManager::currentLevelNumber))
            Invoke("wait", kAudioAdDelay, [this] { wait(); });
    }
    SoundManager::Instance()->PlaySound(sounds::kLevelSound);
}

void LevelManager::wait() { game::core::callOnFirst("AudioMobManager", "RequestAndPlayAudioMobAd"); }

// Forces the Factory whatever environment was chosen. The progress key and the environment name
// change together, so that later reads of either refer to the same place.
void LevelManager::PlayTutorial() {
    MyConstants::currentLevelManagerStr = MyConstants::ProgressKeyOf(MyConstants::kFactory);
    MyConstants::environmentActive = MyConstants::kFactory;
    AnalyticsManager::Instance()->FTF_Event_FirebaseAnalytics(AnalyticsManager::Tutorial_Started);
    prefs().SetInt(MyConstants::menuTutorialPref, 1);
    UI_Manager::Hide(panels::kMainMenu);
    UI_Manager::Hide(panels::kLevelSelection);
    UI_Manager::Show(panels::kHudBar);
    UI_Manager::Show(panels::kLoading);
    checkMenuTutorial();
    UI_Manager::SwitchScene(scenes::kGameplayIndex);
}

// Takes n counted from 1 and stores it counted from 0. A number outside the list is logged and
// leaves the panels, the preferences and the scene untouched.
void LevelManager::SelectedLevel(int n) {
    const int last = TotalLevels();
    if (n < 1 || n > last) {
        engine::Log::warning("level list: no level " + std::to_string(n) + " (1 to " + std::to_string(last) + ")");
        return;
    }
    if (loading) loading->SetActive(true);
    prefs().SetInt(MyConstants::menuTutorialPref, 1);
    GameManager::currentLevelNumber = n - 1;
    engine().clock().setTimeScale(1.0f);
    UI_Manager::Show(panels::kHudBar);
    UI_Manager::Hide(panels::kMainMenu);
    UI_Manager::Hide(panels::kLevelSelection);
    UI_Manager::Show(panels::kLoading);
    checkMenuTutorial();
    UI_Manager::SwitchScene(scenes::kGameplayIndex);
}

// The argument is not used: this button has one reward, which is recorded for the moment the video
// pays out. Cancelling first means that a quick second tap restarts the short delay instead of
// asking for two videos.
void LevelManager::WatchAd(const std::string&) {
    MyConstants::whichReward = kUnlockNextLevelReward;
    CancelInvoke("wait1");
    Invoke("wait1", kAdDelay, [this] { wait1(); });
}

// The ad state is set before the video is requested. The menu's back button comes on even without
// an ad controller, so the player is not held on the list.
void LevelManager::wait1() {
    AdConstants::currentState = AdConstants::OnRewarded;
    if (AdController* ads = AdController::instance.get()) ads->ShowAd(AdController::REWARDED);
    else engine::Log::warning("no ad controller: the unlock-next-level video cannot show");
    if (Startobject* menu = Startobject::instance.get()) setActive(menu->levelSelectionBackButton.get(), true);
}

// The progress write comes first because the repaint at the end reads it back. Marking the
// tutorial done lets the next tap start a level instead of the tutorial.
void LevelManager::GaveReward() {
    const std::string& key = MyConstants::currentLevelManagerStr;
    // The marker exists only while a locked level is left; a late reward never overshoots.
    if (prefs().GetInt(key) < TotalLevels()) MyConstants::SetTotalScore(key, 1);
    prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kYes);
    if (Startobject* menu = Startobject::instance.get()) setActive(menu->levelSelectionBackButton.get(), true);
    if (EpisodeSelection* episodes = EpisodeSelection::OnPanel()) episodes->AfterLevelUnlocked();
    UnlockLevels();
}

// "StartLevel" and "WatchAd" are also the strings EnsureButtons passes to BindMethod, so a rename
// has to change both places.
void LevelManager::reflect(engine::Reflector<LevelManager>& r) {
    r.field("loading", &LevelManager::loading)
        .field("content", &LevelManager::content)
        .field("scrollBar", &LevelManager::scrollBar)
        .field("contentPanel", &LevelManager::contentPanel)
        .field("levelCount", &LevelManager::levelCount)
        .field("columns", &LevelManager::columns)
        .field("cellSize", &LevelManager::cellSize)
        .method("UnlockLevels", &LevelManager::UnlockLevels)
        .method("StartGame", &LevelManager::StartGame)
        .method("StartLevel", &LevelManager::StartLevel)
        .method("PlayTutorial", &LevelManager::PlayTutorial)
        .method("SelectedLevel", &LevelManager::SelectedLevel)
        .method("WatchAd", &LevelManager::WatchAd)
        .method("GaveReward", &LevelManager::GaveReward)
        .method("ScrollToProgress", &LevelManager::ScrollToProgress);
}
