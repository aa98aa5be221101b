/*
 * Drives the episode carousel around one position, counter. Opening the panel first applies the
 * unlock chain to the prefs, then lets the card on display set the play button and the active
 * environment, and repeats that check a second later. The arrows hide the old card, move counter
 * and run the same check on the new card. After a mode announcement the carousel instead steps
 * forward by itself and holds the controls back while the unlock animation plays. Cards read
 * counter back from here, so it has to be right before they are checked.
 */
#include "game/progress/episode_selection.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/analytics/analytics_manager.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/launcher/gameplay_manager.h"
#include "game/menu/bottom_bar.h"
#include "game/progress/episode_info.h"
#include "game/progress/level_manager.h"

namespace {

using game::core::prefs;

// One link of the chain: enough progress in environment opens the episode with this number and,
// unless modePopup is -1, marks that popup too.
struct ChainStep {
    const char* environment;
    int modePopup;  // -1: none
    int episode;
};
// Episode 0 has no link, since nothing precedes it; OnEnable writes its key. The last link opens
// an episode without a popup.
constexpr ChainStep kChain[] = {
    {MyConstants::kFactory, 0, 1}, {MyConstants::kShipyard, 1, 2},  {MyConstants::kTrain, 2, 3},
    {MyConstants::kBeach, 3, 4},   {MyConstants::kRandomMode, 4, 5}, {MyConstants::kDangerMode, -1, 6},
};

void setButtonShown(const engine::Ref<engine::ui::Button>& button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}

}  // namespace

EpisodeSelection* EpisodeSelection::OnPanel() {
    engine::GameObject* panel = UI_Manager::Find(panels::kEpisodeSelection);
    return panel ? panel->GetComponent<EpisodeSelection>() : nullptr;
}

void EpisodeSelection::CheckEpisodeUnlocking() {
    for (const ChainStep& step : kChain) {
        // Each link is judged by itself: a short one is skipped and does not end the loop, so a
        // later environment can open its successor while an earlier one has not. Progress 4 opens
        // nothing, 5 does.
        if (prefs().GetInt(MyConstants::ProgressKeyOf(step.environment)) < kOpensNextAt) continue;
        if (step.modePopup >= 0) prefs().SetInt(MyConstants::modePopup + std::to_string(step.modePopup), 1);
        prefs().SetInt(MyConstants::episodePref + std::to_string(step.episode), 1);
    }
}

// Null covers an index out of range, an empty slot and an object without an EpisodeInfo, so
// callers need just one check.
EpisodeInfo* EpisodeSelection::card(int index) const {
    if (index < 0 || index >= static_cast<int>(Episode.size())) return nullptr;
    engine::GameObject* object = Episode[static_cast<std::size_t>(index)].get();
    return object ? object->GetComponent<EpisodeInfo>() : nullptr;
}

void EpisodeSelection::OnEnable() {
    // Three stars for each completed level; the long long factor keeps the product from
    // overflowing an int.
    if (totalStars) totalStars->text = std::to_string(3LL * prefs().GetInt(MyConstants::levelCompleteCounterPref));
    CheckEpisodeUnlocking();
    setButtonShown(Forward, counter != kLastCounter);
    // The card on display decides at once what PLAY opens: an environment left over from an
    // earlier run (the daily level) must not reach the level list in the meantime.
    wait();
    // The delayed call reads counter when it fires, so if an arrow was pressed in the meantime it
    // checks the card shown by then.
    Invoke("wait", kWaitDelay, [this] { wait(); });
    prefs().SetInt(MyConstants::episodePref + "0", 1);
    if (MyConstants::isComingFromModePopup) {
        // PlayModeUnlockingAnimation calls next, so counter is set to the card before the one to
        // reveal: 1 here ends on card 2. Clearing the flag afterwards keeps the animation from
        // replaying at the next opening.
        counter = unlockedEpisodeNumber;
        PlayModeUnlockingAnimation();
        MyConstants::isComingFromModePopup = false;
    }
}

void EpisodeSelection::wait() {
    // Only the card on display gets the full check. If each card ran CheckLocking, the last one
    // would decide the play button and the last open one the active environment.
    if (EpisodeInfo* shown = card(counter)) shown->CheckLocking();
    for (int i = 0; i < static_cast<int>(Episode.size()); ++i)
        if (EpisodeInfo* each = card(i)) each->CheckUIOnReward();
}

void EpisodeSelection::SelectMode(const std::string& environment) {
    // Both shared values are written before UnlockLevels, so the level list is refreshed for the
    // chosen mode.
    MyConstants::environmentActive = environment;
    MyConstants::currentLevelManagerStr = MyConstants::ProgressKeyOf(environment);
    episodeName = environment;
    if (engine::GameObject* list = UI_Manager::Find(panels::kLevelSelection))
        if (auto* levels = list->GetComponent<LevelManager>()) levels->UnlockLevels();
    AnalyticsManager::Instance()->FTF_Event_FirebaseAnalytics(AnalyticsManager::Level_Selection);
}

