/*
 * Checks the platform's online state in an endless coroutine and raises or lowers the no-internet
 * popup to match. Start hides the popup and launches poll, so the first check comes one interval
 * later. Showing and hiding the popup also write MyConstants::isGameOver, which is set to false
 * when the popup goes up and to true by each check that finds a connection.
 */
#include "game/ads/internet_connectivity_manager.h"

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/platform/platform.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_controller.h"
#include "game/core/my_constants.h"

void InternetConnectivityManager::Start() {
    if (noInternetPopup) noInternetPopup->SetActive(false);
    popupShown = false;
    StartCoroutine(poll());
}

engine::Coroutine InternetConnectivityManager::poll() {
    for (;;) {
        // Game time: no check while the game is paused.
        co_await engine::WaitForSeconds{kCheckEverySeconds};
        CheckInternetConnectivity();
    }
}

void InternetConnectivityManager::CheckInternetConnectivity() {
    if (engine().platform().isOnline()) {
        isConnected = true;
        DestroyNoInternetPopup();
        return;
    }
    isConnected = false;
    ShowNoInternetPopup();
    // Runs on each offline check, even when the popup was up already.
    if (AdController* controller = AdController::instance.get()) controller->HideMRec();
}

void InternetConnectivityManager::ShowNoInternetPopup() {
    // A popup under an inactive parent counts as down and is activated again; popupShown then
    // keeps the log line from repeating.
    const bool up = noInternetPopup ? noInternetPopup->activeInHierarchy() : popupShown;
    if (up) return;
    if (noInternetPopup) noInternetPopup->SetActive(true);
    if (!popupShown) engine::Log::info("no internet: the popup is up and throws are refused");
    popupShown = true;
    MyConstants::isGameOver = false;
}

// Only deactivates the object, so that the same popup can be shown again.
void InternetConnectivityManager::DestroyNoInternetPopup() {
    if (noInternetPopup) noInternetPopup->SetActive(false);
    if (popupShown) engine::Log::info("internet is back: the popup is down");
    popupShown = false;
    MyConstants::isGameOver = true;
}

void InternetConnectivityManager::reflect(engine::Reflector<InternetConnectivityManager>& r) {
    r.field("isConnected", &InternetConnectivityManager::isConnected)
        .field("noInternetPopup", &InternetConnectivityManager::noInternetPopup)
        .field("popupShown", &InternetConnectivityManager::popupShown)
        .method("CheckInternetConnectivity", &InternetConnectivityManager::CheckInternetConnectivity)
        .method("ShowNoInternetPopup", &InternetConnectivityManager::ShowNoInternetPopup)
        .method("DestroyNoInternetPopup", &InternetConnectivityManager::DestroyNoInternetPopup);
}
