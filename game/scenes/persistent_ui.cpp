#include "game/scenes/persistent_ui.h"

#include <array>
#include <map>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/immediate_text.h"
#include "engine/ui/ui_builder.h"
#include "game/core/active_switch.h"
#include "game/core/button_sound.h"
#include "game/core/fps_display.h"
#include "game/core/haptic_feedback.h"
#include "game/core/loading_handler.h"
#include "game/core/menu_manager.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/sound_settings.h"
#include "game/core/time_scale_manager.h"
#include "game/core/ui_controller.h"
#include "game/core/ui_manager.h"
#include "game/core/update_text.h"
#include "game/launcher/gameplay_manager.h"
#include "game/progress/level_manager.h"

namespace persistent_ui {
namespace {

namespace ui = engine::ui;
using engine::GameObject;
using ui::Placement;
using glm::vec2;
using glm::vec4;

// The look: a sky-blue menu, white cards, bold green "go" buttons, orange and red for the
// buttons that leave.
constexpr vec4 kSkyTop{0.27f, 0.62f, 0.98f, 1.0f};
constexpr vec4 kSkyBottom{0.10f, 0.25f, 0.62f, 1.0f};
constexpr vec4 kCard{0.16f, 0.20f, 0.40f, 0.97f};
constexpr vec4 kHudStrip{0.05f, 0.08f, 0.20f, 0.55f};
constexpr vec4 kTitleYellow{1.0f, 0.86f, 0.22f, 1.0f};
constexpr vec4 kOutline{0.05f, 0.05f, 0.15f, 0.85f};
constexpr vec4 kPurple{0.58f, 0.36f, 0.90f, 1.0f};
constexpr vec4 kTeal{0.13f, 0.75f, 0.72f, 1.0f};
// The banner ad's height at the reference resolution, with a little air.
constexpr float kBannerClearance = 170.0f;

engine::Sprite gradient(const char* name, vec4 bottom, vec4 top) {
    engine::Sprite sprite;
    sprite.name = name;
    sprite.texture.kind = engine::TextureKind::Gradient;
    sprite.texture.primary = bottom;
    sprite.texture.secondary = top;
    return sprite;
}

ui::Text& label(GameObject& parent, const std::string& name, const std::string& text, float size, const Placement& at,
                vec4 colour = ui::palette::kWhite) {
    ui::Text& t = ui::CreateText(parent, name, text, size, at, colour);
    t.bold = true;
    t.outlineColor = kOutline;
    return t;
}

// A button with the click sound, bound to a reflected method.
ui::Button& button(GameObject& parent, const std::string& name, const std::string& text, const Placement& at,
                   vec4 colour, engine::Component* target, const std::string& method,
                   engine::Json argument = nullptr, float fontSize = 64.0f) {
    ui::Button& b = ui::CreateButton(parent, name, text, at, colour, fontSize);
    b.gameObject()->AddComponent<ButtonSound>();
    if (target) b.BindMethod(target, method, std::move(argument));
    return b;
}

engine::Animation& animate(GameObject& object, const SceneSettings& settings, const std::string& clipName,
                           bool playNow = false) {
    auto* animation = object.GetComponent<engine::Animation>();
    if (!animation) animation = object.AddComponent<engine::Animation>();
    animation->AddClip(settings.clip(clipName));
    if (playNow) animation->Play(clipName);
    return *animation;
}

class Builder {
public:
    Builder(engine::Engine& engine, const SceneSettings& settings) : engine_(engine), settings_(settings) {}

