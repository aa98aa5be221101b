#pragma once
// The opponents' avatars are drawn, not loaded: a face-coloured gradient per index, named
// "avatar" + index so the shared state can carry it by name.
#include <string>

#include "engine/ui/sprite.h"

namespace game::match {

inline constexpr int kAvatarCount = 8;

engine::Sprite AvatarSprite(int index);
// The sprite a name made by AvatarSprite stands for; the placeholder for any other text.
engine::Sprite AvatarByName(const std::string& name);
engine::Sprite PlaceholderAvatar();

}  // namespace game::match
