#pragma once
// Stands in for the ads on screen: a full-screen test ad (title, countdown, close) while the
// mediation SDK shows an interstitial or a rewarded video, a strip for the banner and a box for
// the MREC while their views are visible. Driven each frame from what the SDK reports.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/mediation/ad_types.h"

namespace engine {
class World;
}

class AdOverlay : public engine::Component {
    TT_COMPONENT(AdOverlay)
public:
    static constexpr int kSortingOrder = 1000;
    // The SDK measures views in density-independent units; the UI is laid out for a phone three
    // times as dense.
    static constexpr float kUnitsPerDp = 3.0f;
    static constexpr float kBannerHeightDp = 50.0f;
    static constexpr float kMRecWidthDp = 300.0f;
    static constexpr float kMRecHeightDp = 250.0f;
    // A tap meant for close that lands just after the ad closed by itself must not reach the
    // game's buttons under it.
    static constexpr double kTouchGuardSeconds = 0.6;

    engine::Ref<engine::GameObject> fullscreenPanel;
    engine::Ref<engine::ui::Text> formatLabel;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> countdownText;
    engine::Ref<engine::ui::Button> closeButton;
    // Takes every touch for a moment after a full-screen ad has left the screen.
    engine::Ref<engine::ui::Image> touchGuard;
    engine::Ref<engine::ui::Image> bannerStrip;
    engine::Ref<engine::ui::Image> mrecBox;
    // The mobile-ads SDK's consent form while it asks.
    engine::Ref<engine::GameObject> consentPanel;

    // A root canvas over everything else, kept for the whole run.
    static AdOverlay& Build(engine::World& world);

    // The close button: a rewarded video closed before its end earns nothing.
    void CloseShowingAd();
    void ConsentAgree();
    void ConsentRefuse();

    void Update() override;
    static void reflect(engine::Reflector<AdOverlay>& r);

private:
    void showFullscreen();
    void guardTouchesAfterAd(bool adShowing);

    double guardUntil_ = -1.0;
    bool wasShowing_ = false;
    void showViews();
};