    GameObject& build() {
        ui::Canvas& canvas = ui::CreateCanvas(engine_.world(), kRootName, kSortingOrder);
        root_ = canvas.gameObject();
        registry_ = root_->AddComponent<UI_Manager>();
        hud_ = root_->AddComponent<GameplayManager>();
        root_->AddComponent<HapticFeedback>();
        root_->AddComponent<MenuManager>();
        addSoundPlayers();

        // Children draw in this order, so the menu covers the head-up bar and the loading
        // overlay covers everything.
        for (const char* name : kDrawOrder) panelsByName_[name] = &ui::CreatePanel(*root_, name);
        registerPanels();

        buildHud(panel(panels::kHudBar));
        buildPause(panel(panels::kPausePanel));
        buildMainMenu(panel(panels::kMainMenu));
        buildBottomBar(panel(panels::kBottomBarPanel));
        buildLevelComplete();
        buildLevelFail();
        buildOtherLevelEnds();
        buildPlaceholders();
        buildLoading(panel(panels::kLoading));
        addFrameTimeProbe();

        for (auto& [name, object] : panelsByName_) object->SetActive(false);
        // The menu is what the player sees first; showing it brings back the bottom bar.
        panel(panels::kMainMenu).SetActive(true);
        return *root_;
    }

private:
    static constexpr std::array<const char*, 25> kDrawOrder = {
        panels::kHudBar,          panels::kPausePanel,          panels::kMainMenu,
        panels::kBottomBarPanel,  panels::kLevelSelection,      panels::kEpisodeSelection,
        panels::kBallSelection,   panels::kLevelComplete,       panels::kLevelCompleteDaily,
        panels::kLevelCompleteTutorial, panels::kTennisBallPanel, panels::kLevelFail,
        panels::kBonusLevel,      panels::kBonusLevelWatchAd,   panels::kBonusLevelTapToShoot,
        panels::kBonusLevelGaveReward, panels::kLeaderboardPopup, panels::kSpinnerPopup,
        panels::kScratcherPopup,  panels::kMultiplayerPopup,    panels::kMultiplayerPlayPanel,
        panels::kNewModeUnlock,   panels::kFreeCoinsPanel,      panels::kBallPowerPanel,
        panels::kLoading,
    };

    GameObject& panel(const char* name) { return *panelsByName_.at(name); }

    void registerPanels() {
        for (const char* name : panels::kAll) registry_->popupInfos.push_back(PopupInfo{name, &panel(name)});
    }

    void addSoundPlayers() {
        SoundManager* sound = root_->AddComponent<SoundManager>();
        GameObject* effects = engine_.world().CreateObject("SoundPlayer", root_);
        auto* effectsSource = effects->AddComponent<engine::AudioSource>();
        effectsSource->playOnAwake = false;
        GameObject* music = engine_.world().CreateObject("MusicPlayer", root_);
        auto* musicSource = music->AddComponent<engine::AudioSource>();
        musicSource->playOnAwake = false;
        musicSource->loop = true;
        sound->playSound = effectsSource;
        sound->playMusic = musicSource;
        sound->soundInfos = SoundManager::DefaultSoundInfos();
        sound->musicInfos = SoundManager::DefaultMusicInfos();
    }

    // A dimmed screen with a card in the middle: title at the top, close button in its corner.
    GameObject& card(GameObject& panelObject, const std::string& title, bool closeButton = true,
                     vec2 size = vec2(860.0f, 900.0f)) {
        ui::Image& dim = ui::CreateImage(panelObject, "Dim", ui::palette::kDim, Placement::Fill());
        dim.raycastTarget = true;
        ui::Image& face = ui::CreateImage(panelObject, "Card", kCard, Placement::Centre(vec2(0.0f), size), 48.0f);
        GameObject& c = *face.gameObject();
        label(c, "Title", title, 84.0f, Placement::Top(170.0f, 30.0f), kTitleYellow);
        if (closeButton)
            button(c, "CloseButton", "X", Placement::At(vec2(1.0f), vec2(-20.0f, -20.0f), vec2(110.0f, 110.0f)),
                   ui::palette::kRed, registry_, "HidePanel", panelObject.name(), 60.0f);
        return c;
    }

