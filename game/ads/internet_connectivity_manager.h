#pragma once
// Polls the network every 5 s of game time and shows a blocking no-internet popup while it is
// unreachable; meanwhile throwing is refused and the MREC is hidden.
#include "engine/object/component.h"
#include "engine/object/game_object.h"

class InternetConnectivityManager : public engine::Component {
    TT_COMPONENT(InternetConnectivityManager)
public:
    static constexpr float kCheckEverySeconds = 5.0f;

    bool isConnected = true;
    engine::Ref<engine::GameObject> noInternetPopup;
    // Whether the popup is up; kept here too so a run without the popup's screen still tells.
    bool popupShown = false;

    void CheckInternetConnectivity();
    void ShowNoInternetPopup();
    void DestroyNoInternetPopup();

    void Start() override;

    static void reflect(engine::Reflector<InternetConnectivityManager>& r);

private:
    engine::Coroutine poll();
};
