#pragma once
// The rating dialog: five stars, a rate button that goes to the store for four or five stars,
// and a close button. The game is paused while it is open.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

class NativeAndroidRateDialogListener : public engine::Component {
    TT_COMPONENT(NativeAndroidRateDialogListener)
public:
    static constexpr const char* kProductName = "Tin Toss";
    // Star indexes from this one up (four and five stars) offer the store.
    static constexpr int kStoreRatingIndex = 3;
    static constexpr const char* kStarsChild = "Stars";

    engine::Sprite passiveStar;
    engine::Sprite activeStar;
    engine::Ref<engine::ui::Text> title;
    // The star buttons in order, each object named by its index, under the object kStarsChild.
    std::vector<engine::ui::Image*> stars() const;
    engine::Ref<engine::GameObject> finalPanel;
    engine::Ref<engine::ui::Button> rateButton;
    engine::Ref<engine::ui::Button> exitButton;
    int index = 1;

    // Bound to each star with the star object's name.
    void StarPressed(std::string starName);
    void rateInStoreClicked();
    void laterBtnClicked();

    void Start() override;
    static void reflect(engine::Reflector<NativeAndroidRateDialogListener>& r);

private:
    void wireButtons();
};
