#pragma once
// One running move of a panel tween: eased share of the way over a duration, then a finish
// step. Lives inside its component and is stepped by its Update, so it stops with it. The panel
// tweens step it with the unscaled frame time: a card shown while the game stands still (time
// scale 0) still opens, and still closes.
#include <algorithm>
#include <functional>

#include "game/ui_anim/easing.h"

struct TweenRun {
    float elapsed = 0.0f;
    float duration = 0.0f;
    EaseType ease = EaseType::Linear;
    bool running = false;
    bool repeat = false;  // starts again at every end, never finishes
    std::function<void(float)> apply;  // eased share of the way, 0 to 1
    std::function<void()> onEnd;       // each end of a repeating run, the finish otherwise
    std::function<void()> finish;

    void begin(float seconds, EaseType e, std::function<void(float)> applyFn, std::function<void()> finishFn = nullptr) {
        elapsed = 0.0f;
        duration = std::max(seconds, 0.0f);
        ease = e;
        apply = std::move(applyFn);
        finish = std::move(finishFn);
        running = true;
    }
    void stop() { running = false; }
    void step(float dt) {
        if (!running) return;
        elapsed += dt;
        const float u = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
        if (apply) apply(Easing::progress(ease, u));
        if (u < 1.0f) return;
        if (repeat) {
            elapsed = 0.0f;
            if (onEnd) onEnd();
            return;
        }
        running = false;
        if (finish) {
            auto done = std::move(finish);
            finish = nullptr;
            done();
        }
    }
};
