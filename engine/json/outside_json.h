#pragma once
// JSON that comes from outside the game (driver lines, files, stored values): parsed without
// exceptions escaping, with its nesting bounded, and shown back only in clipped form.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Deep enough for every file and request the game reads; shallow enough for recursive code.
constexpr int kOutsideJsonDepthMax = 128;
// How much of an untrusted value a log line or a record may carry.
constexpr std::size_t kShownTextMax = 240;

struct OutsideJson {
    nlohmann::json value;
    std::string error;        // empty when value is good
    std::size_t errorByte = 0;  // where the problem was found, counted from 1 (0: unknown)
    bool ok() const { return error.empty(); }
};

// The same for readers that keep the keys of an object in the order they were written.
struct OutsideOrderedJson {
    nlohmann::ordered_json value;
    std::string error;
    std::size_t errorByte = 0;
    bool ok() const { return error.empty(); }
};

// The deepest nesting of arrays and objects in text, counted without parsing (strings skipped).
int JsonNestingDepth(std::string_view text);

// Follows JSON text one character at a time and tells which belong to a string literal, its
// quotes included, so a scan of the structure can pass over them.
class JsonStringSkipper {
public:
    bool skips(char c) {
        if (!inString_) {
            inString_ = c == '"';
            return inString_;
        }
        if (escaped_)
            escaped_ = false;
        else if (c == '\\')
            escaped_ = true;
        else if (c == '"')
            inString_ = false;
        return true;
    }

private:
    bool inString_ = false;
    bool escaped_ = false;
};

// Syntax errors, numbers out of range and nesting beyond maxDepth all come back as an error.
OutsideJson ParseOutsideJson(std::string_view text, int maxDepth = kOutsideJsonDepthMax,
                             nlohmann::json::parser_callback_t callback = nullptr);

OutsideOrderedJson ParseOutsideOrderedJson(std::string_view text, int maxDepth = kOutsideJsonDepthMax);

// Text safe for a log line: invalid UTF-8 and control characters escaped, cut at maxChars.
std::string ShownText(std::string_view text, std::size_t maxChars = kShownTextMax);

// A value's compact JSON text, never throwing on bad UTF-8, cut at maxChars.
std::string ShownJson(const nlohmann::json& value, std::size_t maxChars = kShownTextMax);

}  // namespace engine
