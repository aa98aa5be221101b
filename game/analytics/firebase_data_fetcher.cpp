/*
 * Fetches the remote values and spreads them over the component's switches, its list of variables
 * and MyConstants. Control runs through callbacks: Start launches a delayed dependency check,
 * OnDependencies goes on to set the defaults and start the fetch, and FetchComplete copies the
 * values if the service reports success. FetchKeysFromFirebase matches each served key to an entry
 * of remoteConfigVariables and stores it by that entry's type. Until then, and after a failed
 * fetch, the fields keep the values they had. Errors are caught and logged at each stage, so a bad
 * value does not escape into the service's callback.
 */
#include "game/analytics/firebase_data_fetcher.h"

#include "engine/object/reflector.h"
#include "game/core/run_state.h"

#include <cmath>

#include "engine/json/outside_json.h"
#include "engine/log/log.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/reflected_call.h"
#include "sdk/services/service_hub.h"

// Set by Awake and emptied by the run-state reset, so code using it has to allow for an empty
// reference.
engine::Ref<FirebaseDataFetcher> FirebaseDataFetcher::instance;

namespace {
// The constant exists for its initialiser, which registers the reset before the game runs; its
// value is not read, hence maybe_unused. Without the reset, a new run could start with the
// component of the last one.
[[maybe_unused]] const bool kFirebaseDataFetcherRunStateListed = game::ListRunStateReset([] { FirebaseDataFetcher::instance.reset(); });
}  // namespace

// These texts are compared with the served keys in FetchKeysFromFirebase, so each must keep the
// spelling of its remote key.
const char* RemoteConfigVariable::NameOf(FetchVariableName name) {
    switch (name) {
        case NONE: return "NONE";
        case AppOpenAd_OnBecomeActive: return "AppOpenAd_OnBecomeActive";
        case isNewModeSelectionPopupShow: return "isNewModeSelectionPopupShow";
        case GameSoundMute: return "GameSoundMute";
        case Gameplay_Settings: return "Gameplay_Settings";
    }
    // Reached by a value outside the enumeration, such as one cast from a number; the switch has
    // no default case.
    return "NONE";
}

namespace {

sdk::RemoteConfigService& service(engine::Engine& engine) { return sdk::ServiceHub::Of(engine).remoteConfig(); }

}  // namespace

// The type given here decides how a served value is stored: the three BOOL entries go to storeBool
// and Gameplay_Settings goes to storeJson.
std::vector<RemoteConfigVariable> FirebaseDataFetcher::DefaultVariables() {
    auto variable = [](RemoteConfigVariable::FetchVariableName name, RemoteConfigVariable::FetchVariableType type) {
        RemoteConfigVariable v;
        v.fetchVariableName = name;
        v.fetchVariableType = type;
        return v;
    };
    return {variable(RemoteConfigVariable::AppOpenAd_OnBecomeActive, RemoteConfigVariable::BOOL),
            variable(RemoteConfigVariable::isNewModeSelectionPopupShow, RemoteConfigVariable::BOOL),
            variable(RemoteConfigVariable::GameSoundMute, RemoteConfigVariable::BOOL),
            variable(RemoteConfigVariable::Gameplay_Settings, RemoteConfigVariable::JASON)};
}

// Done in Awake so that the reference is there before this component's Start. If there are several
// such components, the last to awake is the one kept.
void FirebaseDataFetcher::Awake() { instance = this; }

void FirebaseDataFetcher::Start() { StartCoroutine(launch()); }

// Waits first, 10 seconds unless initialWaitForWait was changed, and touches the service only
// afterwards.
engine::Coroutine FirebaseDataFetcher::launch() {
    co_await engine::WaitForSecondsRealtime{initialWaitForWait};
    // The callback may come much later, so it holds a Ref and tests it before use instead of
    // relying on a bare this.
    engine::Ref<FirebaseDataFetcher> self(this);
    service(engine()).checkAndFixDependencies([self](sdk::DependencyStatus status) {
        if (self) self->OnDependencies(status);
    });
}

