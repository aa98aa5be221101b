#pragma once
// The announcement of a newly opened mode (panel "NewModeUnlock"), opened by the level-complete
// screen; its play button goes to the menu, where the episode carousel shows the unlock.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

class newmodeunlock : public engine::Component {
    TT_COMPONENT(newmodeunlock)
public:
    engine::Ref<engine::ui::Image> image;
    std::vector<engine::Sprite> modeSprites;
    std::vector<std::string> modesName;
    engine::Ref<engine::ui::Text> modeNameText;

    // Shows the picture and name of mode k (the episode after k).
    void ShowMode(int k);
    void Play();
    void noThanks();

    static void reflect(engine::Reflector<newmodeunlock>& r);
};
