/*
 * Registers the two slide references under string names, so that they can be reached by
 * reflection.
 */
#include "game/launcher/side_collider_manager.h"
#include "engine/object/reflector.h"

void SideColliderManager::reflect(engine::Reflector<SideColliderManager>& r) {
    r.field("leftSlide", &SideColliderManager::leftSlide).field("rightSlide", &SideColliderManager::rightSlide);
}
