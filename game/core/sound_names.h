/*
 * Gives the effect and music ids as constants and gathers them into two arrays. SoundManager
 * builds its default tables by walking those arrays and uses each string both as the id and as the
 * clip name. A constant that is missing from its array therefore gets no default entry, and a
 * request for it finds nothing.
 */
#pragma once
// Every effect and music name the game plays, compared exactly.
#include <array>

namespace sounds {

inline constexpr const char* kAddS = "add_s";
inline constexpr const char* kBombBlast = "bomb_blast";
inline constexpr const char* kBowling = "bowling";
inline constexpr const char* kButtonSound = "button_sound";
inline constexpr const char* kCanSpawn = "can_spawn";
inline constexpr const char* kCardBoard = "card_board";
inline constexpr const char* kChainDown = "chain_down";
inline constexpr const char* kChainUp = "chain_up";
inline constexpr const char* kChangeTurn = "change_turn";
inline constexpr const char* kCheer = "cheer";
inline constexpr const char* kClaim = "claim";
inline constexpr const char* kCoinSpawn = "coin_spawn";
inline constexpr const char* kFingerSwipe = "finger_swipe";
inline constexpr const char* kSoftTin = "soft_tin";
inline constexpr const char* kHardTin = "hard_tin";
inline constexpr const char* kHeavyTin = "heavy_tin";
inline constexpr const char* kLaunch = "launch";
inline constexpr const char* kLevelComplete = "level_complete";
inline constexpr const char* kLevelFailed = "level_failed";
inline constexpr const char* kLevelSound = "level_sound";
inline constexpr const char* kOhNo = "oh_no";
inline constexpr const char* kParachute = "parachute";
inline constexpr const char* kTarget = "target";
inline constexpr const char* kSetting = "setting";
inline constexpr const char* kShoot = "shoot";
inline constexpr const char* kSpinner = "spinner";
inline constexpr const char* kStarCollect = "star_collect";
inline constexpr const char* kThroughBall = "through_ball";
inline constexpr const char* kWallBreak = "wall_break";
// Starts with a capital, unlike the ids above. The comparison is case-sensitive and the same
// string names the clip, so a new spelling here has to match the clip as well.
inline constexpr const char* kWistle = "Wistle";

// The size is written by hand. A 31st name without a larger size does not compile, but a larger
// size without a name leaves a null pointer at the end, which DefaultSoundInfos would pass to a
// std::string.
inline constexpr std::array<const char*, 30> kEffects = {
    kAddS,       kBombBlast,  kBowling,       kButtonSound,  kCanSpawn,  kCardBoard,
    kChainDown,  kChainUp,    kChangeTurn,    kCheer,        kClaim,     kCoinSpawn,
    kFingerSwipe, kSoftTin,   kHardTin,       kHeavyTin,     kLaunch,    kLevelComplete,
    kLevelFailed, kLevelSound, kOhNo,         kParachute,    kTarget,    kSetting,
    kShoot,      kSpinner,    kStarCollect,   kThroughBall,  kWallBreak, kWistle,
};

inline constexpr const char* kMainMenuMusic = "main_menu";
inline constexpr const char* kFactoryModeMusic = "factory_mode";
inline constexpr const char* kShipyardModeMusic = "shipyard_mode";
inline constexpr const char* kTrainModeMusic = "train_mode";

// The same rule for the size holds here: raise it together with the list.
inline constexpr std::array<const char*, 4> kMusic = {
    kMainMenuMusic, kFactoryModeMusic, kShipyardModeMusic, kTrainModeMusic};

}  // namespace sounds
