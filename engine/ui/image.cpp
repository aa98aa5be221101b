/*
 * Keeps the fill amount within 0 to 1 and exposes the image's fields by name.
 */
#include "engine/ui/image.h"
#include "engine/object/reflector.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::setFillAmount(float amount) {
    // NaN is caught first because clamp would return it unchanged; 1.4 becomes 1 and -0.2 becomes
    // 0.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::reflect(Reflector<Image>& r) {
    // fillAmount is written through its setter, so the range holds here too; sprite is given no
    // setter.
    r.field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("cornerRadius", &Image::cornerRadius)
        .property<float>(
            "fillAmount", [](const Image& i) { return i.fillAmount(); },
            [](Image& i, float v) { i.setFillAmount(v); })
        .property<std::string>("sprite", [](const Image& i) { return std::string(i.sprite.name.view()); });
}

}  // namespace engine::ui
