#pragma once
// Reads the game's remote switches once per run, 10 s after start: the new-mode popup, the
// remote mute rule, the level from which the level-complete screen shows interstitials, and
// the app-open flag.
#include <map>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "game/analytics/remote_config_variable.h"

namespace sdk {
enum class DependencyStatus;
enum class TaskState;
}  // namespace sdk

class FirebaseDataFetcher : public engine::Component {
    TT_COMPONENT(FirebaseDataFetcher)
public:
    struct JSONExample {
        bool Is_AppOpenAdOnBecomeActive = false;
        int gameover_Ad_AfterLevelNumber = 0;
    };

    static engine::Ref<FirebaseDataFetcher> instance;

    bool isAppOpenAdOnBecomeActive = false;
    bool isNewModeSelectionPopupShow = true;
    bool GameSoundMute = true;
    int gameover_Ad_AfterLevelNumber = 2;
    float initialWaitForWait = 10.0f;
    std::vector<RemoteConfigVariable> remoteConfigVariables;
    std::string dependencyStatus = "UnavailableOther";
    std::map<std::string, std::string> fetchValue;
    JSONExample jE;

    // The served Gameplay_Settings text; throws std::runtime_error naming what is wrong.
    static JSONExample ReadGameplaySettings(const std::string& text);

    // The variables this build expects, in their scene order.
    static std::vector<RemoteConfigVariable> DefaultVariables();

    void InitializeFirebase();
    void FetchFireBase();
    void FetchDataAsync();
    void FetchComplete(sdk::TaskState state);
    void FetchKeysFromFirebase();
    int getIntRemoteConfigValue(RemoteConfigVariable::FetchVariableName name) const;
    std::string getStringRemoteConfigValue(RemoteConfigVariable::FetchVariableName name) const;
    bool getBoolRemoteConfigValue(RemoteConfigVariable::FetchVariableName name) const;
    std::string getJasonRemoteConfigValue(RemoteConfigVariable::FetchVariableName name) const;

    void Awake() override;
    void Start() override;

    static void reflect(engine::Reflector<FirebaseDataFetcher>& r);

private:
    engine::Coroutine launch();
    void OnDependencies(sdk::DependencyStatus status);
    void storeBool(RemoteConfigVariable& variable, bool value);
    void storeJson(RemoteConfigVariable& variable, const std::string& text);
    const RemoteConfigVariable* find(RemoteConfigVariable::FetchVariableName name) const;
};
