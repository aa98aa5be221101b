/*
 * Looks up its text component once in Start; until one is found, Update leaves the stored balance
 * unread.
 */
#include "game/core/update_text.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"

void UpdateText::Start() { text_ = GetComponent<engine::ui::Text>(); }

void UpdateText::Update() {
    if (!text_) return;
    text_->text = std::to_string(engine().prefs().GetInt(MyConstants::totalCoinsPref));
}
