#pragma once
// A picture or a plain coloured rectangle, optionally cut by a fill amount (progress bars,
// radial timers). The fill amount is kept in 0..1.
#include "engine/anim/animatable.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

class Image : public Graphic, public AnimatedFill {
    TT_COMPONENT(Image)
public:
    Image() = default;
    explicit Image(glm::vec4 colour, Sprite picture = {}) : sprite(picture) { color = colour; }

    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  // Radial360 only
    float cornerRadius = 0.0f;  // canvas units; the sprite's radius is used when this is 0

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    float animatedFill() const override { return fillAmount_; }
    void setAnimatedFill(float amount) override { setFillAmount(amount); }

    static void reflect(Reflector<Image>& r);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
