#pragma once
// Reads values out of a JSON document while keeping track of where they are, so that every
// complaint names its place as a JSON pointer. Complaints are collected, not thrown: one pass
// over a file reports all that is wrong with it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/content_error.h"
#include "game/content/level_template.h"

namespace game::content {

using Json = nlohmann::json;
using KeyList = std::vector<std::string_view>;

// JSON pointer of a member or an element below `place` ("" is the whole document).
std::string memberPlace(const std::string& place, std::string_view key);
std::string elementPlace(const std::string& place, std::size_t index);

// "a string (\"abc\")", "an array", "a number (3.5)" ...
std::string describeValue(const Json& value);

class JsonReader {
public:
    JsonReader(std::string file, std::vector<ContentError>& errors,
               std::vector<ContentError>& warnings);

    const std::string& file() const { return file_; }
    std::size_t errorCount() const { return errors_.size(); }

    void fail(const std::string& place, std::string problem);
    void warn(const std::string& place, std::string problem);

    // An object whose keys are all in `allowed` and that holds every key of `required`.
    // `elsewhere` lists keys that are valid on other records of the same file, so a key that
    // merely sits in the wrong place is told apart from a misspelt one.
    bool object(const Json& value, const std::string& place, const KeyList& allowed,
                const KeyList& required = {}, std::string_view what = "",
                const KeyList& elsewhere = {});
    bool array(const Json& value, const std::string& place, std::size_t minSize,
               std::size_t maxSize);

    std::optional<double> number(const Json& value, const std::string& place, double lo,
                                 double hi);
    std::optional<int> integer(const Json& value, const std::string& place, int lo, int hi);
    std::optional<bool> boolean(const Json& value, const std::string& place);
    std::optional<std::string> text(const Json& value, const std::string& place);
    std::optional<Vec3> vec3(const Json& value, const std::string& place, double lo, double hi);
    // Index of the text in `names`.
    std::optional<std::size_t> choice(const Json& value, const std::string& place,
                                      const KeyList& names);

    // Member readers: `fallback` when the key is absent, nullopt (and a complaint) when bad.
    std::optional<double> numberOr(const Json& object, const std::string& place,
                                   std::string_view key, double lo, double hi, double fallback);
    std::optional<int> integerOr(const Json& object, const std::string& place, std::string_view key,
                                 int lo, int hi, int fallback);
    std::optional<bool> booleanOr(const Json& object, const std::string& place,
                                  std::string_view key, bool fallback);

private:
    std::string file_;
    std::vector<ContentError>& errors_;
    std::vector<ContentError>& warnings_;
};

// The closest key to `key` among `candidates` when it is plausibly a slip of the keyboard.
std::optional<std::string_view> closestKey(std::string_view key, const KeyList& candidates);

// "a", "b" and "c"
std::string quotedList(const KeyList& names);

}  // namespace game::content
