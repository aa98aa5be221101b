// A file cut into pieces decodes, once joined, to exactly what the whole text decodes to, and a
// text the whole decoder refuses is never let through by its pieces.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/outside_json.h"
#include "game/content/json_pieces.h"
#include "game/content/screen_library.h"

namespace {

using game::content::CutJsonObject;
using game::content::JoinJsonPieces;
using game::content::JsonPiece;

// Result of decoding one text by its pieces. `cut` stays false when CutJsonObject gives nothing
// back, and then `good` says nothing about the text. `joined` is filled only when both flags are
// true; otherwise it remains a null JSON value.
struct PieceDecode {
    bool cut = false;
    bool good = false;  // every piece decoded
    nlohmann::json joined;
};

PieceDecode decodedInPieces(const std::string& text, int maxDepth) {
    PieceDecode out;
    const auto pieces = CutJsonObject(text, maxDepth, 0);
    if (!pieces) return out;
    out.cut = true;
    out.good = true;
    std::vector<nlohmann::json> decoded;
    for (const JsonPiece& piece : *pieces) {
        // Each piece carries its own depth limit, so that limit is used here and not the
        // `maxDepth` given for the whole text.
        engine::OutsideJson one = engine::ParseOutsideJson(piece.text, piece.maxDepth);
        out.good = out.good && one.ok();
        // The value is stored even when the piece failed, so `decoded` keeps one entry per piece
        // in the same order as `pieces`, which is how the two lists are handed to JoinJsonPieces.
        decoded.push_back(std::move(one.value));
    }
    if (out.good) out.joined = JoinJsonPieces(*pieces, decoded);
    return out;
}

// One text and the depth it may reach. No expected result is stored: good and bad texts are held
// to the same rule, with the whole decode as the reference.
struct CutCase {
    const char* what;
    std::string text;
    int maxDepth = engine::kOutsideJsonDepthMax;
};

class JsonPiecesTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(JsonPiecesTest, JoinedPiecesAreTheWholeOrTheWholeIsDecodedInstead) {
    const CutCase& c = GetParam();
    const engine::OutsideJson whole = engine::ParseOutsideJson(c.text, c.maxDepth);
    const PieceDecode pieces = decodedInPieces(c.text, c.maxDepth);
    if (!pieces.cut || !pieces.good) {
        // Decoded whole then: only worth knowing that a good text is not refused by its pieces
        // for no reason of its own.
        if (whole.ok() && pieces.cut) ADD_FAILURE() << c.what << ": a piece of a good text was refused";
        return;
    }
    // This has to stop the test, because comparing with the value of a refused text would prove
    // nothing.
    ASSERT_TRUE(whole.ok()) << c.what << ": the pieces let through a text the whole refuses: " << whole.error;
    EXPECT_EQ(pieces.joined, whole.value) << c.what;
}

// With a key given twice the whole decoder keeps the last, so the repeated "s" must join to {"s":
// {"b": 2}} with no trace of "a". For the depth cases, three nested objects just fit a bound of 3,
// while the extra array in [1] makes four levels, as do one object and three arrays in [[[1]]].
const CutCase kCutCases[] = {
    {"nested sections", R"({"colours": {"red": [1, 0, 0]}, "screens": {"a": {"kind": "panel", "children": [{"name": "x"}]}, "b": {}}})"},
    {"strings with brackets, commas and quotes",
     R"({"s": {"a": "x,}{\"y", "b": [1, {"c": "]"}], "c": "\\"}, "t": "{"})"},
    {"a section key given twice keeps the last", R"({"s": {"a": 1, "a": 2}, "t": {"a": [3]}})"},
    {"a file key given twice keeps the last", R"({"s": {"a": 1}, "s": {"b": 2}})"},
    {"escapes in keys", R"({"s\"q": {"a\u0041": 1}, "t": 2})"},
    {"whitespace everywhere", " \n\t{ \"s\" :\r\n { \"a\" : 1 , \"b\" :{ } } , \"t\" : [ ] }\n "},
    {"empty", "{}"},
    {"empty section", R"({"s": {}})"},
    {"numbers and literals", R"({"s": {"a": -1.5e3, "b": true, "c": null, "d": 18446744073709551615}})"},
    {"text after the object", R"({"s": {"a": 1}} x)"},
    {"a second object after it", R"({"s": {"a": 1}}{"t": 1})"},
    {"a trailing comma", R"({"s": {"a": 1,}})"},
    {"a missing value", R"({"s": {"a": }})"},
    {"a missing colon", R"({"s": {"a" 1}})"},
    {"an unclosed section", R"({"s": {"a": 1})"},
    {"an unclosed string", R"({"s": {"a": "1}})"},
    {"bytes that are not UTF-8 in a key", "{\"s\": {\"\xff\": 1}}"},
    {"bytes that are not UTF-8 in a value", "{\"s\": {\"a\": \"\xc3\"}}"},
    {"a control character in a key", "{\"s\": {\"a\x01\": 1}}"},
    {"a number beyond a double", R"({"s": {"a": 1e999}})"},
    {"not an object", R"([{"s": 1}])"},
    {"a byte order mark", "\xEF\xBB\xBF{\"s\": {\"a\": 1}}"},
    {"nesting at the bound", R"({"s": {"a": {"b": 1}}})", 3},
    {"nesting beyond the bound in a section", R"({"s": {"a": {"b": [1]}}})", 3},
    {"nesting beyond the bound in a plain member", R"({"s": [[[1]]]})", 3},
};

// No name generator is given, so gtest numbers these tests by their place in the array; the `what`
// text in the failure messages tells which case it was.
INSTANTIATE_TEST_SUITE_P(Texts, JsonPiecesTest, ::testing::ValuesIn(kCutCases));

// The screens of the game, read as the game reads them (big files cut), are what each file gives
// when decoded whole.
TEST(JsonPiecesScreens, EveryScreenFileReadsAsItsWholeText) {
    // The result holds parallel lists: `files`, `documents` and `decodeErrors` are all read at the
    // same index below.
    const auto decoded = game::content::ScreenLibrary::ReadDirectory(game::content::ScreenLibrary::DefaultDirectory());
    ASSERT_FALSE(decoded.files.empty());
    bool someCut = false;
    for (std::size_t i = 0; i < decoded.files.size(); ++i) {
        const auto& file = decoded.files[i];
        const engine::OutsideJson whole = engine::ParseOutsideJson(file.text);
        ASSERT_TRUE(whole.ok()) << file.label;
        EXPECT_TRUE(decoded.decodeErrors[i].empty()) << file.label;
        EXPECT_EQ(decoded.documents[i], whole.value) << file.label;
        // A text above 24576 bytes counts as big enough to be cut. Without this flag the test
        // would still pass if all the files were small.
        someCut = someCut || file.text.size() > 24 * 1024;
    }
    EXPECT_TRUE(someCut) << "no file is big enough to be cut: this test checks nothing of the cutting";
}

}  // namespace
