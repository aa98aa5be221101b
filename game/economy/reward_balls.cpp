/*
 * Keeps ball ownership in the preferences, one integer per ball, and supplies a picture for any
 * index. MarkOwned sets only the flag, while OwnAndUse leaves the whole change to the shop and has
 * no effect when there is no shop.
 */
#include "game/economy/reward_balls.h"
#include "game/core/shortcuts.h"

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/economy/item_selection_manager.h"
#include "game/play/ball_skins.h"

namespace reward_balls {
namespace {

using game::core::prefs;

}  // namespace

std::string KeyOf(int index) { return MyConstants::kBallPrefix + std::to_string(index); }

bool Owned(int index) { return prefs().GetInt(KeyOf(index)) == 1; }

void MarkOwned(int index) { prefs().SetInt(KeyOf(index), 1); }

void OwnAndUse(int index) {
    if (ItemSelectionManager* shop = ItemSelectionManager::Instance()) shop->ChangeTexture(index);
}

engine::Sprite PictureOf(int index) {
    engine::Sprite picture;
    const auto& skins = game::play::BallSkins::Default().skins();
    // The lower bound is tested before the cast, which would turn a negative index into a huge
    // one.
    if (index >= 0 && index < static_cast<int>(skins.size())) {
        const auto& skin = skins[static_cast<std::size_t>(index)];
        picture.name = std::string_view(skin.name);
        picture.texture = skin.texture;
    } else {
        // A striped ball of its own hue until the catalogue lists it.
        const float hue = static_cast<float>((index * 47) % 360) / 360.0f;
        picture.name = std::string_view("Ball " + std::to_string(index));
        picture.texture.kind = engine::TextureKind::Stripes;
        // Index 10 gives 470 % 360 = 110, a hue of about 0.31, so red is about 0.65 and blue about
        // 0.82.
        picture.texture.primary = {0.5f + 0.5f * hue, 0.35f, 1.0f - 0.6f * hue, 1.0f};
        picture.texture.secondary = {1.0f, 0.95f, 0.6f, 1.0f};
        picture.texture.repeat = 3;
    }
    return picture;
}

}  // namespace reward_balls
