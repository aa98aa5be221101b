/*
 * Turns objects falling into a trigger volume into points and ends of throws. Cans go straight to
 * the shared counters in MyConstants and the score display. A thrown ball starts a delay, after
 * which EnableMainCam restores the main view, lets the referee decide about the turn and destroys
 * what was collected.
 */
#include "game/match/multiplayer_collider.h"

#include "engine/object/reflector.h"
#include "engine/physics/collider.h"
#include "game/core/my_constants.h"
#include "game/core/sound_names.h"
#include "game/match/multiplayer_manager.h"
#include "game/play/play_feedback.h"

namespace {

void switchCameras(bool actionView) {
    MultiplayerManager* referee = MultiplayerManager::instance.get();
    if (!referee) return;
    if (referee->mainCamera) referee->mainCamera->SetActive(!actionView);
    if (referee->actionCamera) referee->actionCamera->SetActive(actionView);
}

}  // namespace

void MultiplayerCollider::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* object = other ? other->gameObject() : nullptr;
    if (!object) return;
    if (object->CompareTag(kCanTag)) {
        // Retagged before anything is counted: a can that enters again matches neither tag and
        // cannot score twice.
        object->setTag(kCountedTag);
        ++MyConstants::achievedTargets_Multiplayer;
        detectedCanons.emplace_back(object);
        // The side is read when the can arrives, not when the ball was thrown.
        if (MyConstants::isPlayerTurn) MyConstants::playerScore_Multiplayer += kPointsPerCan;
        else MyConstants::opponentScore_Multiplayer += kPointsPerCan;
        if (MultiplayerManager* referee = MultiplayerManager::instance.get()) referee->UpdateScore();
        game::play::playEffect(sounds::kSoftTin);
    } else if (object->CompareTag(kBallTag)) {
        // The ball in hand never falls: only a thrown ball gets here. It ends its throw once.
        object->setTag(kCountedTag);
        Invoke("EnableMainCam", kEndOfThrowDelay, [this] { EnableMainCam(); });
        detectedCanons.emplace_back(object);
    }
}

void MultiplayerCollider::EnableMainCam() {
    switchCameras(false);
    if (MultiplayerManager* referee = MultiplayerManager::instance.get()) referee->CheckIsTurnChange();
    DisableAllSpareCans();
}

void MultiplayerCollider::DisableAllSpareCans() {
    // An entry may be gone by now, as when CancelThrowInFlight destroyed a ball listed here, so
    // each is tested first.
    for (auto& object : detectedCanons)
        if (object) engine::Destroy(object.get());
    detectedCanons.clear();
}

// Restores the main view itself, because the cancelled EnableMainCam would have done it. Collected
// objects stay listed until a later throw ends.
void MultiplayerCollider::ForgetPendingThrow() {
    CancelInvoke("EnableMainCam");
    switchCameras(false);
}

void MultiplayerCollider::InsPlayerlevel() {
    if (MultiplayerManager* referee = MultiplayerManager::instance.get()) referee->InstantiateLevelSetForPlayer();
}

void MultiplayerCollider::InsOpponentlevel() {
    if (MultiplayerManager* referee = MultiplayerManager::instance.get()) referee->InstantiateLevelSetForOpponent();
}

void MultiplayerCollider::reflect(engine::Reflector<MultiplayerCollider>& r) {
    r.field("detectedCanons", &MultiplayerCollider::detectedCanons)
        .method("EnableMainCam", &MultiplayerCollider::EnableMainCam)
        .method("DisableAllSpareCans", &MultiplayerCollider::DisableAllSpareCans)
        .method("InsPlayerlevel", &MultiplayerCollider::InsPlayerlevel)
        .method("InsOpponentlevel", &MultiplayerCollider::InsOpponentlevel);
}
