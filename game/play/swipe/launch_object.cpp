/*
 * Switches on the ready-ball model picked by the stored ball index and enables the sphere collider
 * on the holder's first child; both actions are also registered by name in reflect.
 */
#include "game/play/swipe/launch_object.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/stored_values.h"

void launchObject::changeTeture(int) {
    const int skin = game::StoredBallIndex(engine().prefs());
    // Nothing is switched off here. With three entries, index 2 shows the last one, while 3, a
    // negative index or an empty slot changes nothing.
    if (skin >= 0 && skin < static_cast<int>(launch.size()) && launch[skin]) launch[skin]->SetActive(true);
}

void launchObject::wait() {
    engine::GameObject* first = gameObject()->child(0);
    if (!first) return;
    if (auto* collider = first->GetComponent<engine::SphereCollider>()) collider->setEnabled(true);
}

void launchObject::reflect(engine::Reflector<launchObject>& r) {
    r.field("launch", &launchObject::launch)
        .method("changeTeture", &launchObject::changeTeture)
        .method("wait", &launchObject::wait);
}
