/*
 * Builds the test-ad widgets once and then redraws them each frame from what the mediation SDK
 * reports. Build creates a persistent canvas with the full-screen panel, the banner strip, the
 * MREC box, the touch guard and the consent form. Update polls the SDK and switches these on or
 * off, so the SDK holds the ad state and the widgets only mirror it. Button presses go the other
 * way: they tell the SDK that the ad was closed or how the consent form was answered. The
 * overlay's own memory is just whether an ad was showing and until when touches are held back.
 */
#include "game/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/ad_sdk_module.h"

namespace {

namespace ui = engine::ui;

// Gives the position as a fraction of the canvas, with x running from left to right and y from
// bottom to top, so TopRight is (1, 1).
glm::vec2 anchorOf(sdk::AdViewPosition position) {
    switch (position) {
        case sdk::AdViewPosition::TopLeft: return {0.0f, 1.0f};
        case sdk::AdViewPosition::TopCenter: return {0.5f, 1.0f};
        case sdk::AdViewPosition::TopRight: return {1.0f, 1.0f};
        case sdk::AdViewPosition::Centered: return {0.5f, 0.5f};
        case sdk::AdViewPosition::CenterLeft: return {0.0f, 0.5f};
        case sdk::AdViewPosition::CenterRight: return {1.0f, 0.5f};
        case sdk::AdViewPosition::BottomLeft: return {0.0f, 0.0f};
        case sdk::AdViewPosition::BottomCenter: return {0.5f, 0.0f};
        case sdk::AdViewPosition::BottomRight: return {1.0f, 0.0f};
    }
    // Reached only for a value outside the listed enumerators; it falls back to bottom centre.
    return {0.5f, 0.0f};
}

// Puts a view's widget where the SDK placed the view, at the view's size.
void placeView(ui::Image& widget, sdk::AdViewPosition position, glm::vec2 size) {
    // The same point is used for the anchors and the pivot, so the view's own corner or edge sits
    // on the matching one of the canvas. A TopRight view therefore extends left and down, not off
    // the screen.
    const glm::vec2 anchor = anchorOf(position);
    ui::Place(*widget.gameObject(), {anchor, anchor, anchor, glm::vec2(0.0f), size});
}

// The default covers the plain interstitial and any format without a caption of its own.
const char* formatCaption(sdk::AdFormat format) {
    switch (format) {
        case sdk::AdFormat::Rewarded: return "Test Ad - Rewarded video";
        case sdk::AdFormat::TieredInterstitial: return "Test Ad - Interstitial (mobile ads)";
        case sdk::AdFormat::AppOpen: return "Test Ad - App open";
        default: return "Test Ad - Interstitial";
    }
}

// Rounds up, so 4.2 reads "5 s" and 0.3 still reads "1 s"; the text doesn't reach zero while time
// is left.
std::string secondsLeft(double seconds) { return std::to_string(static_cast<int>(std::ceil(seconds))) + " s"; }

// Called every frame, so it writes only when the text differs, and it skips a label that is gone.
void setText(engine::Ref<ui::Text>& label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

}  // namespace

AdOverlay& AdOverlay::Build(engine::World& world) {
    ui::Canvas& canvas = ui::CreateCanvas(world, "AdOverlay", kSortingOrder);
    engine::GameObject& root = *canvas.gameObject();
    // The widgets are children of this root, so keeping the root across scene changes keeps them
    // all.
    engine::DontDestroyOnLoad(&root);
    AdOverlay& overlay = *root.AddComponent<AdOverlay>();

    // A starting size of 960 by 150 canvas units (320 and 50 times 3); showViews replaces it with
    // the view's reported width and position.
    const glm::vec2 bannerSize{320.0f * kUnitsPerDp, kBannerHeightDp * kUnitsPerDp};
    overlay.bannerStrip = &ui::CreateImage(root, "Banner", {0.96f, 0.96f, 0.9f, 1.0f},
                                           ui::Placement::At({0.5f, 0.0f}, {0.0f, 0.0f}, bannerSize));
    ui::CreateText(*overlay.bannerStrip->gameObject(), "Text", "Test banner ad", 44.0f, ui::Placement::Fill(),
                   {0.15f, 0.15f, 0.2f, 1.0f});
    overlay.mrecBox = &ui::CreateImage(root, "MRec", {0.93f, 0.95f, 1.0f, 1.0f},
                                       ui::Placement::At({0.5f, 0.0f}, {0.0f, 0.0f},
                                                         {kMRecWidthDp * kUnitsPerDp, kMRecHeightDp * kUnitsPerDp}),
                                       24.0f);
    ui::CreateText(*overlay.mrecBox->gameObject(), "Text", "Test MREC ad\n300 x 250", 60.0f, ui::Placement::Fill(),
                   {0.15f, 0.15f, 0.2f, 1.0f});
    // Views are only looked at, never pressed: what lies under them stays reachable.
    overlay.bannerStrip->raycastTarget = false;
    overlay.mrecBox->raycastTarget = false;

    engine::GameObject& panel = ui::CreatePanel(root, "FullscreenAd", {0.05f, 0.05f, 0.08f, 1.0f});
    overlay.fullscreenPanel = &panel;
    overlay.formatLabel = &ui::CreateText(panel, "Format", "Test Ad", 52.0f,
                                          ui::Placement::At({0.5f, 1.0f}, {0.0f, -300.0f}, {1000.0f, 80.0f}),
                                          ui::palette::kYellow);
    overlay.formatLabel->bold = true;
    overlay.titleText = &ui::CreateText(panel, "Title", "", 84.0f,
                                        ui::Placement::Centre({0.0f, 200.0f}, {960.0f, 300.0f}));
    overlay.titleText->bold = true;
    overlay.countdownText = &ui::CreateText(panel, "Countdown", "", 60.0f,
                                            ui::Placement::Centre({0.0f, -120.0f}, {960.0f, 120.0f}));
    // Top centre, between the corners where the menu and the level keep their own buttons.
    overlay.closeButton = &ui::CreateButton(panel, "Close", "Close",
                                            ui::Placement::At({0.5f, 1.0f}, {0.0f, -160.0f}, {240.0f, 120.0f}),
                                            ui::palette::kGrey, 48.0f);
    // Bound by name: the string must match the one registered in reflect, so rename both together.
    overlay.closeButton->BindMethod(&overlay, "CloseShowingAd");

    // Fully transparent, but unlike the banner and MREC it stays a raycast target, which is how it
    // swallows taps across the whole canvas.
    overlay.touchGuard = &ui::CreateImage(root, "TouchGuard", {0.0f, 0.0f, 0.0f, 0.0f}, ui::Placement::Fill());
    overlay.touchGuard->gameObject()->SetActive(false);

    engine::GameObject& consent = ui::CreatePanel(root, "ConsentForm", {0.0f, 0.0f, 0.0f, 0.7f});
    overlay.consentPanel = &consent;
    ui::Image& box = ui::CreateImage(consent, "Box", ui::palette::kPanel, ui::Placement::Centre({0, 0}, {900, 700}), 40.0f);
    ui::CreateText(*box.gameObject(), "Text", "Test consent form\nMay we use your data to show you personalised ads?",
                   52.0f, ui::Placement::Centre({0, 120}, {800, 300}));
    ui::Button& agree = ui::CreateButton(*box.gameObject(), "Consent", "Consent",
                                         ui::Placement::At({0.5f, 0.0f}, {-200, 130}, {340, 140}));
    agree.BindMethod(&overlay, "ConsentAgree");
    ui::Button& refuse = ui::CreateButton(*box.gameObject(), "DoNotConsent", "Do not consent",
                                          ui::Placement::At({0.5f, 0.0f}, {200, 130}, {340, 140}), ui::palette::kGrey);
    refuse.BindMethod(&overlay, "ConsentRefuse");

    // Brings every widget in line with the SDK right away, instead of leaving them as built until
    // the first frame.
    overlay.Update();
    return overlay;
}

void AdOverlay::CloseShowingAd() {
    sdk::MediationSdk& s = AdSdkModule::Sdk(engine());
    const auto showing = s.showing();
    // The ad may already have ended by the time the press arrives; then there is nothing to
    // finish.
    if (!showing) return;
    // Only a rewarded video can count as unfinished: closed with 3.5 seconds left it gives false,
    // at 0 it gives true. An interstitial gives true at any time.
    const bool watchedToEnd = showing->format != sdk::AdFormat::Rewarded || showing->countdownSeconds <= 0.0;
    s.finishShowing(watchedToEnd);
    // Hides the panel without waiting for the next Update. wasShowing_ is left alone, so that
    // Update still sees the ad disappear and starts the touch guard.
    fullscreenPanel->SetActive(false);
}

void AdOverlay::Update() {
    showFullscreen();
    showViews();
    if (consentPanel) consentPanel->SetActive(AdSdkModule::Sdk(engine()).consentFormShowing());
}

// Neither answer hides the form itself; Update does so once the SDK no longer reports it as
// showing.
void AdOverlay::ConsentAgree() { AdSdkModule::Sdk(engine()).answerConsentForm(true); }
void AdOverlay::ConsentRefuse() { AdSdkModule::Sdk(engine()).answerConsentForm(false); }

void AdOverlay::guardTouchesAfterAd(bool adShowing) {
    // Unscaled time, so the guard still runs out when the game's time scale is zero.
    const double now = engine().clock().unscaledTime();
    // Starts only on the change from showing to not showing. An ad last seen just before 10.0
    // guards until 10.6.
    if (wasShowing_ && !adShowing) guardUntil_ = now + kTouchGuardSeconds;
    wasShowing_ = adShowing;
    // Off while an ad shows, so a second ad opening within the guard time can still be closed.
    if (touchGuard) touchGuard->gameObject()->SetActive(!adShowing && now < guardUntil_);
}

void AdOverlay::showFullscreen() {
    if (!fullscreenPanel) return;
    const auto showing = AdSdkModule::Sdk(engine()).showing();
    // Must run on every frame and before the early return below, because the frame without an ad
    // is the one that starts the guard.
    guardTouchesAfterAd(showing.has_value());
    fullscreenPanel->SetActive(showing.has_value());
    if (!showing) return;
    const bool rewarded = showing->format == sdk::AdFormat::Rewarded;
    setText(formatLabel, formatCaption(showing->format));
    setText(titleText, showing->title.empty() ? "Test ad" : showing->title);
    // With 4.2 seconds left a rewarded video reads "Reward in 5 s" and other formats "Video ends
    // in 5 s".
    if (showing->countdownSeconds > 0.0) {
        setText(countdownText, (rewarded ? "Reward in " : "Video ends in ") + secondsLeft(showing->countdownSeconds));
    } else {
        setText(countdownText, rewarded ? "Reward earned - close the ad" : "Close the ad to go on");
    }
}

void AdOverlay::showViews() {
    // There is one widget per format, so the first visible and loaded view of each format takes it
    // and later ones are ignored.
    bool bannerShown = false;
    bool mrecShown = false;
    AdSdkModule::Sdk(engine()).forEachAdView([&](const sdk::AdViewState& view) {
        if (!view.visible || !view.loaded) return;
        if (view.format == sdk::AdFormat::Banner && bannerStrip && !bannerShown) {
            bannerShown = true;
            // Limits a wide banner to the canvas: a 320-unit view asks for 960, and a view asking
            // for more than the reference width is cut to it.
            const float canvasWidth = engine::ui::Canvas::kDefaultReferenceResolution.x;
            placeView(*bannerStrip, view.position,
                      {std::min(view.width * kUnitsPerDp, canvasWidth), kBannerHeightDp * kUnitsPerDp});
        } else if (view.format == sdk::AdFormat::MRec && mrecBox && !mrecShown) {
            mrecShown = true;
            placeView(*mrecBox, view.position, {kMRecWidthDp * kUnitsPerDp, kMRecHeightDp * kUnitsPerDp});
        }
    });
    // Set after the loop, so a widget is also hidden when the SDK has no views at all.
    if (bannerStrip) bannerStrip->gameObject()->SetActive(bannerShown);
    if (mrecBox) mrecBox->gameObject()->SetActive(mrecShown);
}

// The three methods are listed because the buttons in Build find them by these names.
void AdOverlay::reflect(engine::Reflector<AdOverlay>& r) {
    r.field("fullscreenPanel", &AdOverlay::fullscreenPanel)
        .field("formatLabel", &AdOverlay::formatLabel)
        .field("titleText", &AdOverlay::titleText)
        .field("countdownText", &AdOverlay::countdownText)
        .field("closeButton", &AdOverlay::closeButton)
        .field("touchGuard", &AdOverlay::touchGuard)
        .field("bannerStrip", &AdOverlay::bannerStrip)
        .field("mrecBox", &AdOverlay::mrecBox)
        .field("consentPanel", &AdOverlay::consentPanel)
        .method("ConsentAgree", &AdOverlay::ConsentAgree)
        .method("ConsentRefuse", &AdOverlay::ConsentRefuse)
        .method("CloseShowingAd", &AdOverlay::CloseShowingAd);
}
