/*
 * Fills the mode announcement and handles its two buttons. ShowMode picks a picture and a name by
 * index; Play rearranges the panels, switches to the main scene and reports the press, while
 * noThanks only reports.
 */
#include "game/menu/newmodeunlock.h"

#include "engine/object/reflector.h"
#include "game/analytics/analytics_manager.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"

// Picture and name are checked separately: with three sprites and two names, k = 2 changes the
// picture and leaves the name text as it was.
void newmodeunlock::ShowMode(int k) {
    if (k >= 0 && k < static_cast<int>(modeSprites.size()) && image) image->sprite = modeSprites[static_cast<std::size_t>(k)];
    if (k >= 0 && k < static_cast<int>(modesName.size()) && modeNameText)
        modeNameText->text = modesName[static_cast<std::size_t>(k)];
}

void newmodeunlock::Play() {
    // Set before the scene switch, so code that runs in the main scene already finds it true.
    MyConstants::isComingFromModePopup = true;
    UI_Manager::Show(panels::kMainMenu);
    UI_Manager::Hide(panels::kLevelComplete);
    UI_Manager::Hide(panels::kLeaderboardPopup);
    // The scene change leaves no announcement behind.
    UI_Manager::Hide(panels::kNewModeUnlock);
    UI_Manager::Show(panels::kBottomBarPanel);
    UI_Manager::SwitchScene(scenes::kMainIndex);
    AnalyticsManager::Instance()->ButtonState("Play_Button");
}

void newmodeunlock::noThanks() { AnalyticsManager::Instance()->ButtonState("NoThanks_Button"); }

void newmodeunlock::reflect(engine::Reflector<newmodeunlock>& r) {
    r.field("image", &newmodeunlock::image)
        .field("modesName", &newmodeunlock::modesName)
        .field("modeNameText", &newmodeunlock::modeNameText)
        .method("ShowMode", &newmodeunlock::ShowMode)
        .method("Play", &newmodeunlock::Play)
        .method("noThanks", &newmodeunlock::noThanks);
}
