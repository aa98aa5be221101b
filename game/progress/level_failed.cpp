/*
 * Decides whether the skip button or the empty stars show, from the coin balance, the stored
 * progress and the level being played.
 */
#include "game/progress/level_failed.h"

#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/coin_ledger.h"
#include "game/play/game_manager.h"

// Progress counts from 1 and levelNumber from 0, so progress 5 matches level number 4; replaying
// level number 2 then gets no offer.
bool levelFailed::SkipOffered(int coins, int progress, int levelNumber) {
    return coins >= kSkipPrice && progress == levelNumber + 1;
}

void levelFailed::SkipLevelButton() {
    const bool offered = SkipOffered(CoinLedger::Balance(), engine().prefs().GetInt(MyConstants::currentLevelManagerStr),
                                     GameManager::currentLevelNumber);
    if (skipLevelButton) skipLevelButton->SetActive(offered);
    if (unfilledStars) unfilledStars->SetActive(!offered);
}

void levelFailed::reflect(engine::Reflector<levelFailed>& r) {
    r.field("skipLevelButton", &levelFailed::skipLevelButton)
        .field("unfilledStars", &levelFailed::unfilledStars)
        .method("SkipLevelButton", &levelFailed::SkipLevelButton);
}
