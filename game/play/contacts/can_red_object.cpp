/*
 * Turns a collision or a trigger contact with a ball or thrown item into one explosion. Both
 * callbacks filter by tag through setsOff() and meet in explode(), which counts the can, spawns
 * the effect at the object that hit it, pushes nearby bodies through blast() and destroys the can.
 */
#include "game/play/contacts/can_red_object.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "game/content/level_template.h"
#include "game/core/sound_names.h"
#include "game/play/game_manager.h"
#include "game/play/play_feedback.h"

namespace tags = game::content::tags;

namespace {
bool setsOff(const engine::GameObject* object) {
    return object && (object->tag() == tags::kBall || object->tag() == tags::kThroughItem);
}
}  // namespace

void CanRedObject::OnCollisionEnter(const engine::Collision& collision) {
    if (setsOff(collision.gameObject)) explode(*collision.gameObject);
}

void CanRedObject::OnTriggerEnter(engine::Collider* other) {
    if (other && setsOff(other->gameObject())) explode(*other->gameObject());
}

void CanRedObject::explode(engine::GameObject& setOffBy) {
    // Two hits in one step would count the can twice; it is already on its way out.
    if (gameObject()->pendingDestroy()) return;
    // blast() reads this field, so it has to be set first; whatever value the field was loaded
    // with is replaced here.
    zExplosionForce = kPushForward;
    if (auto* audio = GetComponent<engine::AudioSource>(); audio && !audio->isPlaying()) audio->Play();
    if (GameManager* manager = GameManager::ins.get()) manager->reduceCannum();
    game::play::spawnAt(bombPS.get(), setOffBy.transform().position());
    game::play::playEffect(sounds::kBombBlast);
    blast();
    engine::Destroy(gameObject());
}

void CanRedObject::blast() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(engine());
    if (!physics) return;
    const glm::vec3 centre = transform().position();
    std::vector<engine::Rigidbody*> bodies;
    for (engine::Collider* collider : physics->OverlapSphere(centre, explosionRadius)) {
        // The same tag test that sets the can off also keeps balls and thrown items out of the
        // blast.
        if (!collider || setsOff(collider->gameObject())) continue;
        engine::Rigidbody* body = collider->attachedRigidbody();
        // A body with several colliders in the sphere turns up once per collider; the search keeps
        // it to a single push. Colliders without a body cannot be moved and are passed over.
        if (!body || std::find(bodies.begin(), bodies.end(), body) != bodies.end()) continue;
        bodies.push_back(body);
    }
    for (engine::Rigidbody* body : bodies) {
        // A push along world +z comes on top of the radial one, which starts at the can's centre.
        body->AddForce(glm::vec3(0.0f, 0.0f, 1.0f) * zExplosionForce);
        body->AddExplosionForce(explosionForce, centre, explosionRadius, kUpwardsModifier,
                                engine::ForceMode::VelocityChange);
    }
}

void CanRedObject::reflect(engine::Reflector<CanRedObject>& r) {
    r.field("bombPS", &CanRedObject::bombPS)
        .field("explosionForce", &CanRedObject::explosionForce)
        .field("zExplosionForce", &CanRedObject::zExplosionForce)
        .field("explosionRadius", &CanRedObject::explosionRadius);
}
