#pragma once
// Reads the fields of one JSON object into typed values and collects a message for every
// bad one, each naming the field by its dotted path ("formats.rewarded.fillRate: ...").
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

class JsonFields {
public:
    // path is the dotted path of value itself ("" for the document root).
    JsonFields(const nlohmann::json& value, std::string path, std::vector<std::string>& errors);

    bool isObject() const { return value_.is_object(); }
    bool has(std::string_view key) const;

    // Reports each key that is absent.
    void require(std::initializer_list<const char*> keys);

    // Each reader leaves out untouched when the key is absent or its value is bad.
    void number(const char* key, double& out, double min,
                double max = std::numeric_limits<double>::infinity());
    void integer(const char* key, std::int64_t& out, std::int64_t min, std::int64_t max);
    void text(const char* key, std::string& out, bool mayBeEmpty);

    // The raw value of key (nullptr when absent), marked as read; the caller checks it.
    const nlohmann::json* take(const char* key);

    // Reports every key that no reader asked for, so a misspelt field is never ignored.
    void rejectUnknown();

    std::string pathOf(std::string_view key) const;
    void fail(std::string_view key, std::string_view what);

private:
    const nlohmann::json& value_;
    std::string path_;
    std::vector<std::string>& errors_;
    std::set<std::string, std::less<>> read_;
};

// "1.5", "0", "\"text\"": a value as it would read in the file.
std::string describeJson(const nlohmann::json& value);
std::string describeNumber(double value);

}  // namespace sdk
