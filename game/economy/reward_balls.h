#pragma once
// The balls the reward screens give, by their stored keys ("Ball" + index owned, "CurrentBall"
// in use). Owning and using goes through the ball shop's ChangeTexture; the picture comes from
// the ball catalogue, with a made-up picture for an index the catalogue does not have yet.
#include <string>

#include "engine/ui/sprite.h"

namespace reward_balls {

std::string KeyOf(int index);
bool Owned(int index);
// Owned, not yet in use (the wheel's prize until "use it").
void MarkOwned(int index);
// Owned and in use.
void OwnAndUse(int index);
engine::Sprite PictureOf(int index);

}  // namespace reward_balls
