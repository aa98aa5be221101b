/*
 * Answers a collision with whatever has been wired up: a CameraShake on `cam` is given its shake
 * time, a named sound plays at the board and `crashobject` is shown. No tag is checked.
 */
#include "game/play/contacts/cam_board.h"

#include "engine/audio/audio_module.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "game/play/camera_shake.h"

void CamBoard::OnCollisionEnter(const engine::Collision&) {
    if (cam)
        if (auto* shake = cam->GetComponent<CameraShake>()) shake->shake = kShakeSeconds;
    if (!hitSound.empty()) engine::playOneShotAt(hitSound, transform().position());
    if (crashobject) crashobject->SetActive(true);
}

void CamBoard::reflect(engine::Reflector<CamBoard>& r) {
    r.field("cam", &CamBoard::cam).field("hitSound", &CamBoard::hitSound).field("crashobject", &CamBoard::crashobject);
}
