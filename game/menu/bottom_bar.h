/*
 * Declares the bar component, whose two sprite methods differ only in the stored sprite they pass
 * to the shared setSprite.
 */
#pragma once
// The menu's bottom bar of feature buttons (panel "BottomBarPanel").
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

class bottomBar : public engine::Component {
    TT_COMPONENT(bottomBar)
public:
    engine::Ref<engine::ui::Button> leaderBoard, multiplayer, ballSelection, spinWheel, scratcher;
    engine::Ref<engine::ui::Image> images;
    engine::Sprite newSprite;
    engine::Sprite gresprite;

    static bottomBar* OnPanel();

    void ButtonSetter(bool interactable);
    // The int is unnamed and ignored: whatever the caller passes, newSprite is shown. Without an
    // image, setSprite does nothing.
    void changeSpriteOnClick(int) { setSprite(newSprite); }
    void greysprite() { setSprite(gresprite); }

    static void reflect(engine::Reflector<bottomBar>& r);

private:
    void setSprite(const engine::Sprite& sprite);
};
