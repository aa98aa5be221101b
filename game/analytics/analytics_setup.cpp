/*
 * Completes the analytics set-up of an ad object by filling in the analysis manager's remote
 * entries, adding the components it lacks and asking for the facade's instance. Component and
 * entry steps check what is there first, so a second call does not add them twice.
 */
#include "game/analytics/analytics_setup.h"

#include "engine/object/game_object.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/firebase_data_fetcher.h"
#include "game/analytics/tovel_analysis_manager.h"
#include "game/analytics/tovel_session_analytics_manager.h"

void AddAnalyticsComponents(engine::GameObject& adObject) {
    // Entries already present are kept whole, not merged, and an object without the analysis
    // manager skips this step.
    if (auto* analysis = adObject.GetComponent<TovelAnalysisManager>(); analysis && analysis->remote_Data.empty()) {
        analysis->remote_Data = {
            {"tRoas_Factor", FirebaseRemoteData::NUMBER, 4, "", false, "", {"TrosFactor"}},
            {"tRoas_Value", FirebaseRemoteData::NUMBER, 0, "", false, "", {"tRoasValeue"}},
            {TovelAnalysisManager::kDeviceSettingsEntry, FirebaseRemoteData::JSON, 0, "", false, "", {"OnFetchAdsSettings"}},
            {TovelAnalysisManager::kLowEndDevicesEntry, FirebaseRemoteData::JSON, 0, "", false, "",
             {"OnFetchLowEndDevicesSettings"}},
        };
    }
    // The default variables go to a newly added fetcher; one that is already there keeps its own
    // list.
    if (!adObject.GetComponent<FirebaseDataFetcher>()) {
        adObject.AddComponent<FirebaseDataFetcher>()->remoteConfigVariables = FirebaseDataFetcher::DefaultVariables();
    }
    if (!adObject.GetComponent<TovelSessionAnalyticsManager>()) adObject.AddComponent<TovelSessionAnalyticsManager>();
    AnalyticsManager::Instance();
}