    void buildHud(GameObject& hud) {
        ui::Place(hud, Placement::Top(300.0f));
        ui::Image& strip = ui::CreateImage(hud, "HudBG", kHudStrip, Placement::Fill(vec2(20.0f, 20.0f), vec2(20.0f, 20.0f)), 40.0f);
        strip.raycastTarget = false;
        counter(hud, "Level", "LEVEL", 0.14f, "1");
        counter(hud, "Balls", "BALLS", 0.40f, "0");
        counter(hud, "Targets", "TARGETS", 0.64f, "0");
        ui::Button& pause = button(hud, "PauseButton", "II", Placement::At(vec2(0.89f, 0.5f), vec2(0.0f), vec2(170.0f, 170.0f)),
                                   ui::palette::kOrange, hud_, "PauseButtonPressed", nullptr, 72.0f);
        pause.BindMethod(registry_, "ShowPanelOnButtonClick", panels::kPausePanel);
        animate(*pause.gameObject(), settings_, "gameplayButton");
        ui::Button& shop = button(hud, "BallSelectionButton", "SHOP",
                                  Placement::At(vec2(0.12f, 0.0f), vec2(0.0f, -80.0f), vec2(200.0f, 110.0f)), kPurple,
                                  hud_, "BallSelectionButton", nullptr, 48.0f);
        GameObject& removeAds = *button(hud, "RemoveAdsButton", "NO ADS",
                                        Placement::At(vec2(0.88f, 0.0f), vec2(0.0f, -80.0f), vec2(200.0f, 110.0f)),
                                        kTeal, nullptr, "", nullptr, 44.0f)
                                     .gameObject();
        GameObject& unlockItem = ui::CreatePanel(hud, "UnlockRandomItemButton", ui::palette::kClear,
                                                 Placement::At(vec2(0.5f, 0.0f), vec2(0.0f, -80.0f), vec2(200.0f, 110.0f)));
        GameObject& alpha = ui::CreatePanel(hud, "AlphaPanel");
        GameObject& hand = *label(hud, "HandSprite", "SWIPE UP!", 72.0f,
                                  Placement::At(vec2(0.5f, 0.0f), vec2(0.0f, -900.0f), vec2(700.0f, 120.0f)))
                                .gameObject();
        hand.SetActive(false);

        hud_->optionButton = &pause;
        hud_->hudBG = strip.gameObject();
        hud_->ballSelectionButton = shop.gameObject();
        hud_->removeAdsButton = &removeAds;
        hud_->unlockRandomItemButton = &unlockItem;
        hud_->alphaPanel = &alpha;
        hud_->handSprite = &hand;
        removeAdsButton_ = removeAds.GetComponent<ui::Button>();
        const char* hints[] = {"SWIPE UP TO THROW", "KNOCK EVERY CAN OFF", "DRAG A TABLE BALL", "WATCH THE WIND"};
        for (int i = 0; i < 4; ++i) {
            GameObject& hint = *label(hud, "TutorialImage" + std::to_string(i), hints[i], 56.0f,
                                      Placement::At(vec2(0.5f, 0.0f), vec2(0.0f, -1020.0f), vec2(900.0f, 100.0f)))
                                    .gameObject();
            hint.SetActive(false);
            hud_->tutorialImages.push_back(&hint);
        }
    }

    void counter(GameObject& hud, const std::string& name, const std::string& caption, float x, const std::string& value) {
        ui::Image& box = ui::CreateImage(hud, name, {1.0f, 1.0f, 1.0f, 0.16f},
                                         Placement::At(vec2(x, 0.5f), vec2(0.0f), vec2(230.0f, 200.0f)), 36.0f);
        box.raycastTarget = false;
        label(*box.gameObject(), "Caption", caption, 38.0f, Placement::Top(60.0f, 12.0f));
        label(*box.gameObject(), "Value", value, 96.0f, Placement::Fill(vec2(0.0f, 10.0f), vec2(0.0f, 60.0f)), kTitleYellow);
    }

