/*
 * Sets the sprite of the image on the same object from a ball index, once in Start and again
 * whenever Apply is called.
 */
#include "game/economy/ball_picture.h"

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/ui/image.h"
#include "game/economy/shop_common.h"
#include "game/play/ball_skins.h"

// Fields are set after the component is added, so the picture waits for Start.
void BallPicture::Start() { Apply(); }

void BallPicture::Apply() {
    auto* image = GetComponent<engine::ui::Image>();
    if (!image) return;
    // A bad index is logged but does not end the method; the index is passed on unchanged.
    if (!game::play::BallSkins::validIndex(ball)) {
        engine::Log::warning("BallPicture: ball " + std::to_string(ball) + " is not in the catalogue; the starter shows");
    }
    // The qualifier is needed: plain BallPicture would name this class.
    image->sprite = shop::BallPicture(ball);
}

void BallPicture::reflect(engine::Reflector<BallPicture>& r) {
    r.field("ball", &BallPicture::ball).method("Apply", &BallPicture::Apply);
}
