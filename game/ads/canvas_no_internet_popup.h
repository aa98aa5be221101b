/*
 * Declares a component that looks up its connectivity manager on each press, so the field need not
 * be filled in beforehand.
 */
#pragma once
// The retry button of the no-internet popup.
#include "engine/object/component.h"
#include "engine/object/game_object.h"

class InternetConnectivityManager;

class CanvasNoInternetPopup : public engine::Component {
    TT_COMPONENT(CanvasNoInternetPopup)
public:
    engine::Ref<engine::GameObject> dino;
    engine::Ref<InternetConnectivityManager> internetConnectivityManager;

    void BtnCalimRetryInternet();

    static void reflect(engine::Reflector<CanvasNoInternetPopup>& r);
};