    void buildPause(GameObject& pausePanel) {
        ui::Image& dim = ui::CreateImage(pausePanel, "Dim", ui::palette::kDim, Placement::Fill());
        dim.raycastTarget = true;
        ui::Image& container = ui::CreateImage(pausePanel, "ButtonContainer", kCard,
                                               Placement::Centre(vec2(0.0f), vec2(760.0f, 820.0f)), 48.0f);
        GameObject& c = *container.gameObject();
        animate(c, settings_, "buttonHandler");
        hud_->buttonContainerHud = &container;
        label(c, "Title", "PAUSED", 96.0f, Placement::Top(170.0f, 30.0f), kTitleYellow);
        const struct {
            const char* name;
            const char* text;
            vec4 colour;
            const char* method;
            float y;
        } rows[] = {
            {"ResumeButton", "RESUME", ui::palette::kGreen, "ResumeButtonPressed", 80.0f},
            {"RestartButton", "RESTART", ui::palette::kBlue, "RestartButtonPressedOnPause", -110.0f},
            {"HomeButton", "HOME", ui::palette::kOrange, "HomeButtonPressedOnPause", -300.0f},
        };
        for (const auto& row : rows) {
            ui::Button& b = button(c, row.name, row.text, Placement::Centre(vec2(0.0f, row.y), vec2(520.0f, 150.0f)),
                                   row.colour, hud_, row.method);
            b.BindMethod(registry_, "HidePanel", panels::kPausePanel);
        }
    }

    void buildMainMenu(GameObject& menu) {
        ui::Image& sky = ui::CreateImage(menu, "Background", ui::palette::kWhite, Placement::Fill());
        sky.sprite = gradient("menu sky", kSkyBottom, kSkyTop);
        label(menu, "Title", "TIN TOSS", 190.0f, Placement::At(vec2(0.5f, 1.0f), vec2(0.0f, -430.0f), vec2(1000.0f, 240.0f)),
              kTitleYellow);
        label(menu, "Subtitle", "KNOCK THEM ALL DOWN!", 56.0f,
              Placement::At(vec2(0.5f, 1.0f), vec2(0.0f, -590.0f), vec2(1000.0f, 90.0f)));

        ui::Image& coins = ui::CreateImage(menu, "Coins", {0.0f, 0.0f, 0.0f, 0.35f},
                                           Placement::At(vec2(1.0f), vec2(-220.0f, -100.0f), vec2(360.0f, 120.0f)), 60.0f);
        ui::Image& coin = ui::CreateImage(*coins.gameObject(), "Icon", kTitleYellow,
                                          Placement::At(vec2(0.0f, 0.5f), vec2(70.0f, 0.0f), vec2(90.0f, 90.0f)), 45.0f);
        coin.raycastTarget = false;
        ui::Text& amount = label(*coins.gameObject(), "Amount", "0", 64.0f,
                                 Placement::Fill(vec2(130.0f, 0.0f), vec2(20.0f, 0.0f)), ui::palette::kWhite);
        amount.gameObject()->AddComponent<UpdateText>();

        GameObject& levels = panel(panels::kLevelSelection);
        auto* levelList = levels.AddComponent<LevelManager>();
        ui::Button& play = button(menu, "PlayButton", "PLAY", Placement::Centre(vec2(0.0f, -120.0f), vec2(640.0f, 240.0f)),
                                  ui::palette::kGreen, levelList, "StartGame", nullptr, 120.0f);
        play.BindMethod(play.GetComponent<ButtonSound>(), "playButtonPressed");
        animate(*play.gameObject(), settings_, "playButtonPulse", true);

        GameObject& settingsPanel = buildSettings(menu);
        ui::Button& open = button(menu, "SettingButton", "SETTINGS",
                                  Placement::At(vec2(0.0f, 1.0f), vec2(200.0f, -100.0f), vec2(320.0f, 120.0f)), kPurple,
                                  nullptr, "", nullptr, 48.0f);
        auto* opener = open.gameObject()->AddComponent<ActiveSwitch>();
        opener->target = &settingsPanel;
        open.BindMethod(opener, "Show");
        menu.AddComponent<TimeScaleManager>();
        menu.AddComponent<UiController>();
    }

