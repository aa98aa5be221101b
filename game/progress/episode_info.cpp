/*
 * Decides whether an episode card is open and shows it. CheckLocking is the full check for the
 * card on display: besides the looks it sets the HUD and, when open, makes the card's environment
 * the active one. CheckUIOnReward refreshes the looks without touching the HUD or the environment,
 * so it can run on cards that are not on display. The star figure is filled in separately, after a
 * short delay.
 */
#include "game/progress/episode_info.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/launcher/gameplay_manager.h"
#include "game/progress/episode_selection.h"
#include "game/progress/level_manager.h"

namespace {
using game::core::setActive;
}  // namespace

// A carousel above the card in the hierarchy wins over the one found on the panel. Either search
// may fail, so callers check for null.
EpisodeSelection* EpisodeInfo::selection() const {
    if (auto* parent = gameObject()->GetComponentInParent<EpisodeSelection>()) return parent;
    return EpisodeSelection::OnPanel();
}

bool EpisodeInfo::IsUnlocked() const {
    // The card's own flag opens it without reading the prefs; otherwise only a stored value of
    // exactly 1 counts as open.
    return unlockEpisode || engine().prefs().GetInt(MyConstants::episodePref + std::to_string(episodeIndex)) == 1;
}

void EpisodeInfo::OnEnable() { Invoke("StarsCountFunction", kStarsDelay, [this] { StarsCountFunction(); }); }

void EpisodeInfo::showLooks(bool unlocked) {
    setActive(unlockedImage, unlocked);
    setActive(lockedImage, !unlocked);
}

void EpisodeInfo::CheckLocking() {
    const bool unlocked = IsUnlocked();
    GameplayManager* hud = GameplayManager::Instance();
    // The play button and the hand are opposites: one of them shows for an open card, the other
    // for a locked one.
    setActive(hud->playButton, unlocked);
    setActive(hud->hand, !unlocked);
    engine::ui::Button* own = button ? button.get() : GetComponent<engine::ui::Button>();
    if (own) own->interactable = unlocked;
    showLooks(unlocked);
    if (unlocked) {
        if (EpisodeSelection* carousel = selection()) carousel->unlockedEpisodeNumber = carousel->counter;
        // The environment and its progress key are set before UnlockLevels, so the level list is
        // refreshed with this card's choice already in place. A locked card leaves the previous
        // choice standing.
        MyConstants::environmentActive = environmentName;
        MyConstants::currentLevelManagerStr = MyConstants::ProgressKeyOf(environmentName);
        if (engine::GameObject* list = UI_Manager::Find(panels::kLevelSelection))
            if (auto* levels = list->GetComponent<LevelManager>()) levels->UnlockLevels();
    }
    Invoke("StarsCountFunction", kStarsDelay, [this] { StarsCountFunction(); });
}

void EpisodeInfo::CheckUIOnReward() {
    const bool unlocked = IsUnlocked();
    // Records the carousel's current position, not this card's own index.
    if (unlocked)
        if (EpisodeSelection* carousel = selection()) carousel->unlockedEpisodeNumber = carousel->counter;
    showLooks(unlocked);
}

void EpisodeInfo::StarsCountFunction() {
    // This is the card's own episodePref field, not the MyConstants prefix of the same name used
    // in IsUnlocked. The stored value runs one ahead of the levels counted: 1 shows 0/261 and 4
    // shows 9/261, and the bar is filled from the same value less one.
    const int v = engine().prefs().GetInt(episodePref);
    if (starCountText) starCountText->text = std::to_string(3 * v - 3) + "/" + std::to_string(kStarsPerEnvironment);
    if (filled) filled->setFillAmount(static_cast<float>(v - 1) / static_cast<float>(LevelManager::kLevelsPerEnvironment));
}

void EpisodeInfo::reflect(engine::Reflector<EpisodeInfo>& r) {
    r.field("lockedImage", &EpisodeInfo::lockedImage)
        .field("unlockedImage", &EpisodeInfo::unlockedImage)
        .field("episodeIndex", &EpisodeInfo::episodeIndex)
        .field("starCountText", &EpisodeInfo::starCountText)
        .field("unlockEpisode", &EpisodeInfo::unlockEpisode)
        .field("episodePref", &EpisodeInfo::episodePref)
        .field("environmentName", &EpisodeInfo::environmentName)
        .field("filled", &EpisodeInfo::filled)
        .field("button", &EpisodeInfo::button)
        .method("CheckLocking", &EpisodeInfo::CheckLocking)
        .method("CheckUIOnReward", &EpisodeInfo::CheckUIOnReward)
        .method("StarsCountFunction", &EpisodeInfo::StarsCountFunction);
}
