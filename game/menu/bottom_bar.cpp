/*
 * Finds the bar through its panel, switches its five feature buttons on or off together, and swaps
 * the sprite on its image. Callers get the component from OnPanel and must be ready for null.
 */
#include "game/menu/bottom_bar.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"

// Null when the panel is not found or carries no bottomBar.
bottomBar* bottomBar::OnPanel() {
    engine::GameObject* panel = UI_Manager::Find(panels::kBottomBarPanel);
    return panel ? panel->GetComponent<bottomBar>() : nullptr;
}

// The braced list holds copies of the refs, which still point at the real buttons; an unset one is
// skipped.
void bottomBar::ButtonSetter(bool interactable) {
    for (const auto& button : {leaderBoard, multiplayer, ballSelection, spinWheel, scratcher})
        if (button) button->interactable = interactable;
}

void bottomBar::setSprite(const engine::Sprite& sprite) {
    if (images) images->sprite = sprite;
}

void bottomBar::reflect(engine::Reflector<bottomBar>& r) {
    r.field("leaderBoard", &bottomBar::leaderBoard)
        .field("multiplayer", &bottomBar::multiplayer)
        .field("ballSelection", &bottomBar::ballSelection)
        .field("spinWheel", &bottomBar::spinWheel)
        .field("scratcher", &bottomBar::scratcher)
        .field("images", &bottomBar::images)
        .method("ButtonSetter", &bottomBar::ButtonSetter)
        .method("changeSpriteOnClick", &bottomBar::changeSpriteOnClick)
        .method("greysprite", &bottomBar::greysprite);
}
