/*
 * Turns two JSON files, the gift list and the name pool, into plain vectors. Text that is not JSON
 * is refused at once, while faults in the content are collected and thrown together. A caller
 * therefore gets a whole list or an exception, not part of a list. The default lists are loaded on
 * first use and then kept.
 */
#include "game/economy/daily_calendar.h"


#include "engine/json/outside_json.h"
#include "engine/platform/assets_dir.h"
#include "game/content/content_error.h"
#include "game/content/json_reader.h"

namespace daily_calendar {
namespace {

using game::content::Json;
using game::content::KeyList;
namespace content = game::content;

constexpr std::size_t kMaxDays = 31;
constexpr std::size_t kMinNames = 4;
constexpr std::size_t kMaxNames = 500;
constexpr int kMaxCoins = 1000000;
constexpr int kMaxBall = 63;

// A syntax error is thrown alone with its byte offset, since without a document there is nothing
// further to check.
Json parseDocument(std::string_view jsonText, const std::string& fileLabel) {
    engine::OutsideJson parsed = engine::ParseOutsideJson(jsonText);
    if (!parsed.ok())
        throw content::LevelContentError({{fileLabel, "byte " + std::to_string(parsed.errorByte), "not valid JSON: " + parsed.error}});
    return std::move(parsed.value);
}

}  // namespace

std::vector<Reward> Parse(std::string_view jsonText, const std::string& fileLabel) {
    const Json document = parseDocument(jsonText, fileLabel);
    std::vector<content::ContentError> errors, warnings;
    // The reader reports into these vectors, so the single test of errors at the end covers all
    // checks made through r.
    content::JsonReader r(fileLabel, errors, warnings);
    std::vector<Reward> days;
    // The order of the tests matters: the "days" member is fetched only after the object check has
    // passed.
    if (r.object(document, "", {"days"}, {"days"}, "the daily calendar") && r.array(document.at("days"), "/days", 1, kMaxDays)) {
        const Json& list = document.at("days");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = content::elementPlace("/days", i);
            // A faulty entry is skipped so that later days are still checked. The gap it leaves
            // reaches no caller, because the recorded fault makes the function throw.
            if (!r.object(list[i], at, {"unit", "reward", "isBall", "itemIndex"}, {"unit", "reward"}, "a day's gift")) continue;
            Reward gift;
            // A field that fails its check takes a fallback value, which lets the rest of the
            // entry be read. The fallback is not returned, for the same reason.
            gift.unit = r.text(list[i].at("unit"), content::memberPlace(at, "unit")).value_or("");
            gift.reward = r.integer(list[i].at("reward"), content::memberPlace(at, "reward"), 0, kMaxCoins).value_or(0);
            gift.isBall = r.booleanOr(list[i], at, "isBall", false).value_or(false);
            gift.itemIndex = r.integerOr(list[i], at, "itemIndex", 0, kMaxBall, 0).value_or(0);
            // The range check above allows 0 for both kinds, so the kinds are told apart here: a
            // ball with 50 coins fails the first rule, a coin gift of 0 fails the second.
            if (gift.isBall && gift.reward != 0) r.fail(content::memberPlace(at, "reward"), "a ball gift gives no coins (0)");
            if (!gift.isBall && gift.reward < 1) r.fail(content::memberPlace(at, "reward"), "a coin gift gives at least 1 coin");
            days.push_back(std::move(gift));
        }
    }
    if (!errors.empty()) throw content::LevelContentError(std::move(errors));
    return days;
}

std::vector<Reward> LoadFile(const std::filesystem::path& path) { return Parse(content::ReadContentFile(path), path.string()); }

const std::vector<Reward>& Default() {
    // A local static is initialised once, even with several threads calling. If loading throws, it
    // stays uninitialised and the next call tries again.
    static const std::vector<Reward> days = LoadFile(engine::AssetsDir() / "rewards" / "daily_calendar.json");
    return days;
}

std::vector<std::string> ParseNames(std::string_view jsonText, const std::string& fileLabel) {
    const Json document = parseDocument(jsonText, fileLabel);
    std::vector<content::ContentError> errors, warnings;
    content::JsonReader r(fileLabel, errors, warnings);
    std::vector<std::string> names;
    if (r.object(document, "", {"names"}, {"names"}, "the name pool") &&
        r.array(document.at("names"), "/names", kMinNames, kMaxNames)) {
        const Json& list = document.at("names");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = content::elementPlace("/names", i);
            const auto name = r.text(list[i], at);
            // An empty name is still added below, which has no effect because the recorded fault
            // makes the function throw.
            if (name && name->empty()) r.fail(at, "a name is not empty");
            if (name) names.push_back(*name);
        }
    }
    if (!errors.empty()) throw content::LevelContentError(std::move(errors));
    return names;
}

const std::vector<std::string>& DefaultNames() {
    // The lambda gives path a scope of its own, as it is needed both to read the file and to label
    // its faults.
    static const std::vector<std::string> names = [] {
        const std::filesystem::path path = engine::AssetsDir() / "rewards" / "player_names.json";
        return ParseNames(content::ReadContentFile(path), path.string());
    }();
    return names;
}

}  // namespace daily_calendar
