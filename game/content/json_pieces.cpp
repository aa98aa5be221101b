/*
 * Splits the text of one JSON object into small documents that can be decoded apart, and puts the
 * decoded values together again. CutJsonObject finds the members by their brackets and commas,
 * scans big object values once more, and wraps what it finds as one-member objects. The scan works
 * on views into the caller's text; only the finished pieces own copies. JoinJsonPieces matches
 * values to pieces by index, so the decoded values must stay in the order of the cut.
 */
#include "game/content/json_pieces.h"

#include <set>
#include <utility>

#include "engine/json/outside_json.h"

namespace game::content {
namespace {

// The four blanks JSON knows; std::isspace would also take a form feed or a vertical tab.
bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmedJson(std::string_view text) {
    while (!text.empty() && isJsonSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isJsonSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Both views point into the scanned text, so they hold only while that text lives.
struct RawMember {
    std::string_view key;  // as written, between its quotes
    std::string_view value;
};

// The members of an object's text ("{...}", nothing around it), found by their commas and
// brackets outside strings; what the values hold is left to the decoder.
class MemberScanner {
public:
    explicit MemberScanner(std::string_view object) : text_(object) {}

    std::optional<std::vector<RawMember>> members() {
        std::vector<RawMember> out;
        if (text_.size() < 2 || text_.front() != '{' || text_.back() != '}') return std::nullopt;
        at_ = 1;
        skipSpace();
        if (at_ + 1 == text_.size()) return out;
        while (true) {
            skipSpace();
            const auto key = plainKey();
            if (!key) return std::nullopt;
            skipSpace();
            if (at_ >= text_.size() || text_[at_] != ':') return std::nullopt;
            ++at_;
            const std::size_t start = at_;
            const auto end = valueEnd();
            if (!end) return std::nullopt;
            const std::string_view value = trimmedJson(text_.substr(start, *end - start));
            if (value.empty()) return std::nullopt;
            out.push_back({*key, value});
            // One past the ',' or '}'. After a comma the loop wants another key, so {"a":1,} is
            // refused when plainKey meets the brace.
            at_ = *end + 1;
            if (text_[*end] == '}') break;
        }
        // Catches an object that closes before the text does, as in {"a":1}{}.
        if (at_ != text_.size()) return std::nullopt;
        return out;
    }

private:
    void skipSpace() {
        while (at_ < text_.size() && isJsonSpace(text_[at_])) ++at_;
    }

    // A key without escapes, so its text is its value.
    std::optional<std::string_view> plainKey() {
        if (at_ >= text_.size() || text_[at_] != '"') return std::nullopt;
        const std::size_t start = ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            if (text_[at_] == '\\') return std::nullopt;
            ++at_;
        }
        if (at_ >= text_.size()) return std::nullopt;
        // at_++ gives the closing quote's position for the length, then steps past it.
        return text_.substr(start, at_++ - start);
    }

    // Where the value that starts here ends: the first ',' or '}' outside strings and brackets.
    std::optional<std::size_t> valueEnd() {
        // Both kinds of bracket share one count: in [1,2],"b":3 the first comma is passed at depth
        // 1 and the second ends the value. A mismatched pair such as [1} is left for the decoder
        // to refuse.
        int depth = 0;
        engine::JsonStringSkipper strings;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (strings.skips(c)) continue;
            switch (c) {
                case '[':
                case '{': ++depth; break;
                case ']':
                case '}':
                    if (depth == 0) return c == '}' ? std::optional<std::size_t>(at_) : std::nullopt;
                    --depth;
                    break;
                case ',':
                    if (depth == 0) return at_;
                    break;
                default: break;
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

std::string memberDocument(std::string_view key, std::string_view value) {
    std::string text;
    text.reserve(key.size() + value.size() + 5);
    text.append("{\"").append(key).append("\":").append(value).append("}");
    return text;
}

}  // namespace

// With innerAbove 10, {"a":1,"b":{"x":1,"y":2}} gives {"a":1}, {"b":{}}, then {"x":1} and {"y":2}
// with outerKey b, since b's value has 13 bytes.
std::optional<std::vector<JsonPiece>> CutJsonObject(std::string_view text, int maxDepth, std::size_t innerAbove) {
    const auto members = MemberScanner(trimmedJson(text)).members();
    if (!members) return std::nullopt;
    std::vector<JsonPiece> pieces;
    std::set<std::string_view> keys;
    for (const RawMember& m : *members) {
        // A key given twice keeps only its last value: the whole decoder knows how.
        if (!keys.insert(m.key).second) return std::nullopt;
        std::optional<std::vector<RawMember>> inner;
        // If the inner scan gives up, say on an escaped key, the member stays one piece.
        if (m.value.front() == '{' && m.value.size() > innerAbove) inner = MemberScanner(m.value).members();
        if (!inner || inner->empty()) {
            pieces.push_back({memberDocument(m.key, m.value), {}, maxDepth});
            continue;
        }
        // An empty object first: it checks the key and stands for the member in the join.
        pieces.push_back({memberDocument(m.key, "{}"), {}, maxDepth});
        // These sit one object less deep than in the whole text, so their bound drops by one.
        for (const RawMember& i : *inner)
            pieces.push_back({memberDocument(i.key, i.value), std::string(m.key), maxDepth - 1});
    }
    return pieces;
}

nlohmann::json JoinJsonPieces(const std::vector<JsonPiece>& pieces, std::vector<nlohmann::json>& decoded) {
    nlohmann::json whole = nlohmann::json::object();
    for (std::size_t i = 0; i < pieces.size() && i < decoded.size(); ++i) {
        for (auto member = decoded[i].begin(); member != decoded[i].end(); ++member) {
            // The placeholder has set whole[outerKey] to {} by now; coming after the inner
            // members, it would wipe them out.
            nlohmann::json& into = pieces[i].outerKey.empty() ? whole : whole[pieces[i].outerKey];
            into[member.key()] = std::move(*member);
        }
    }
    return whole;
}

}  // namespace game::content
