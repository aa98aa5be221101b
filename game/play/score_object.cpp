/*
 * Schedules its object's destruction the first time it is enabled, and only then.
 */
#include "game/play/score_object.h"

#include "engine/object/game_object.h"

void ScoreObject::OnEnable() {
    if (armed_) return;
    armed_ = true;
    engine::Destroy(gameObject(), kLifeSeconds);
}
