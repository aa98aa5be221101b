/*
 * Builds the one table that ties component type names to the types themselves. The screen builder
 * gets it through scene_screens::Parts, and the wiring check looks types up in it by name and then
 * asks the entry for a method. The table is filled in a single chained expression the first time
 * it is asked for and is shared, unchanged, from then on. Each type in the chain has to be
 * declared before add can name it, which is what the long run of includes is for.
 */
#include "game/scenes/screen_types.h"

#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "game/ads/ad_controller.h"
#include "game/ads/three_tier_manager.h"
#include "game/ads/audio_mob_manager.h"
#include "game/ads/banner_ad_script.h"
#include "game/ads/banner_handler_custom.h"
#include "game/ads/canvas_no_internet_popup.h"
#include "game/ads/inactivity_countdown.h"
#include "game/ads/inapp_review_manager.h"
#include "game/ads/internet_connectivity_manager.h"
#include "game/ads/native_android_rate_dialog_listener.h"
#include "game/ads/native_banner_script.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/tovel_analysis_manager.h"
#include "game/bowling/bowling_mini_game.h"
#include "game/bowling/nob_slider.h"
#include "game/core/active_switch.h"
#include "game/core/button_sound.h"
#include "game/core/exit_button_events.h"
#include "game/core/fps_display.h"
#include "game/core/haptic_feedback.h"
#include "game/core/load_scene_manager.h"
#include "game/core/loading_handler.h"
#include "game/core/menu_manager.h"
#include "game/core/next_scene_loading_percentage.h"
#include "game/core/play.h"
#include "game/core/retry_button_events.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_settings.h"
#include "game/core/time_manager.h"
#include "game/core/time_scale_manager.h"
#include "game/core/ui_controller.h"
#include "game/core/ui_manager.h"
#include "game/core/update_text.h"
#include "game/economy/ball_picture.h"
#include "game/economy/ball_power_panel.h"
#include "game/economy/ball_selection_manager.h"
#include "game/economy/car_selection.h"
#include "game/economy/item_detail.h"
#include "game/economy/daily_rewards.h"
#include "game/economy/daily_rewards_interface.h"
#include "game/economy/fortune_wheel_manager.h"
#include "game/economy/item_selection_manager.h"
#include "game/economy/no_video_alert_dialog_manager.h"
#include "game/economy/purchaser.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/economy/rate_us_custom.h"
#include "game/economy/unlock_the_ball.h"
#include "game/launcher/game_play_ui_controller.h"
#include "game/launcher/gameplay_manager.h"
#include "game/launcher/random_throughable_item_ui_manager.h"
#include "game/match/item_selection_multiplayer.h"
#include "game/match/multiplayer_ui_manager.h"
#include "game/economy/scratch_system.h"
#include "game/economy/scratch_system_handler.h"
#include "game/menu/startobject.h"
#include "game/play/environment_handler.h"
#include "game/play/filling_level_complete_bar.h"
#include "game/play/game_manager.h"
#include "game/play/level_builder.h"
#include "game/economy/claim_transition.h"
#include "game/economy/coins_collect_fx.h"
#include "game/economy/coins_counter.h"
#include "game/economy/coins_manager.h"
#include "game/economy/get_free_coins.h"
#include "game/menu/bottom_bar.h"
#include "game/menu/newmodeunlock.h"
#include "game/progress/episode_info.h"
#include "game/progress/episode_selection.h"
#include "game/progress/level_complete.h"
#include "game/progress/level_failed.h"
#include "game/progress/level_manager.h"
#include "game/progress/rewarded_ad_counter.h"
#include "game/progress/star_shape.h"
#include "game/progress/stars_show.h"
#include "game/ui_anim/animation_speed_handler.h"
#include "game/ui_anim/ball_animation_loading.h"
#include "game/ui_anim/transition_alpha.h"
#include "game/ui_anim/transition_color.h"
#include "game/ui_anim/transition_jelly.h"
#include "game/ui_anim/transition_move.h"
#include "game/ui_anim/transition_move_custom.h"
#include "game/ui_anim/transition_rotate.h"
#include "game/ui_anim/transition_scale.h"
#include "game/ui_anim/tween_position.h"
#include "game/ui_anim/tween_rotation.h"
#include "game/ui_anim/tween_scaling.h"
#include "game/progress/achievements_system_custom.h"
#include "game/progress/leader_board.h"
#include "game/progress/world_rank_screen.h"

