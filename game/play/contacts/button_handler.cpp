/*
 * Reacts to a ball by switching the prop's shared material from red to green, hiding `hand` and
 * playing the Animation of each listed object. Other colliders are ignored by tag. Nothing records
 * a press, so every further ball hit runs the same steps again, and only OnEnable() brings red
 * back. Unset references are skipped one by one.
 */
#include "game/play/contacts/button_handler.h"

#include "engine/anim/animation.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/physics/collision.h"
#include "game/content/level_template.h"

void ButtonHandler::OnEnable() {
    if (mymaterial) mymaterial->color = kRed;
}

void ButtonHandler::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag() != game::content::tags::kBall) return;
    if (mymaterial) mymaterial->color = kGreen;
    if (hand) hand->SetActive(false);
    for (const auto& animated : AnimatedObject)
        if (animated)
            if (auto* animation = animated->GetComponent<engine::Animation>()) animation->Play();
}

void ButtonHandler::reflect(engine::Reflector<ButtonHandler>& r) {
    r.field("AnimatedObject", &ButtonHandler::AnimatedObject)
        .field("hand", &ButtonHandler::hand)
        .property<glm::vec4>(
            "mymaterial", [](const ButtonHandler& b) { return b.mymaterial ? b.mymaterial->color : glm::vec4(0.0f); },
            [](ButtonHandler& b, glm::vec4 c) {
                if (b.mymaterial) b.mymaterial->color = c;
            });
}
