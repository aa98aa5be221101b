/*
 * Smashes the prop when a ball strikes it fast enough, then takes one ball off the GameManager's
 * count. Hits pass three tests in turn, for tag, speed and pending removal, before anything
 * changes.
 */
#include "game/play/contacts/create_on_destroy.h"

#include <glm/geometric.hpp>

#include "engine/audio/audio_module.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/physics/collision.h"
#include "engine/runtime/engine.h"
#include "game/content/level_template.h"
#include "game/play/game_manager.h"
#include "game/play/play_feedback.h"

void CreateOnDestroy::Start() { Gamemanager = engine().world().Find("GameManager"); }

void CreateOnDestroy::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag() != game::content::tags::kBall) return;
    // With the default of 10, a relative speed of 9.9 does nothing and exactly 10 breaks the prop.
    if (glm::length(collision.relativeVelocity) < requiredForce) return;
    if (gameObject()->pendingDestroy()) return;
    if (!killed) {
        killed = true;
        if (!crushSound.empty()) engine::playOneShotAt(crushSound, transform().position());
    }
    game::play::popScore(scoreobject.get(), transform().position());
    engine::Destroy(gameObject());
    // The object found by name in Start() is asked first; the static instance serves only when
    // there was none.
    GameManager* manager = Gamemanager ? Gamemanager->GetComponent<GameManager>() : GameManager::ins.get();
    if (!manager) return;
    manager->ballsleft -= 1;
    // Running out of balls starts the grace time that GameManager::Update() counts down before it
    // decides the loss.
    if (manager->ballsleft <= 0) manager->checkgameovertimePadding = GameManager::kGraceAfterRemovedBall;
}

void CreateOnDestroy::reflect(engine::Reflector<CreateOnDestroy>& r) {
    r.field("requiredForce", &CreateOnDestroy::requiredForce)
        .field("killed", &CreateOnDestroy::killed)
        .field("scoreobject", &CreateOnDestroy::scoreobject)
        .field("crushSound", &CreateOnDestroy::crushSound)
        .field("Gamemanager", &CreateOnDestroy::Gamemanager);
}
