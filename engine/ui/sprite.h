#pragma once
// A picture for an Image: a procedural texture description (kind, colours, optional label)
// that the renderer knows how to draw, with rounded corners if wanted. No files are involved.
#include "engine/anim/texture_desc.h"

namespace engine {

struct Sprite {
    ShortLabel name;      // for the inspector and the automation driver
    TextureDesc texture;  // kind None: no picture, the Image's colour alone
    float cornerRadius = 0.0f;  // canvas units

    bool empty() const { return !texture.textured(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