    GameObject& buildSettings(GameObject& menu) {
        GameObject& settingsPanel = ui::CreatePanel(menu, "SettingsPanel");
        GameObject& c = card(settingsPanel, "SETTINGS", false, vec2(860.0f, 1200.0f));
        auto* closer = c.AddComponent<ActiveSwitch>();
        closer->target = &settingsPanel;
        button(c, "CloseButton", "X", Placement::At(vec2(1.0f), vec2(-20.0f, -20.0f), vec2(110.0f, 110.0f)),
               ui::palette::kRed, closer, "Hide", nullptr, 60.0f);
        // On the menu itself, so the switches' first-run defaults are written when the menu starts.
        auto* sound = menu.AddComponent<SoundSettings>();
        const struct {
            const char* caption;
            const char* method;
            engine::Ref<engine::GameObject>* on;
            engine::Ref<engine::GameObject>* off;
            float y;
        } rows[] = {
            {"MUSIC", "SoundHandler", &sound->soundOn, &sound->soundOff, 300.0f},
            {"SOUND", "MusicHandler", &sound->musicOn, &sound->musicOff, 130.0f},
            {"VIBRATION", "Vibrations", &sound->vibOn, &sound->vibOff, -40.0f},
        };
        for (const auto& row : rows) {
            label(c, std::string(row.caption) + "Caption", row.caption, 60.0f,
                  Placement::At(vec2(0.0f, 0.5f), vec2(250.0f, row.y), vec2(400.0f, 120.0f)));
            const Placement at = Placement::At(vec2(1.0f, 0.5f), vec2(-220.0f, row.y), vec2(260.0f, 120.0f));
            // The "on" button shows while the switch is on; pressing it switches off.
            *row.on = button(c, std::string(row.caption) + "On", "ON", at, ui::palette::kGreen, sound, row.method, 0)
                          .gameObject();
            *row.off = button(c, std::string(row.caption) + "Off", "OFF", at, ui::palette::kGrey, sound, row.method, 1)
                           .gameObject();
        }
        ui::Button& removeAds = button(c, "RemoveAdsButton", "REMOVE ADS",
                                       Placement::Centre(vec2(0.0f, -230.0f), vec2(560.0f, 130.0f)), kTeal, sound,
                                       "InappBuy", "inapp.removeads", 56.0f);
        sound->removeAds = removeAds.gameObject();
        if (removeAdsButton_) removeAdsButton_->BindMethod(sound, "InappBuy", "inapp.removeads");
        GameObject& more = *label(c, "MoreGames", "MORE GAMES SOON", 44.0f,
                                  Placement::Centre(vec2(0.0f, -360.0f), vec2(700.0f, 80.0f)), kTitleYellow)
                                .gameObject();
        sound->moreGames = &more;
        button(c, "UnlockLevelsButton", "UNLOCK LEVELS", Placement::Centre(vec2(-200.0f, -480.0f), vec2(360.0f, 100.0f)),
               ui::palette::kGrey, sound, "unlocklevels", nullptr, 40.0f);
        button(c, "UnlockEpisodesButton", "ALL EPISODES", Placement::Centre(vec2(200.0f, -480.0f), vec2(360.0f, 100.0f)),
               ui::palette::kGrey, sound, "resetmode", nullptr, 40.0f);
        settingsPanel.SetActive(false);
        return settingsPanel;
    }

