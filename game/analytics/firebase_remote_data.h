/*
 * Describes a remote entry and converts it to and from a JSON object, so that entries can be
 * stored and listed as data. The codec writes all the fields but accepts objects in which some are
 * missing, which then keep the struct's defaults.
 */
#pragma once
// One named remote entry of the analysis manager: its local default, replaced by the fetched
// value, and the manager's operations (by name) to call with it once it has arrived.
#include <string>
#include <vector>

#include "engine/object/reflection.h"
#include "engine/object/reflector.h"

struct FirebaseRemoteData {
    // The numbers are written to JSON as they stand, so renumbering would change the meaning of
    // stored entries.
    enum DataType { NUMBER = 0, STRING = 1, BOOLEAN = 2, JSON = 3 };

    std::string name;
    // Tells which of the four DefaultValue fields applies; the codec carries all four regardless.
    DataType type = STRING;
    int DefaultValue_Number = 0;
    std::string DefaultValue_String;
    bool DefaultValue_Boolean = false;
    std::string DefaultValue_Json;
    // Names of TovelAnalysisManager operations taking the entry ("OnFetchAdsSettings", ...).
    std::vector<std::string> onFetched;
};

template <>
struct engine::JsonCodec<FirebaseRemoteData> {
    static const char* kind() { return "FirebaseRemoteData"; }
    static Json encode(const FirebaseRemoteData& d) {
        return Json{{"name", d.name},
                    {"type", static_cast<int>(d.type)},
                    {"DefaultValue_Number", d.DefaultValue_Number},
                    {"DefaultValue_String", d.DefaultValue_String},
                    {"DefaultValue_Boolean", d.DefaultValue_Boolean},
                    {"DefaultValue_Json", d.DefaultValue_Json},
                    {"onFetched", d.onFetched}};
    }
    // Throws ReflectionError if the value is not an object. An empty object gives a STRING entry
    // with empty texts.
    static FirebaseRemoteData decode(const Json& j) {
        if (!j.is_object()) throw ReflectionError("expected a remote entry object");
        FirebaseRemoteData d;
        if (j.contains("name")) d.name = JsonCodec<std::string>::decode(j.at("name"));
        if (j.contains("type")) {
            const int t = JsonCodec<int>::decode(j.at("type"));
            // Checked before the cast, so a 4 is refused instead of becoming a DataType without a
            // name.
            if (t < NUMBER_TYPE_MIN || t > JSON_TYPE_MAX) throw ReflectionError("type must be 0 to 3");
            d.type = static_cast<FirebaseRemoteData::DataType>(t);
        }
        if (j.contains("DefaultValue_Number")) d.DefaultValue_Number = JsonCodec<int>::decode(j.at("DefaultValue_Number"));
        if (j.contains("DefaultValue_String")) d.DefaultValue_String = JsonCodec<std::string>::decode(j.at("DefaultValue_String"));
        if (j.contains("DefaultValue_Boolean")) d.DefaultValue_Boolean = JsonCodec<bool>::decode(j.at("DefaultValue_Boolean"));
        if (j.contains("DefaultValue_Json")) d.DefaultValue_Json = JsonCodec<std::string>::decode(j.at("DefaultValue_Json"));
        if (j.contains("onFetched")) d.onFetched = JsonCodec<std::vector<std::string>>::decode(j.at("onFetched"));
        return d;
    }

private:
    // These bounds repeat the first and last DataType values and must be changed together with
    // them.
    static constexpr int NUMBER_TYPE_MIN = 0;
    static constexpr int JSON_TYPE_MAX = 3;
};
