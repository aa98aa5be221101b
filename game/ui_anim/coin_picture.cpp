/*
 * Describes a coin by texture kind, colours and a "$" label, and puts it on a square image of the
 * given size.
 */
#include "game/ui_anim/coin_picture.h"

#include "engine/ui/ui_builder.h"

namespace coin_picture {

engine::Sprite CoinSprite(float diameter) {
    engine::Sprite sprite;
    sprite.name = "coin";
    sprite.texture.kind = engine::TextureKind::Label;
    sprite.texture.primary = {1.0f, 0.80f, 0.16f, 1.0f};
    sprite.texture.secondary = {0.80f, 0.52f, 0.05f, 1.0f};
    sprite.texture.accent = {0.62f, 0.38f, 0.02f, 1.0f};
    sprite.texture.label = "$";
    // Half the side rounds the square to a circle: 40 gives 20.
    sprite.cornerRadius = diameter * 0.5f;
    return sprite;
}

engine::ui::Image& CreateCoinImage(engine::GameObject& parent, const std::string& name, float diameter) {
    engine::ui::Image& image = engine::ui::CreateImage(parent, name, glm::vec4(1.0f),
                                                       engine::ui::Placement::Centre(glm::vec2(0.0f), glm::vec2(diameter)),
                                                       diameter * 0.5f);
    image.sprite = CoinSprite(diameter);
    // The coin is only for show and takes no pointer hits.
    image.raycastTarget = false;
    return image;
}

}  // namespace coin_picture
