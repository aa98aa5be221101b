/*
 * Resolves the other object's tag and transform for contacts and ray hits.
 */
#include "engine/physics/collision.h"

#include "engine/object/game_object.h"

namespace engine {

const std::string& Collision::tag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return gameObject ? gameObject->tag() : kNone;
}

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

Transform* RaycastHit::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

}  // namespace engine