void FirebaseDataFetcher::OnDependencies(sdk::DependencyStatus status) {
    // Stored before the check so that the field also shows the reason when the fetch is not
    // started.
    dependencyStatus = sdk::dependencyStatusName(status);
    if (status != sdk::DependencyStatus::Available) {
        engine::Log::error("Could not resolve all remote-config dependencies: " + dependencyStatus);
        return;
    }
    InitializeFirebase();
}

// Reached only after the dependencies are available. The defaults are handed over before the fetch
// is started.
void FirebaseDataFetcher::InitializeFirebase() {
    // Defaults of keys nothing reads: they show the service is in use.
    service(engine()).setDefaults({{"config_test_string", {"default local string"}},
                                   {"config_test_int", {"1"}},
                                   {"config_test_float", {"1.0"}},
                                   {"config_test_bool", {"false"}}});
    FetchFireBase();
}

// The try covers starting the fetch. An error while the result is handled is caught in
// FetchComplete, which may run after this method has returned.
void FirebaseDataFetcher::FetchFireBase() {
    try {
        FetchDataAsync();
    } catch (const std::exception& e) {
        engine::Log::error(e.what());
    }
}

void FirebaseDataFetcher::FetchDataAsync() {
    engine::Ref<FirebaseDataFetcher> self(this);
    service(engine()).fetch(0.0, [self](sdk::TaskState state) {
        if (self) self->FetchComplete(state);
    });
}

// The task state only chooses the first log line and whether the sound function is called. Whether
// values are copied is decided by the service's own record of the last fetch, which is read even
// after a cancelled or faulted task.
void FirebaseDataFetcher::FetchComplete(sdk::TaskState state) {
    try {
        if (state == sdk::TaskState::Cancelled) {
            engine::Log::info("Fetch canceled.");
        } else if (state == sdk::TaskState::Faulted) {
            engine::Log::info("Fetch encountered an error.");
        } else {
            engine::Log::info("Fetch completed successfully!");
            game::core::callOnFirst("Startobject", "soundRemoteFunc");
        }
        const sdk::LastFetchInfo& info = service(engine()).lastFetchInfo();
        switch (info.status) {
            case sdk::LastFetchStatus::Success: {
                // The callback captures the engine and not this, since it needs nothing but the
                // service to log the fetch time.
                engine::Engine* e = &engine();
                service(engine()).activate([e](bool) {
                    engine::Log::info("Remote data loaded and ready (last fetch time " +
                                      std::to_string(service(*e).lastFetchInfo().fetchTime) + ").");
                });
                FetchKeysFromFirebase();
                break;
            }
            case sdk::LastFetchStatus::Failure:
            case sdk::LastFetchStatus::NoFetchYet:
                // The end time is logged only for a throttled fetch; the other reasons share one
                // message.
                if (info.reason == sdk::FetchFailureReason::Throttled)
                    engine::Log::info("Fetch throttled until " + std::to_string(info.throttledEndTime));
                else
                    engine::Log::info("Fetch failed for unknown reason");
                break;
            case sdk::LastFetchStatus::Pending: engine::Log::info("Latest Fetch call still pending."); break;
        }
    } catch (const std::exception& e) {
        // Also catches what the sound function or the service throws; the steps after the throw
        // are then skipped.
        engine::Log::error(e.what());
    }
}

void FirebaseDataFetcher::storeBool(RemoteConfigVariable& variable, bool value) {
    // Every boolean key sets all three switches: the last one the service lists decides them.
    isAppOpenAdOnBecomeActive = value;
    isNewModeSelectionPopupShow = value;
    GameSoundMute = value;
    // The entry keeps its own value, so getBoolRemoteConfigValue still answers per key after a
    // later key has overwritten the three switches.
    variable.fetchVariableBoal = value;
}

