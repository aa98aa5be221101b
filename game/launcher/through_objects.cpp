/*
 * Fits the shared drag launcher to a bonus item by overriding its hooks. The item is armed when
 * enabled and disarmed on release; after the throw it switches itself off and hands the table back
 * to the balls.
 */
#include "game/launcher/through_objects.h"

#include "engine/object/reflector.h"
#include "game/launcher/gameplay_manager.h"
#include "game/launcher/level_controller.h"

void ThroughObjects::OnEnable() { shoot = true; }

void ThroughObjects::EnableBall() {
    // The limit itself is not enough: more than kRefillAbove balls must be left. Without a level
    // ballsLeft gives 0, so the item is not shown then either.
    if (game::launcher::ballsLeft() <= game::launcher::kRefillAbove) return;
    showBody(true);
    shoot = true;
}

// OnEnable and EnableBall are the places here that set the flag again.
void ThroughObjects::thrownOnRelease() { shoot = false; }

void ThroughObjects::afterThrow() {
    gameObject()->SetActive(false);
    // Reverses the true that RandomThroughableItemUIManager::giveItem sent; the line below
    // likewise brings back the button that giveItem hid.
    game::launcher::tellLevelController("ShowThroughableItem", false);
    if (auto& button = GameplayManager::Instance()->unlockRandomItemButton) button->SetActive(true);
}

// The launcher's ball and ballPrefab members are published as "item" and "itemPrefab", so lookups
// must use those names. ReduceBall is registered although it is empty: a call by name succeeds and
// costs no ball.
void ThroughObjects::reflect(engine::Reflector<ThroughObjects>& r) {
    r.field("item", &ThroughObjects::ball)
        .field("itemPrefab", &ThroughObjects::ballPrefab)
        .field("target", &ThroughObjects::target)
        .field("force", &ThroughObjects::force)
        .field("shoot", &ThroughObjects::shoot)
        .field("TargetLocked", &ThroughObjects::TargetLocked)
        .field("heightNew", &ThroughObjects::heightNew)
        .field("displacementXZ", &ThroughObjects::displacementXZ)
        .field("shootBall1", &ThroughObjects::shootBall1)
        .field("timer", &ThroughObjects::timer)
        .field("point", &ThroughObjects::point)
        .field("clampXMin", &ThroughObjects::clampXMin)
        .field("clamXMax", &ThroughObjects::clamXMax)
        .field("speed", &ThroughObjects::speed)
        .field("_sensitivity", &ThroughObjects::_sensitivity)
        .method("EnableBall", &ThroughObjects::EnableBall)
        .method("ReduceBall", &ThroughObjects::ReduceBall)
        .method("Launch", &ThroughObjects::Launch)
        .method("Launching", &ThroughObjects::Launching);
}
