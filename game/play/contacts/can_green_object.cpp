/*
 * Credits a ball hit to the GameManager, shows the score, plays a sound and removes the can, then
 * tells the launcher on the currently selected ball to add one. The pending-destroy test makes a
 * second contact before removal do nothing.
 */
#include "game/play/contacts/can_green_object.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/physics/collision.h"
#include "game/content/level_template.h"
#include "game/core/my_constants.h"
#include "game/core/sound_names.h"
#include "game/launcher/ball_launcher.h"
#include "game/play/game_manager.h"
#include "game/play/play_feedback.h"

void CanGreenObject::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag() != game::content::tags::kBall) return;
    if (gameObject()->pendingDestroy()) return;  // one ball back per can
    if (GameManager* manager = GameManager::ins.get()) {
        // The ball comes before the count: a winning reduceCannum() sets isLevelComplete, after
        // which addBalls() would no longer write the text.
        manager->addBalls(1);
        manager->reduceCannum();
        manager->CancelGameOverEffect();
    }
    game::play::popScore(scoreobject.get(), transform().position());
    game::play::playEffect(sounds::kAddS);
    engine::Destroy(gameObject());
    if (engine::GameObject* launcherBall = MyConstants::currentShootedSelectedBall.get())
        if (auto* launcher = launcherBall->GetComponent<BallLauncher>()) launcher->AddBall();
}

void CanGreenObject::reflect(engine::Reflector<CanGreenObject>& r) {
    r.field("scoreobject", &CanGreenObject::scoreobject);
}
