/*
 * Stores one remote-config value as a record with a slot for each kind of value, and converts the
 * record to and from JSON. Encoding writes the two enums as plain integers, so their numbers are
 * part of the stored format. Decoding starts from a default record and overwrites just the keys it
 * finds, rejecting non-objects and out-of-range enum numbers with a ReflectionError.
 */
#pragma once
// One typed variable of the remote-config fetcher; remote keys are matched against its name.
#include <string>

#include "engine/object/reflection.h"
#include "engine/object/reflector.h"

struct RemoteConfigVariable {
    // Keep existing numbers when adding a name, and raise the limit of 4 passed to enumIn in
    // decode, or the new value will be refused.
    enum FetchVariableName {
        NONE = 0,
        AppOpenAd_OnBecomeActive = 1,
        isNewModeSelectionPopupShow = 2,
        GameSoundMute = 3,
        Gameplay_Settings = 4,
    };
    enum FetchVariableType { INT = 0, TEXT = 1, BOOL = 2, JASON = 3 };

    FetchVariableName fetchVariableName = NONE;
    bool isSynced = false;
    FetchVariableType fetchVariableType = INT;
    int fetchVariableInt = 0;
    bool fetchVariableBoal = false;
    std::string fetchVariableString;
    std::string fetchVariableJson;

    static const char* NameOf(FetchVariableName name);
};

template <>
struct engine::JsonCodec<RemoteConfigVariable> {
    static const char* kind() { return "RemoteConfigVariable"; }
    // All seven fields are written whatever the type is, so unused slots survive a round trip.
    static Json encode(const RemoteConfigVariable& v) {
        return Json{{"fetchVariableName", static_cast<int>(v.fetchVariableName)},
                    {"isSynced", v.isSynced},
                    {"fetchVariableType", static_cast<int>(v.fetchVariableType)},
                    {"fetchVariableInt", v.fetchVariableInt},
                    {"fetchVariableBoal", v.fetchVariableBoal},
                    {"fetchVariableString", v.fetchVariableString},
                    {"fetchVariableJson", v.fetchVariableJson}};
    }
    static RemoteConfigVariable decode(const Json& j) {
        if (!j.is_object()) throw ReflectionError("expected a remote-config variable object");
        RemoteConfigVariable v;
        // Checks the number before it is cast, so no enum field can hold an unlisted value. For
        // example, fetchVariableType 4 throws "fetchVariableType must be 0 to 3".
        auto enumIn = [&](const char* key, int max) {
            const int n = JsonCodec<int>::decode(j.at(key));
            if (n < 0 || n > max) throw ReflectionError(std::string(key) + " must be 0 to " + std::to_string(max));
            return n;
        };
        if (j.contains("fetchVariableName"))
            v.fetchVariableName = static_cast<RemoteConfigVariable::FetchVariableName>(enumIn("fetchVariableName", 4));
        if (j.contains("fetchVariableType"))
            v.fetchVariableType = static_cast<RemoteConfigVariable::FetchVariableType>(enumIn("fetchVariableType", 3));
        if (j.contains("isSynced")) v.isSynced = JsonCodec<bool>::decode(j.at("isSynced"));
        if (j.contains("fetchVariableInt")) v.fetchVariableInt = JsonCodec<int>::decode(j.at("fetchVariableInt"));
        if (j.contains("fetchVariableBoal")) v.fetchVariableBoal = JsonCodec<bool>::decode(j.at("fetchVariableBoal"));
        if (j.contains("fetchVariableString")) v.fetchVariableString = JsonCodec<std::string>::decode(j.at("fetchVariableString"));
        if (j.contains("fetchVariableJson")) v.fetchVariableJson = JsonCodec<std::string>::decode(j.at("fetchVariableJson"));
        return v;
    }
};
