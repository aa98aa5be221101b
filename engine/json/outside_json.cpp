/*
 * Parses JSON text into a result that carries either a value or an error message, and turns text
 * or values into short strings for display. Both parse functions go through parsedOutside, which
 * measures nesting before it lets the parser build anything. Error messages pass through
 * ShownText, because the parser's message can quote the input.
 */
#include "engine/json/outside_json.h"

#include <cstdio>

namespace engine {
namespace {

// maxChars counts bytes, and the dots come on top of it. With "abé" (4 bytes) and a limit of 3,
// the cut would split the é, so it moves back to 2 and gives "ab...".
std::string clipped(std::string text, std::size_t maxChars) {
    if (text.size() <= maxChars) return text;
    // Never cut inside a UTF-8 sequence.
    std::size_t end = maxChars;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text + "...";
}

}  // namespace

int JsonNestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    JsonStringSkipper strings;
    for (const char c : text) {
        if (strings.skips(c)) continue;
        switch (c) {
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                break;
            case ']':
            case '}':
                // A stray closer at depth 0 is ignored, so it can't hide nesting that follows; the
                // parser reports the syntax error.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

namespace {

template <typename Result, typename Callback>
Result parsedOutside(std::string_view text, int maxDepth, Callback callback) {
    Result out;
    // With a limit of 128, text that opens 129 arrays is refused here, with errorByte left at 0.
    if (JsonNestingDepth(text) > maxDepth) {
        out.error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return out;
    }
    try {
        out.value = decltype(out.value)::parse(text.begin(), text.end(), std::move(callback));
    } catch (const nlohmann::json::parse_error& e) {
        out.error = ShownText(e.what());
        out.errorByte = e.byte;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double, for one.
        out.error = ShownText(e.what());
    }
    if (!out.ok()) out.value = nullptr;
    return out;
}

}  // namespace

OutsideJson ParseOutsideJson(std::string_view text, int maxDepth, nlohmann::json::parser_callback_t callback) {
    return parsedOutside<OutsideJson>(text, maxDepth, std::move(callback));
}

OutsideOrderedJson ParseOutsideOrderedJson(std::string_view text, int maxDepth) {
    return parsedOutside<OutsideOrderedJson>(text, maxDepth, nlohmann::ordered_json::parser_callback_t(nullptr));
}

std::string ShownText(std::string_view text, std::size_t maxChars) {
    // Escaping through a JSON string keeps valid UTF-8 readable and marks the rest.
    const std::string quoted =
        nlohmann::json(std::string(text.substr(0, maxChars * 4))).dump(-1, ' ', false,
                                                                      nlohmann::json::error_handler_t::replace);
    return clipped(quoted.substr(1, quoted.size() - 2), maxChars);
}

std::string ShownJson(const nlohmann::json& value, std::size_t maxChars) {
    return clipped(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), maxChars);
}

}  // namespace engine