// Keeps the raw text first and then parses it. If parsing throws, the new text stays in the entry
// while jE, the switches and MyConstants keep their old values, and the exception ends the copying
// in FetchKeysFromFirebase.
void FirebaseDataFetcher::storeJson(RemoteConfigVariable& variable, const std::string& text) {
    variable.fetchVariableJson = text;
    jE = ReadGameplaySettings(text);
    // Shares this switch with storeBool, so the key handled later decides it.
    isAppOpenAdOnBecomeActive = jE.Is_AppOpenAdOnBecomeActive;
    gameover_Ad_AfterLevelNumber = jE.gameover_Ad_AfterLevelNumber;
    // Kept equal to the field above, for code that reads the level from MyConstants.
    MyConstants::gameover_Ad_AfterLevelNumber = jE.gameover_Ad_AfterLevelNumber;
}

// Builds a new record without touching the component, so a text refused halfway leaves nothing
// partly changed. Keys it does not know are ignored.
FirebaseDataFetcher::JSONExample FirebaseDataFetcher::ReadGameplaySettings(const std::string& text) {
    const engine::OutsideJson served = engine::ParseOutsideJson(text);
    if (!served.ok()) throw std::runtime_error("Gameplay_Settings is not valid JSON: " + served.error);
    const nlohmann::json& doc = served.value;
    if (!doc.is_object()) throw std::runtime_error("Gameplay_Settings must be a JSON object, got " + engine::ShownText(text));
    // A key missing from the text keeps the default of JSONExample, false or 0, and not the
    // fetcher's own earlier value.
    JSONExample parsed;
    if (doc.contains("Is_AppOpenAdOnBecomeActive")) {
        // The text "true" in quotes or the number 1 is refused; no conversion is tried.
        if (!doc["Is_AppOpenAdOnBecomeActive"].is_boolean())
            throw std::runtime_error("Gameplay_Settings: Is_AppOpenAdOnBecomeActive must be true or false");
        parsed.Is_AppOpenAdOnBecomeActive = doc["Is_AppOpenAdOnBecomeActive"].get<bool>();
    }
    if (doc.contains("gameover_Ad_AfterLevelNumber")) {
        const auto& n = doc["gameover_Ad_AfterLevelNumber"];
        // The type is tested first, so get<long long> sees only integers. 3 passes, while 3.0, -1
        // and 100001 are refused. The upper bound also guarantees that the value fits the int read
        // below.
        if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > 100000)
            throw std::runtime_error("Gameplay_Settings: gameover_Ad_AfterLevelNumber must be a whole number >= 0");
        parsed.gameover_Ad_AfterLevelNumber = n.get<int>();
    }
    return parsed;
}

// Works in two passes over one set of values: first the raw texts, then the typed entries.
void FirebaseDataFetcher::FetchKeysFromFirebase() {
    try {
        const sdk::RemoteValues values = service(engine()).allValues();
        // Emptied first so that keys no longer served disappear. As this map is filled before any
        // value is interpreted, it is complete even if the second loop stops early.
        fetchValue.clear();
        for (const auto& [key, value] : values) fetchValue[key] = value.text;
        for (const auto& [key, value] : values) {
            RemoteConfigVariable* variable = nullptr;
            for (RemoteConfigVariable& v : remoteConfigVariables) {
                // The served key is searched for inside the variable's name, so a key longer than
                // the name does not match. The first fitting entry in list order takes the value.
                if (std::string(RemoteConfigVariable::NameOf(v.fetchVariableName)).find(key) != std::string::npos) {
                    variable = &v;
                    break;
                }
            }
            // A key without an entry is not an error; its text can still be found in fetchValue.
            if (!variable) continue;
            switch (variable->fetchVariableType) {
                case RemoteConfigVariable::INT:
                    variable->fetchVariableInt = value.asInt();
                    break;
                case RemoteConfigVariable::TEXT: variable->fetchVariableString = value.text; break;
                case RemoteConfigVariable::BOOL: storeBool(*variable, value.asBool()); break;
                case RemoteConfigVariable::JASON: storeJson(*variable, value.text); break;
            }
            // Set after the value has been stored, so an entry whose value was refused is not
            // marked by this pass.
            variable->isSynced = true;
        }
    } catch (const std::exception& e) {
        // The try surrounds the whole loop, so the first refused value ends it: entries already
        // stored stay, and later keys are not handled.
        engine::Log::error(std::string("remote config: copying the values stopped: ") + e.what());
    }
}

