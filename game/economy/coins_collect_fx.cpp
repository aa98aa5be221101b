/*
 * Spawns copies of an object one after another from coroutines, places each at the origin plus an
 * offset and destroys it after a fixed lifetime. The public calls first choose the origin and then
 * start a sequence. The sequences read that shared field on every pass, so choosing another origin
 * also redirects a burst already under way.
 */
#include "game/economy/coins_collect_fx.h"

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/object/reflector.h"

void CoinsCollectFx::ButtonPressed(int index) {
    if (index < 0) {
        ButtonPressed();
        return;
    }
    if (index >= static_cast<int>(origins.size())) {
        engine::Log::warning("coins fx: no origin " + std::to_string(index));
        return;
    }
    origin = origins[static_cast<std::size_t>(index)];
    StartCoroutine(coinSequence());
}

void CoinsCollectFx::ButtonPressed() {
    // Looks at the first three origins at most. If none has an enabled animator, the earlier
    // origin stays; with no origin at all, the sequence runs through without spawning.
    for (std::size_t i = 0; i < origins.size() && i < 3; ++i) {
        engine::GameObject* candidate = origins[i].get();
        auto* animator = candidate ? candidate->GetComponent<engine::Animator>() : nullptr;
        if (animator && animator->enabled()) {
            origin = candidate;
            break;
        }
    }
    StartCoroutine(coinSequence());
}

void CoinsCollectFx::spawnSpins(int count) {
    // The effect's own object becomes both the thing to copy and the place to spawn from.
    origin = gameObject();
    StartCoroutine(spinSequence(count));
}

// Needs a live origin, which both sequences test just before the call. The copy starts as a child
// of origin and stays there when parent is not set.
engine::GameObject* CoinsCollectFx::spawnCopy(const engine::GameObject& source) {
    engine::GameObject* copy = engine::Instantiate(source, origin->transform().position(), glm::quat(1, 0, 0, 0), origin.get());
    return copy;
}

engine::Coroutine CoinsCollectFx::coinSequence() {
    // The bound is inclusive: an amount of 10 gives 11 copies, the last one 2 s after the first at
    // a rate of 0.2.
    for (int i = 0; i <= amount; ++i) {
        // Tested on each pass, because either object can be destroyed during the waits.
        if (coin && origin) {
            engine::GameObject* copy = spawnCopy(*coin);
            copy->SetActive(true);
            copy->transform().setLocalScale(glm::vec3(kCoinScale));
            copy->transform().setPosition(origin->transform().position() + offsetOrigin);
            if (parent) copy->SetParent(parent.get(), true);
            // The lifetime runs per copy: 0.5 + 0.5 = 1 s by default, so early copies vanish while
            // later ones still appear.
            engine::Destroy(copy, time + kExtraLifetime);
        }
        co_await engine::WaitForSeconds{rate};
    }
}

engine::Coroutine CoinsCollectFx::spinSequence(int count) {
    for (int i = 0; i <= count; ++i) {
        if (origin) {
            engine::GameObject* copy = spawnCopy(*origin);
            // The copy is a copy of this effect too: it must not burst again.
            for (auto* fx : copy->GetComponentsInChildren<CoinsCollectFx>(true)) engine::Destroy(fx);
            copy->transform().setPosition(origin->transform().position() + offsetOrigin);
            if (parent) copy->SetParent(parent.get(), true);
            engine::Destroy(copy, time + kExtraLifetime);
        }
        co_await engine::WaitForSeconds{rate};
    }
}

void CoinsCollectFx::OnDisable() {
    // Done on disable, so the button's return does not depend on a sequence reaching its end.
    if (claimButton) claimButton->SetActive(true);
}

void CoinsCollectFx::reflect(engine::Reflector<CoinsCollectFx>& r) {
    r.field("origin", &CoinsCollectFx::origin)
        .field("origins", &CoinsCollectFx::origins)
        .field("destination", &CoinsCollectFx::destination)
        .field("offsetDestination", &CoinsCollectFx::offsetDestination)
        .field("coin", &CoinsCollectFx::coin)
        .field("parent", &CoinsCollectFx::parent)
        .field("offsetOrigin", &CoinsCollectFx::offsetOrigin)
        .field("amount", &CoinsCollectFx::amount)
        .field("time", &CoinsCollectFx::time)
        .field("rate", &CoinsCollectFx::rate)
        .field("claimButton", &CoinsCollectFx::claimButton)
        .method("ButtonPressed", static_cast<void (CoinsCollectFx::*)(int)>(&CoinsCollectFx::ButtonPressed))
        .method("spawnSpins", &CoinsCollectFx::spawnSpins);
}