    void buildBottomBar(GameObject& bar) {
        // Sits above the banner ad's strip at the bottom edge.
        ui::Place(bar, Placement::Bottom(230.0f, kBannerClearance));
        ui::Image& strip = ui::CreateImage(bar, "Strip", {0.05f, 0.08f, 0.22f, 0.85f}, Placement::Fill());
        strip.raycastTarget = true;
        const struct {
            const char* name;
            const char* text;
            vec4 colour;
            const char* panelName;
        } items[] = {
            {"LeaderboardButton", "RANK", ui::palette::kBlue, panels::kLeaderboardPopup},
            {"MultiplayerButton", "MATCH", ui::palette::kRed, nullptr},
            {"BallSelectionButton", "SHOP", kPurple, panels::kBallSelection},
            {"SpinWheelButton", "SPIN", ui::palette::kOrange, panels::kSpinnerPopup},
            {"ScratcherButton", "SCRATCH", kTeal, panels::kScratcherPopup},
        };
        for (int i = 0; i < 5; ++i) {
            const auto& item = items[i];
            const Placement at = Placement::At(vec2(0.1f + 0.2f * static_cast<float>(i), 0.5f), vec2(0.0f), vec2(190.0f, 160.0f));
            ui::Button& b = item.panelName
                                ? button(bar, item.name, item.text, at, item.colour, registry_, "ShowPanelOnButtonClick",
                                         item.panelName, 36.0f)
                                : button(bar, item.name, item.text, at, item.colour, registry_, "HidePanel",
                                         panels::kMainMenu, 36.0f);
            // One line: a long word shrinks instead of breaking.
            if (auto* caption = b.gameObject()->FindChild("Text")) caption->GetComponent<ui::Text>()->wrap = false;
            if (item.panelName) continue;
            // The match is a scene of its own: the menu steps aside first.
            b.BindMethod(registry_, "HidePanel", panels::kBottomBarPanel);
            b.BindMethod(registry_, "SceneSwitch", scenes::kMultiplayerIndex);
        }
    }

    void buildLevelComplete() {
        GameObject& c = card(panel(panels::kLevelComplete), "LEVEL COMPLETE!", false);
        label(c, "Stars", "* * *", 140.0f, Placement::Centre(vec2(0.0f, 150.0f), vec2(700.0f, 180.0f)), kTitleYellow);
        button(c, "NextButton", "NEXT", Placement::Centre(vec2(0.0f, -100.0f), vec2(560.0f, 160.0f)), ui::palette::kGreen,
               hud_, "NextButtonPressed");
        button(c, "HomeButton", "HOME", Placement::Centre(vec2(0.0f, -300.0f), vec2(560.0f, 140.0f)),
               ui::palette::kOrange, hud_, "HomeButtonPressed");
    }

    void buildLevelFail() {
        GameObject& c = card(panel(panels::kLevelFail), "LEVEL FAILED", false);
        ui::Button& revive = button(c, "ReviveButton", "+5 BALLS", Placement::Centre(vec2(0.0f, 140.0f), vec2(560.0f, 160.0f)),
                                    ui::palette::kGreen, nullptr, "");
        revive.gameObject()->SetActive(false);
        hud_->reviveButtonOnLevelFailed = revive.gameObject();
        button(c, "RetryButton", "RETRY", Placement::Centre(vec2(0.0f, -60.0f), vec2(560.0f, 150.0f)), ui::palette::kBlue,
               hud_, "RestartButtonPressed");
        button(c, "HomeButton", "HOME", Placement::Centre(vec2(0.0f, -250.0f), vec2(560.0f, 140.0f)),
               ui::palette::kOrange, hud_, "HomeButtonPressed");
    }

    // Their buttons call the level controller, which the level scene wires each time it loads.
    void buildOtherLevelEnds() {
        GameObject& daily = card(panel(panels::kLevelCompleteDaily), "DAILY LEVEL DONE!", false);
        button(daily, "HomeButton", "HOME", Placement::Centre(vec2(0.0f, -200.0f), vec2(560.0f, 150.0f)),
               ui::palette::kOrange, nullptr, "");
        GameObject& tutorial = card(panel(panels::kLevelCompleteTutorial), "TUTORIAL DONE!", false);
        button(tutorial, "OkButton", "OK", Placement::Centre(vec2(0.0f, -40.0f), vec2(560.0f, 160.0f)),
               ui::palette::kGreen, nullptr, "");
        button(tutorial, "HomeButton", "HOME", Placement::Centre(vec2(0.0f, -240.0f), vec2(560.0f, 140.0f)),
               ui::palette::kOrange, nullptr, "");
        GameObject& bonus = card(panel(panels::kBonusLevel), "BONUS LEVEL!", false);
        ui::Button& no = button(bonus, "NoThanksButton", "NO THANKS", Placement::Centre(vec2(0.0f, -250.0f), vec2(560.0f, 140.0f)),
                                ui::palette::kGrey, registry_, "HidePanel", panels::kBallSelection);
        no.BindMethod(registry_, "HidePanel", panels::kBonusLevel);
    }