// Returns a pointer into remoteConfigVariables, which is valid only until that list is changed, or
// null if no entry has the name.
const RemoteConfigVariable* FirebaseDataFetcher::find(RemoteConfigVariable::FetchVariableName name) const {
    for (const RemoteConfigVariable& v : remoteConfigVariables)
        if (v.fetchVariableName == name) return &v;
    return nullptr;
}

// Like the three getters below, reads the field of its own type without looking at the entry's
// type. A BOOL entry has its fetchVariableInt left alone by the fetch, so the caller must ask for
// the matching type. Without an entry the result is 0.
int FirebaseDataFetcher::getIntRemoteConfigValue(RemoteConfigVariable::FetchVariableName name) const {
    const RemoteConfigVariable* v = find(name);
    return v ? v->fetchVariableInt : 0;
}

// Returns text for TEXT entries; a JSON entry's text is kept in another field and read by
// getJasonRemoteConfigValue.
std::string FirebaseDataFetcher::getStringRemoteConfigValue(RemoteConfigVariable::FetchVariableName name) const {
    const RemoteConfigVariable* v = find(name);
    return v ? v->fetchVariableString : "";
}

// False can mean a served false, a missing entry or a value not fetched yet; isSynced on the entry
// tells the last case apart.
bool FirebaseDataFetcher::getBoolRemoteConfigValue(RemoteConfigVariable::FetchVariableName name) const {
    const RemoteConfigVariable* v = find(name);
    return v && v->fetchVariableBoal;
}

// Returns the text as served, even if storeJson could not parse it.
std::string FirebaseDataFetcher::getJasonRemoteConfigValue(RemoteConfigVariable::FetchVariableName name) const {
    const RemoteConfigVariable* v = find(name);
    return v ? v->fetchVariableJson : "";
}

// fetchValue and jE are not listed, so they are reached from C++ and not by name.
void FirebaseDataFetcher::reflect(engine::Reflector<FirebaseDataFetcher>& r) {
    r.field("isAppOpenAdOnBecomeActive", &FirebaseDataFetcher::isAppOpenAdOnBecomeActive)
        .field("isNewModeSelectionPopupShow", &FirebaseDataFetcher::isNewModeSelectionPopupShow)
        .field("GameSoundMute", &FirebaseDataFetcher::GameSoundMute)
        .field("gameover_Ad_AfterLevelNumber", &FirebaseDataFetcher::gameover_Ad_AfterLevelNumber)
        .field("initialWaitForWait", &FirebaseDataFetcher::initialWaitForWait)
        .field("remoteConfigVariables", &FirebaseDataFetcher::remoteConfigVariables)
        .field("dependencyStatus", &FirebaseDataFetcher::dependencyStatus)
        .method("FetchFireBase", &FirebaseDataFetcher::FetchFireBase)
        .method("FetchKeysFromFirebase", &FirebaseDataFetcher::FetchKeysFromFirebase)
        .method("getIntRemoteConfigValue", &FirebaseDataFetcher::getIntRemoteConfigValue)
        .method("getStringRemoteConfigValue", &FirebaseDataFetcher::getStringRemoteConfigValue)
        .method("getBoolRemoteConfigValue", &FirebaseDataFetcher::getBoolRemoteConfigValue)
        .method("getJasonRemoteConfigValue", &FirebaseDataFetcher::getJasonRemoteConfigValue);
}
