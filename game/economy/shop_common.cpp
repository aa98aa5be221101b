/*
 * Turns a ball index into its picture, its stored ownership and its widgets for the ball screens.
 * Ownership lives in the preferences, one integer per ball, and the pictures come from the skin
 * table under the same index. The widget helpers do nothing for an empty reference, so a screen
 * can call them for parts it does not have. A rewarded video is requested through shared statics
 * that are set before the ad controller is called.
 */
#include "game/economy/shop_common.h"
#include "game/core/shortcuts.h"

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/core/my_constants.h"
#include "game/play/ball_skins.h"
#include "game/core/stored_values.h"

namespace shop {
namespace {

using game::core::prefs;
constexpr float kRoundPicture = 1000.0f;

}  // namespace

engine::Sprite BallPicture(int index) {
    const auto& look = game::play::BallSkins::Default().at(index);
    engine::Sprite picture;
    picture.name = std::string_view(look.name);
    picture.texture = look.texture;
    picture.cornerRadius = kRoundPicture;
    return picture;
}

// The index follows the prefix directly, so ball 17 is stored under the prefix plus "17". Owned
// and SetOwned must both build their key here.
std::string BallKey(int index) { return MyConstants::kBallPrefix + std::to_string(index); }
bool Owned(int index) { return prefs().GetInt(BallKey(index)) != 0; }
void SetOwned(int index) { prefs().SetInt(BallKey(index), 1); }

// Separate from SetOwned: marking a ball as owned does not move this counter.
void AddTotalUnlock() {
    game::AddToStoredCounter(prefs(), MyConstants::kTotalUnlockKey, 1);
}

void AskRewardedAd(const std::string& reward) {
    // Both statics are set before ShowAd, so they already describe this request when the
    // controller runs. Without a controller they stay set.
    MyConstants::whichReward = reward;
    AdConstants::currentState = AdConstants::OnRewarded;
    if (AdController* ads = AdController::instance.get()) ads->ShowAd(AdController::REWARDED);
    else engine::Log::warning("no ad controller: the video for '" + reward + "' cannot show");
}

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
void Show(const engine::Ref<engine::ui::Button>& button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}
void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}
void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool on) {
    if (button) button->interactable = on;
}

engine::GameObject* Child(const engine::GameObject* object, std::size_t i) {
    // The index is unsigned, so this one upper bound covers it.
    if (!object || i >= object->children().size()) return nullptr;
    return object->children()[i].get();
}
void ShowChild(const engine::GameObject* object, std::size_t i, bool on) {
    if (engine::GameObject* child = Child(object, i)) child->SetActive(on);
}

// With children {empty Text, highlight, picture} the order becomes {highlight, picture, Text}, so
// the highlight is child 0 again. A label with words, or a lone label, stays where it is.
void EmptyLabelLast(engine::GameObject* button) {
    engine::GameObject* label = Child(button, 0);
    if (!label || label->name() != "Text" || button->childCount() < 2) return;
    const auto* text = label->GetComponent<engine::ui::Text>();
    if (!text || !text->text.empty()) return;
    label->setSiblingIndex(static_cast<int>(button->childCount()) - 1);
}

}  // namespace shop
