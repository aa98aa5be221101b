/*
 * Repeats the connectivity check when the popup's button calls in by name.
 */
#include "game/ads/canvas_no_internet_popup.h"

#include "engine/object/reflector.h"
#include "game/ads/internet_connectivity_manager.h"

void CanvasNoInternetPopup::BtnCalimRetryInternet() {
    InternetConnectivityManager* manager = GetComponent<InternetConnectivityManager>();
    // Without a manager on the same object the press is ignored and the field keeps its earlier
    // value.
    if (!manager) return;
    internetConnectivityManager = manager;
    manager->CheckInternetConnectivity();
}

void CanvasNoInternetPopup::reflect(engine::Reflector<CanvasNoInternetPopup>& r) {
    r.field("dino", &CanvasNoInternetPopup::dino)
        .field("internetConnectivityManager", &CanvasNoInternetPopup::internetConnectivityManager)
        .method("BtnCalimRetryInternet", &CanvasNoInternetPopup::BtnCalimRetryInternet);
}
