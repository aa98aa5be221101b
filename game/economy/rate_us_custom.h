#pragma once
// The game's own rating dialog: open the game's store page, or later (which also resumes a
// paused game).
#include <string>

#include "engine/object/component.h"

class RateUsCustom : public engine::Component {
    TT_COMPONENT(RateUsCustom)
public:
    std::string storePageUrl = "https://play.google.com/store/apps/details?id=com.tintoss.tintoss";

    void rateInStoreClicked();
    void laterBtnClicked();

    static void reflect(engine::Reflector<RateUsCustom>& r);
};
