/*
 * Serves the panel's buttons: videos are requested through the shop code, a reward for extra balls
 * revives the running level, and the two buy methods change a stored value and the live boss
 * script. The boss script is looked up lazily through boss(), so the panel also works where none
 * exists.
 */
#include "game/economy/ball_power_panel.h"

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/economy/shop_common.h"
#include "game/play/game_manager.h"
#include "game/play/obstacles/boss_level_script.h"

void BallPowerPanel::Start() {
    if (!engine().prefs().HasKey(kIsBossLevelKey)) engine().prefs().SetInt(kIsBossLevelKey, 0);
    boss();
}

BossLevelScript* BallPowerPanel::boss() {
    // A reference that is already set is kept. Otherwise the lookup is repeated on each call until
    // it succeeds, so a boss script that appears after Start is still found.
    if (!bossLevelScript) bossLevelScript = BossLevelScript::instance.get();
    return bossLevelScript.get();
}

void BallPowerPanel::WatchAd(const std::string& kind) { shop::AskRewardedAd(kind); }

void BallPowerPanel::gaveRewardExtraBalls() {
    if (GameManager* manager = GameManager::ins.get()) manager->Revive();
    else engine::Log::warning("BallPowerPanel: no level to revive");
}

void BallPowerPanel::buyButton() {
    auto& prefs = engine().prefs();
    // A missing key counts as 1, so the first call stores 11 and the second 21. This happens with
    // or without a boss script.
    prefs.SetInt(BossLevelScript::kBallHealthPref, prefs.GetInt(BossLevelScript::kBallHealthPref, 1) + kHealthStep);
    if (BossLevelScript* b = boss()) b->ballHealth -= kHealthStep;
}

void BallPowerPanel::buyMassButton() {
    auto& prefs = engine().prefs();
    // Works from the same starting value of 1 in smaller steps: 6, then 11.
    prefs.SetInt(BossLevelScript::kBallmassPref, prefs.GetInt(BossLevelScript::kBallmassPref, 1) + kMassStep);
    if (BossLevelScript* b = boss()) b->ballmass -= kMassStep;
}

void BallPowerPanel::reflect(engine::Reflector<BallPowerPanel>& r) {
    r.field("bossLevelScript", &BallPowerPanel::bossLevelScript)
        .method("WatchAd", &BallPowerPanel::WatchAd)
        .method("gaveRewardPower", &BallPowerPanel::gaveRewardPower)
        .method("gaveRewardMass", &BallPowerPanel::gaveRewardMass)
        .method("gaveRewardExtraBalls", &BallPowerPanel::gaveRewardExtraBalls)
        .method("buyButton", &BallPowerPanel::buyButton)
        .method("buyMassButton", &BallPowerPanel::buyMassButton);
}
