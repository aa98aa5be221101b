#include "game/economy/item_selection_manager.h"

#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"

void ItemSelectionManager::ChangeTexture(int index) {
    engine::Prefs& prefs = engine().prefs();
    prefs.SetInt(MyConstants::kBallPrefix + std::to_string(index), 1);
    prefs.SetInt(MyConstants::kCurrentBallKey, index);
    engine::Log::info("ball " + std::to_string(index) + " owned and in use");
}

void ItemSelectionManager::reflect(engine::Reflector<ItemSelectionManager>& r) {
    r.method("ChangeTexture", &ItemSelectionManager::ChangeTexture);
}
