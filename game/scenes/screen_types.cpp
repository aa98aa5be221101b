#include "game/scenes/screen_types.h"

#include "game/ads/ad_controller.h"
#include "game/ads/audio_mob_manager.h"
#include "game/ads/inapp_review_manager.h"
#include "game/ads/native_android_rate_dialog_listener.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/tovel_analysis_manager.h"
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
#include "game/economy/daily_rewards.h"
#include "game/economy/daily_rewards_interface.h"
#include "game/economy/fortune_wheel_manager.h"
#include "game/economy/item_selection_manager.h"
#include "game/economy/no_video_alert_dialog_manager.h"
#include "game/economy/purchaser.h"
#include "game/economy/royal_collecting_controller.h"
#include "game/economy/scratch_system.h"
#include "game/economy/scratch_system_handler.h"
#include "game/launcher/game_play_ui_controller.h"
#include "game/launcher/gameplay_manager.h"
#include "game/launcher/random_throughable_item_ui_manager.h"
#include "game/menu/startobject.h"
#include "game/play/environment_handler.h"
#include "game/play/filling_level_complete_bar.h"
#include "game/play/game_manager.h"
#include "game/play/level_builder.h"
#include "game/progress/achievements_system_custom.h"
#include "game/progress/leader_board.h"
#include "game/progress/level_manager.h"
#include "game/progress/world_rank_screen.h"

const game::content::ComponentCatalogue& ScreenComponentTypes() {
    // A fixed table, made on first use.
    static const game::content::ComponentCatalogue types = [] {
        game::content::ComponentCatalogue c;
        c.add<AchievementsSystemCustom>()
            .add<ActiveSwitch>()
            .add<AdController>()
            .add<AnalyticsManager>()
            .add<AudioMobManager>()
            .add<ButtonSound>()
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
            .add<HapticFeedback>()
            .add<InappReviewManager>()
            .add<ItemSelectionManager>()
            .add<LeaderBoard>()
            .add<LevelBuilder>()
            .add<LevelManager>()
            .add<LoadingHandler>()
            .add<LoadSceneManager>()
            .add<MenuManager>()
            .add<NativeAndroidRateDialogListener>()
            .add<NextSceneLoadingPercentage>()
            .add<NoVideoAlertDialogManager>()
            .add<Play>()
            .add<Purchaser>()
            .add<RandomThroughableItemUIManager>()
            .add<RetryButtonEvents>()
            .add<RoyalCollectingController>()
            .add<ScratchSystem>()
            .add<ScratchSystemHandler>()
            .add<SoundManager>()
            .add<SoundSettings>()
            .add<Startobject>()
            .add<TimeManager>()
            .add<TimeScaleManager>()
            .add<TovelAnalysisManager>()
            .add<UI_Manager>()
            .add<UiController>()
            .add<UpdateText>()
            .add<WorldRankScreen>();
        return c;
    }();
    return types;
}
