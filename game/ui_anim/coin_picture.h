#pragma once
// The coin's look, drawn from a description: a round gold disc with a darker rim and "$" on it.
#include "engine/object/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace coin_picture {

engine::Sprite CoinSprite(float diameter);
// A round coin image of that diameter (canvas units) under parent, centred on it.
engine::ui::Image& CreateCoinImage(engine::GameObject& parent, const std::string& name, float diameter);

}  // namespace coin_picture
