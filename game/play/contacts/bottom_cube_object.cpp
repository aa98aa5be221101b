/*
 * Schedules a can that enters the trigger for removal and tells the GameManager: a tin can lowers
 * the count, a danger can brings up the game over panel.
 */
#include "game/play/contacts/bottom_cube_object.h"

#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "game/content/level_template.h"
#include "game/play/game_manager.h"

namespace tags = game::content::tags;

void BottomCubeObject::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* object = other->gameObject();
    if (!object) return;
    GameManager* manager = GameManager::ins.get();
    // Every entry counts, even of a can that bounced out and fell in again.
    if (object->tag() == tags::kTincan) {
        // The can lingers for four seconds, but the count drops at once.
        engine::Destroy(object, kFallenCanLife);
        if (manager) manager->reduceCannum();
    } else if (object->tag() == tags::kDangerCan) {
        engine::Destroy(object, kDangerCanLife);
        if (manager) manager->GameOverPanel();
    }
}
