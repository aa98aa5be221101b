#pragma once
// Small steps every ball screen shares: the ball's picture, the ownership keys, asking for a
// rewarded video, and showing or hiding an optional widget.
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace shop {

// Ledger feature names of the ball screens.
inline constexpr const char* kBuyBall = "ItemSelectionManager.BuyBall";
inline constexpr const char* kRandomBall = "ItemSelectionManager.RandomBall";
inline constexpr const char* kFreeCoins = "ItemSelectionManager.FreeCoins";
inline constexpr const char* kCarSelectionBuy = "CarSelection.Buy";
inline constexpr const char* kRouletteBuy = "UnlockTheBall.Buy";
inline constexpr const char* kCarouselBuy = "BallSelectionManager.Buy";

inline constexpr const char* kAllOwnedNotice = "Every ball of this range is already yours";

engine::Sprite BallPicture(int index);
std::string BallKey(int index);
bool Owned(int index);
void SetOwned(int index);
void AddTotalUnlock();

// whichReward = reward, the rewarded state, then the video (or a logged warning).
void AskRewardedAd(const std::string& reward);

void Show(const engine::Ref<engine::GameObject>& object, bool on);
void Show(const engine::Ref<engine::ui::Button>& button, bool on);
void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text);
void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool on);
// Child i of the object, or nullptr.
engine::GameObject* Child(const engine::GameObject* object, std::size_t i);
void ShowChild(const engine::GameObject* object, std::size_t i, bool on);
// A button made with no words still carries an empty label as its first child; it goes last,
// so the children a screen file lists keep their positions (0 the highlight, ...).
void EmptyLabelLast(engine::GameObject* button);

}  // namespace shop
