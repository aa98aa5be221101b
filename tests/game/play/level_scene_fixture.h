#pragma once
// The real level scene, built in-process the way the game builds it: the menu first (it makes
// the screens that live for the whole run), then the level of the chosen mode and number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/audio/audio_source.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/sound_manager.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"
#include "game/play/game_manager.h"
#include "game/scenes/game_setup.h"

class LevelSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGame(engine, engine::CommandLine{});
        // What the start-up scene writes on a first run, then a player past the tutorial.
        MyConstants::WriteLevelProgressDefaults();
        MyConstants::WriteStartDefaults();
        engine.prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kYes);
        engine.prefs().SetString("MusicManager", "ON");  // the effects switch
        engine.prefs().SetString("SoundManager", "ON");  // the music switch
        engine.scenes().LoadSceneNow(scenes::kMainIndex);
    }
    // Loads the level scene for that mode and zero-based number and lets it build (0.25 s) and
    // open for throwing (0.9 s later).
    GameManager& loadLevel(const std::string& environment, int number) {
        MyConstants::environmentActive = environment;
        MyConstants::currentLevelManagerStr = MyConstants::ProgressKeyOf(environment);
        GameManager::currentLevelNumber = number;
        // As the level list, retry and next buttons do on the way.
        for (const char* panel : {panels::kLevelFail, panels::kLevelComplete, panels::kLevelCompleteDaily,
                                  panels::kLevelCompleteTutorial, panels::kTennisBallPanel, panels::kBonusLevel})
            UI_Manager::Hide(panel);
        UI_Manager::Hide(panels::kMainMenu);
        UI_Manager::Hide(panels::kLevelSelection);
        UI_Manager::Show(panels::kHudBar);
        engine.scenes().LoadSceneNow(scenes::kGameplayIndex);
        engine.StepSeconds(1.3);
        return *GameManager::ins;
    }

    engine::GameObject* find(const std::string& name) { return engine.world().Find(name); }

    // Every effect that played while `action` ran and the frames after it.
    template <class F>
    std::vector<std::string> effectsDuring(F&& action, int framesAfter = 0) {
        std::vector<std::string> heard;
        engine::AudioSource* player = SoundManager::Instance()->playSound.get();
        int count = player ? player->playCount() : 0;
        const auto note = [&] {
            if (player && player->playCount() != count) heard.push_back(player->clip);
            if (player) count = player->playCount();
        };
        action();
        note();
        for (int i = 0; i < framesAfter; ++i) {
            engine.StepFrames(1);
            note();
        }
        return heard;
    }

    engine::Engine engine;
};