    void buildPlaceholders() {
        const std::map<std::string, std::string> titles = {
            {panels::kLevelSelection, "LEVELS"},          {panels::kEpisodeSelection, "EPISODES"},
            {panels::kBallSelection, "BALL SHOP"},        {panels::kTennisBallPanel, "NEW BALL!"},
            {panels::kBonusLevelWatchAd, "WATCH AN AD"},  {panels::kBonusLevelTapToShoot, "TAP TO SHOOT"},
            {panels::kBonusLevelGaveReward, "BONUS COINS!"}, {panels::kLeaderboardPopup, "WORLD RANK"},
            {panels::kSpinnerPopup, "LUCKY SPIN"},        {panels::kScratcherPopup, "SCRATCH CARD"},
            {panels::kMultiplayerPopup, "MATCH"},         {panels::kMultiplayerPlayPanel, "PLAY A MATCH"},
            {panels::kNewModeUnlock, "NEW MODE!"},        {panels::kFreeCoinsPanel, "FREE COINS"},
            {panels::kBallPowerPanel, "BALL POWER"},
        };
        for (const auto& [name, title] : titles) card(panel(name.c_str()), title);
    }

    void buildLoading(GameObject& loading) {
        ui::Image& back = ui::CreateImage(loading, "Background", ui::palette::kWhite, Placement::Fill());
        back.sprite = gradient("loading sky", kSkyBottom, kSkyTop);
        back.raycastTarget = true;
        label(loading, "Title", "LOADING...", 110.0f, Placement::Centre(vec2(0.0f, 120.0f), vec2(900.0f, 160.0f)), kTitleYellow);
        ui::Image& fill = ui::CreateFillBar(loading, "Bar", Placement::Centre(vec2(0.0f, -80.0f), vec2(720.0f, 60.0f)));
        animate(*fill.gameObject(), settings_, "loadingBar").playAutomatically = true;
        fill.gameObject()->GetComponent<engine::Animation>()->clip = "loadingBar";
        ui::Text& percent = label(loading, "Percent", "0 %", 56.0f, Placement::Centre(vec2(0.0f, -180.0f), vec2(400.0f, 90.0f)));
        auto* handler = loading.AddComponent<LoadingHandler>();
        handler->filledImage = &fill;
        handler->percentageText = &percent;
    }

    void addFrameTimeProbe() {
        GameObject* probe = engine_.world().CreateObject("FPSDisplay", root_);
        probe->AddComponent<ui::ImmediateText>();
        probe->AddComponent<FPSDisplay>();
        // A developer's switch, off for players.
        probe->SetActive(false);
    }

    engine::Engine& engine_;
    const SceneSettings& settings_;
    GameObject* root_ = nullptr;
    UI_Manager* registry_ = nullptr;
    GameplayManager* hud_ = nullptr;
    ui::Button* removeAdsButton_ = nullptr;
    std::map<std::string, GameObject*> panelsByName_;
};

}  // namespace

engine::GameObject& Ensure(engine::Engine& engine, const SceneSettings& settings) {
    if (UI_Manager* existing = UI_Manager::instance.get()) return *existing->gameObject();
    return Builder(engine, settings).build();
}

engine::ui::Button* ButtonIn(const std::string& panel, const std::string& path) {
    engine::GameObject* root = UI_Manager::Find(panel);
    engine::GameObject* object = root ? root->FindChild(path) : nullptr;
    return object ? object->GetComponent<engine::ui::Button>() : nullptr;
}

engine::ui::Text* TextIn(const std::string& panel, const std::string& path) {
    engine::GameObject* root = UI_Manager::Find(panel);
    engine::GameObject* object = root ? root->FindChild(path) : nullptr;
    return object ? object->GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace persistent_ui
