/*
 * Plays a short count: StartCounter enlarges the bar and starts a repeating tick, each tick adds
 * one to a stored number, and the tick after the last one closes the show and frees the claim
 * button. Update drives the scale tween used at both ends.
 */
#include "game/economy/coins_counter.h"

#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/coin_ledger.h"

void CoinsCounter::StartCounter() {
    scaleBar(_toSize);
    // A second start replaces the running repeat instead of doubling it. checker is not reset, so
    // the count goes on from where it stood.
    CancelInvoke("Counting");
    InvokeRepeating("Counting", kFirstTick, kTickPeriod, [this] { Counting(); });
}

void CoinsCounter::Counting() {
    // Ten ticks, from 0.1 s to 1.9 s, add one each; the eleventh, at 2.1 s, falls through to the
    // ending.
    if (checker < kTicks) {
        engine::Prefs& prefs = engine().prefs();
        prefs.SetInt(kTickKey, CoinLedger::SaturatingAdd(prefs.GetInt(kTickKey), 1));
        ++checker;
        return;
    }
    scaleBar(_fromSize);
    checker = 0;
    CancelInvoke("Counting");
    if (coinsBarParent) coinsBarParent->SetActive(false);
    if (claimButton) claimButton->interactable = true;
}

void CoinsCounter::scaleBar(glm::vec3 size) {
    engine::GameObject* bar = coinsBar.get();
    if (!bar) return;
    // Starting from the present scale lets a new tween take over midway without a jump.
    const glm::vec3 start = bar->transform().localScale();
    engine::Ref<engine::GameObject> target = bar;
    scale_.begin(kScaleSeconds, EaseType::Linear, [target, start, size](float k) {
        if (target) target->transform().setLocalScale(start + (size - start) * k);
    });
}

void CoinsCounter::Update() { scale_.step(engine().clock().deltaTime()); }

void CoinsCounter::reflect(engine::Reflector<CoinsCounter>& r) {
    r.field("_fromSize", &CoinsCounter::_fromSize)
        .field("_toSize", &CoinsCounter::_toSize)
        .field("coinText", &CoinsCounter::coinText)
        .field("checker", &CoinsCounter::checker)
        .field("coinsBar", &CoinsCounter::coinsBar)
        .field("coinsBarParent", &CoinsCounter::coinsBarParent)
        .field("claimButton", &CoinsCounter::claimButton)
        .method("StartCounter", &CoinsCounter::StartCounter)
        .method("Counting", &CoinsCounter::Counting);
}