// Hands out the shared table by const reference, so callers can look types up but not add their
// own. A type left out still compiles; it shows up at run time, when wiring_check's checkTypeCall
// gets null from find and reports "no component type" for a reward target or call that names it.
// Components that only code attaches need no entry: the splash scene adds MyConstants with
// AddComponent, and it is not in the list.
const game::content::ComponentCatalogue& ScreenComponentTypes() {
    // A fixed table, made on first use.
    static const game::content::ComponentCatalogue types = [] {
        // The initialiser runs once even if several threads arrive together, the others waiting
        // for it to finish. Nothing called from here may ask for ScreenComponentTypes() again, as
        // entering a local static's initialiser a second time while it runs is undefined
        // behaviour.
        game::content::ComponentCatalogue c;
        // To make a type known, include its header and put one more add in the chain. The chain
        // fills c only as long as add returns the catalogue it was called on; with a copy, c would
        // keep the first entry alone. Class names go in as the code spells them, so bottomBar,
        // levelFailed and newmodeunlock keep their small first letter. Three entries, RectMask,
        // Scrollbar and ScrollRect, come from engine::ui and not from the game.
        c.add<AchievementsSystemCustom>()
            .add<ActiveSwitch>()
            .add<AdController>()
            .add<AnimationSpeedHandler>()
            .add<AnalyticsManager>()
            .add<AudioMobManager>()
            .add<bottomBar>()
            .add<ButtonSound>()
            .add<ClaimTransition>()
            .add<CoinsCollectFx>()
            .add<CoinsCounter>()
            .add<CoinsManager>()
            .add<EpisodeInfo>()
            .add<EpisodeSelection>()
            .add<banneradscript>()
            .add<BannerHandlerCustom>()
            .add<BowlingMiniGame>()
            .add<CanvasNoInternetPopup>()
            .add<BallAnimationLoading>()
            .add<BallPicture>()
            .add<BallPowerPanel>()
            .add<BallSelectionManager>()
            .add<CarSelection>()
            .add<DailyRewards>()
            .add<DailyRewardsInterface>()
            .add<EnvironmentHandler>()
            .add<ExitButtonEvents>()
            .add<FillingLevelCompleteBar>()
            .add<FortuneWheelManager>()
            .add<FPSDisplay>()
            .add<GameManager>()
            .add<GamePlayUIController>()
            .add<GameplayManager>()
            .add<GetFreeCoins>()
            .add<HapticFeedback>()
            .add<InactivityCountdown>()
            .add<InappReviewManager>()
            .add<InternetConnectivityManager>()
            .add<ItemDetail>()
            .add<ItemSelectionManager>()
            .add<ItemSelectionMultiplayer>()
            .add<LeaderBoard>()
            .add<LevelBuilder>()
            .add<LevelComplete>()
            .add<levelFailed>()
            .add<LevelManager>()
            .add<LoadingHandler>()
            .add<LoadSceneManager>()
            .add<MenuManager>()
            .add<MultiplayerUIManager>()
            .add<NativeAndroidRateDialogListener>()
            .add<newmodeunlock>()
            .add<nativeBannerScript>()
            .add<NextSceneLoadingPercentage>()
            .add<NobSlider>()
            .add<NoVideoAlertDialogManager>()
            .add<Play>()
            .add<Purchaser>()
            .add<RandomThroughableItemUIManager>()
            .add<engine::ui::RectMask>()
            .add<RateUsCustom>()
            .add<RetryButtonEvents>()
            .add<RewardedAdCounter>()
            .add<RoyalCollectingController>()
            .add<engine::ui::Scrollbar>()
            .add<engine::ui::ScrollRect>()
            .add<SoundManager>()
            .add<SoundSettings>()
            .add<StarShape>()
            .add<StarsShow>()
            .add<ScratchSystem>()
            .add<ScratchSystemHandler>()
            .add<Startobject>()
            .add<TimeManager>()
            .add<ThreeTierManager>()
            .add<TimeScaleManager>()
            .add<TovelAnalysisManager>()
            .add<TransitionAlpha>()
            .add<TransitionColor>()
            .add<TransitionJelly>()
            .add<TransitionMove>()
            .add<TransitionMoveCUSTOM>()
            .add<TransitionRotate>()
            .add<TransitionScale>()
            .add<TweenPosition>()
            .add<TweenRotation>()
            .add<TweenScaling>()
            .add<UI_Manager>()
            .add<UnlockTheBall>()
            .add<UiController>()
            .add<UpdateText>()
            .add<WorldRankScreen>();
        // Returned by value: the contents of c pass into the static, and the local name ends with
        // the lambda.
        return c;
    }();
    // Later calls skip straight to this line and give the same object, so the wiring check can ask
    // for it for each call it tests without building anything. The reference stays good until
    // statics are destroyed at exit; code that runs during that teardown should not count on it.
    return types;
}
