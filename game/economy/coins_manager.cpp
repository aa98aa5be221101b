/*
 * Finds its text once at start, then rewrites it from the ledger in each update.
 */
#include "game/economy/coins_manager.h"

#include <string>

#include "engine/object/game_object.h"
#include "game/core/coin_ledger.h"

void CoinsManager::Start() { text_ = GetComponent<engine::ui::Text>(); }

void CoinsManager::Update() {
    if (text_) text_->text = std::to_string(CoinLedger::Balance());
}
