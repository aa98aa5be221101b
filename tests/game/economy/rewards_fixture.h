/*
 * Clears the static state of the fortune wheel, the scratch card and the daily rewards before and
 * after a test, inside the base fixture's own set-up and teardown.
 */
#pragma once
// The progress fixture plus the reward screens' own statics and a frozen wall clock.
#include "../progress/progress_fixture.h"
#include "engine/platform/platform.h"
#include "game/economy/daily_rewards_interface.h"
#include "game/economy/fortune_wheel_manager.h"
#include "game/economy/scratch_system_handler.h"

class RewardsFixture : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        resetRewards();
    }
    void TearDown() override {
        resetRewards();
        ProgressFixture::TearDown();
    }
    static void resetRewards() {
        FortuneWheelManager::ResetStatics();
        ScratchSystemHandler::ResetStatics();
        DailyRewardsInterface::ResetStatics();
    }
    engine::GameObject* hidden(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* o = child(parent, name);
        // Hidden from the start, so a test can tell when the code under test shows it.
        o->SetActive(false);
        return o;
    }
    void setClock(const char* utc) {
        // The text must parse as ISO 8601, because the result is dereferenced here.
        engine.platform().wallClock.Set(*engine::WallClock::ParseIso8601(utc), true);
    }
};
