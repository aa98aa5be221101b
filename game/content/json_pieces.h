#pragma once
// A big JSON object cut into documents of its own, one for each member (and one for each member
// of its big object members), so that several threads can decode one file and the pieces can be
// joined back into the very value the whole text decodes to.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::content {

struct JsonPiece {
    std::string text;      // an object of one member: {"key": value}
    std::string outerKey;  // empty: a member of the whole; else a member of that member
    int maxDepth = 0;      // the nesting the piece may have, so the whole keeps its bound
};

// The pieces in the order the text has them; members whose value is an object of more than
// innerAbove bytes are cut further. Nothing when the text is not a plain object this cutting is
// sure of (escapes in keys, a key given twice, text after the object...): decode it whole then.
std::optional<std::vector<JsonPiece>> CutJsonObject(std::string_view text, int maxDepth, std::size_t innerAbove);

// The whole document from its decoded pieces (the same order as cut).
nlohmann::json JoinJsonPieces(const std::vector<JsonPiece>& pieces, std::vector<nlohmann::json>& decoded);

}  // namespace game::content