void EpisodeSelection::showCard(int index, bool on) {
    if (index >= 0 && index < static_cast<int>(Episode.size()))
        if (engine::GameObject* object = Episode[static_cast<std::size_t>(index)].get()) object->SetActive(on);
}

void EpisodeSelection::next() {
    // At the last card nothing happens, not even the sound, and an empty list stops here too.
    if (counter + 1 >= static_cast<int>(Episode.size())) return;
    // The old card is hidden while counter still points at it. CheckLocking must come after the
    // step, because an open card copies counter into unlockedEpisodeNumber.
    showCard(counter, false);
    ++counter;
    showCard(counter, true);
    setButtonShown(Backward, true);
    // With six cards, the step from 4 to 5 hides the arrow.
    if (counter == static_cast<int>(Episode.size()) - 1) setButtonShown(Forward, false);
    if (EpisodeInfo* shown = card(counter)) {
        shown->CheckLocking();
        shown->StarsCountFunction();
        AnalyticsManager::Instance()->ButtonState("Next_" + shown->environmentName);
    }
    SoundManager::Instance()->PlaySound(sounds::kButtonSound);
}

// Mirror of next, with the stop at card 0; it reports no analytics event.
void EpisodeSelection::back() {
    if (counter <= 0) return;
    showCard(counter, false);
    --counter;
    showCard(counter, true);
    setButtonShown(Forward, true);
    if (counter == 0) setButtonShown(Backward, false);
    if (EpisodeInfo* shown = card(counter)) {
        shown->CheckLocking();
        shown->StarsCountFunction();
    }
    SoundManager::Instance()->PlaySound(sounds::kButtonSound);
}

// Leaves the arrows visible but unresponsive, unlike setButtonShown, which switches their objects
// off.
void EpisodeSelection::setArrowsInteractable(bool on) {
    if (Forward) Forward->interactable = on;
    if (Backward) Backward->interactable = on;
}

void EpisodeSelection::PlayModeUnlockingAnimation() {
    if (bottomBar* bar = bottomBar::OnPanel()) bar->ButtonSetter(false);
    next();
    // Has to follow next, whose CheckLocking switches the play button on when the new card is
    // open.
    if (engine::GameObject* play = GameplayManager::Instance()->playButton.get()) play->SetActive(false);
    setArrowsInteractable(false);
    if (lockImageWithAnimation) lockImageWithAnimation->SetActive(true);
    // wait1 gives back the play button, bottom bar and arrows after five seconds, so whatever is
    // blocked here must be released there.
    Invoke("wait1", kUnlockAnimationSeconds, [this] { wait1(); });
}

void EpisodeSelection::wait1() {
    if (lockImageWithAnimation) lockImageWithAnimation->SetActive(false);
    if (engine::GameObject* play = GameplayManager::Instance()->playButton.get()) play->SetActive(true);
    if (bottomBar* bar = bottomBar::OnPanel()) bar->ButtonSetter(true);
    setArrowsInteractable(true);
}

void EpisodeSelection::AfterLevelUnlocked() {
    // The chain runs first, so an episode opened by this very unlock is already in the prefs when
    // the cards read them below.
    CheckEpisodeUnlocking();
    if (EpisodeInfo* unlocked = card(unlockedEpisodeNumber)) {
        const int following = (unlocked->episodeIndex + 1) % 5;
        if (EpisodeInfo* after = card(following)) after->CheckUIOnReward();
    }
    // The card on display has just its star figure and bar refreshed here, without the full check.
    if (EpisodeInfo* shown = card(counter)) shown->StarsCountFunction();
}

void EpisodeSelection::reflect(engine::Reflector<EpisodeSelection>& r) {
    r.field("totalStars", &EpisodeSelection::totalStars)
        .field("Episode", &EpisodeSelection::Episode)
        .field("Forward", &EpisodeSelection::Forward)
        .field("Backward", &EpisodeSelection::Backward)
        .field("lockImageWithAnimation", &EpisodeSelection::lockImageWithAnimation)
        .field("counter", &EpisodeSelection::counter)
        .field("unlockedEpisodeNumber", &EpisodeSelection::unlockedEpisodeNumber)
        .field("episodeName", &EpisodeSelection::episodeName)
        .method("SelectMode", &EpisodeSelection::SelectMode)
        .method("next", &EpisodeSelection::next)
        .method("back", &EpisodeSelection::back)
        .method("PlayModeUnlockingAnimation", &EpisodeSelection::PlayModeUnlockingAnimation);
}
