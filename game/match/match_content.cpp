/*
 * Turns the two JSON texts into one MatchContent. Parse() gives each text its own reader, so that
 * faults carry the right file label, but both readers add to one error list, and a single
 * exception with all of them is thrown at the end. A designer thus sees the faults of both files
 * in one run. Within the match file the can sets are read before the stage lists, which name them
 * and are turned into indexes.
 */
#include "game/match/match_content.h"

#include <optional>

#include "engine/json/outside_json.h"
#include "engine/platform/assets_dir.h"
#include "game/content/content_error.h"
#include "game/content/json_reader.h"

namespace game::match {
namespace {

using content::Json;
using content::JsonReader;
using content::KeyList;

constexpr std::size_t kMaxStages = 10;
// With kMaxStages at 10, the file may hold up to 20 can sets, enough for ten stages on each side
// without sharing one.
constexpr std::size_t kMaxCans = 30;
constexpr int kMaxLevel = 5;

const KeyList kMatchKeys{"turnSeconds", "betAmount",  "totalBetAmount", "lowForce",       "highForce",
                         "forceOnCanon", "ballSkins", "playerCanSets",  "opponentCanSets", "canSets"};

// On bad JSON it records the byte where parsing failed and returns nothing; the caller then skips
// this document but still reads the other one.
std::optional<Json> parse(std::string_view text, const std::string& label, std::vector<content::ContentError>& errors) {
    engine::OutsideJson parsed = engine::ParseOutsideJson(text);
    if (parsed.ok()) return std::move(parsed.value);
    errors.push_back({label, "byte " + std::to_string(parsed.errorByte), "not valid JSON: " + parsed.error});
    return std::nullopt;
}

// Callers pass the field's present value as the fallback, so the defaults in MatchContent hold for
// a key that is left out: without turnSeconds the turn stays at 25 seconds.
float numberOr(JsonReader& r, const Json& doc, const char* key, double lo, double hi, float fallback) {
    return static_cast<float>(r.numberOr(doc, "", key, lo, hi, fallback).value_or(fallback));
}

void readCanSets(JsonReader& r, const Json& doc, MatchContent& out) {
    const Json& list = doc.at("canSets");
    if (!r.array(list, "/canSets", 1, kMaxStages * 2)) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = content::elementPlace("/canSets", i);
        // A malformed entry is left out of canSets, so an index counts the sets that were read,
        // not the places in the file.
        if (!r.object(list[i], at, {"name", "cans"}, {"name", "cans"}, "a can set")) continue;
        CanSetLayout set;
        set.name = r.text(list[i].at("name"), content::memberPlace(at, "name")).value_or("");
        const Json& cans = list[i].at("cans");
        const std::string cansAt = content::memberPlace(at, "cans");
        if (r.array(cans, cansAt, 1, kMaxCans)) {
            for (std::size_t c = 0; c < cans.size(); ++c) {
                const std::string canAt = content::elementPlace(cansAt, c);
                if (!r.array(cans[c], canAt, 2, 2)) continue;
                // Keeps a can on the table: at x 1.4 a can 0.3 wide reaches 1.55, and the 3.2 wide
                // table built for the match ends at 1.6.
                const auto x = r.number(cans[c][0], content::elementPlace(canAt, 0), -1.4, 1.4);
                const auto level = r.integer(cans[c][1], content::elementPlace(canAt, 1), 0, kMaxLevel);
                // A can is kept only when both numbers were read; half a can would put it in the
                // wrong place.
                if (x && level) set.cans.push_back({static_cast<float>(*x), *level});
            }
        }
        // Compared before the new set is added, so it cannot clash with itself. Names have to be
        // unique because the stage lists refer to sets by name.
        for (const CanSetLayout& earlier : out.canSets)
            if (earlier.name == set.name) r.fail(content::memberPlace(at, "name"), "the name \"" + set.name + "\" is used twice");
        out.canSets.push_back(std::move(set));
    }
}

// Turns set names into indexes into out.canSets. If canSets holds "Row" and then "Pyramid", the
// list ["Pyramid", "Row"] becomes {1, 0}. One set may serve several stages. A name that matches
// nothing is reported and adds no entry, so the indexes returned are valid for canSets.
std::vector<int> readStages(JsonReader& r, const Json& doc, const char* key, const MatchContent& out) {
    std::vector<int> stages;
    const std::string at = content::memberPlace("", key);
    if (!r.array(doc.at(key), at, 1, kMaxStages)) return stages;
    for (std::size_t i = 0; i < doc.at(key).size(); ++i) {
        const std::string place = content::elementPlace(at, i);
        const auto name = r.text(doc.at(key)[i], place);
        if (!name) continue;
        int found = -1;
        for (std::size_t s = 0; s < out.canSets.size(); ++s)
            if (out.canSets[s].name == *name) found = static_cast<int>(s);
        if (found < 0) r.fail(place, "no can set is named \"" + *name + "\"");
        else stages.push_back(found);
    }
    return stages;
}

void readMatch(JsonReader& r, const Json& doc, MatchContent& out) {
    // The four listed keys are required, and the rest fall back to defaults. Returning here
    // matters because the doc.at() calls below rely on those keys being present.
    if (!r.object(doc, "", kMatchKeys, {"playerCanSets", "opponentCanSets", "canSets", "ballSkins"}, "the match file"))
        return;
    out.turnSeconds = numberOr(r, doc, "turnSeconds", 5.0, 120.0, out.turnSeconds);
    out.betAmount = r.integerOr(doc, "", "betAmount", 0, 1000000, out.betAmount).value_or(out.betAmount);
    out.totalBetAmount = r.integerOr(doc, "", "totalBetAmount", 0, 1000000, out.totalBetAmount).value_or(out.totalBetAmount);
    out.lowForce = numberOr(r, doc, "lowForce", 0.1, 20.0, out.lowForce);
    out.highForce = numberOr(r, doc, "highForce", 0.1, 20.0, out.highForce);
    out.forceOnCanon = numberOr(r, doc, "forceOnCanon", 0.0, 1000.0, out.forceOnCanon);
    if (r.array(doc.at("ballSkins"), "/ballSkins", 2, 16)) {
        for (std::size_t i = 0; i < doc.at("ballSkins").size(); ++i)
            if (auto skin = r.integer(doc.at("ballSkins")[i], content::elementPlace("/ballSkins", i), 0, 15))
                out.ballSkins.push_back(*skin);
    }
    // Has to come before both readStages() calls, which look names up in the list filled here.
    readCanSets(r, doc, out);
    out.playerCanSets = readStages(r, doc, "playerCanSets", out);
    out.opponentCanSets = readStages(r, doc, "opponentCanSets", out);
    // Both sides play the same number of stages, so three player sets with two opponent sets is an
    // error. The count is of names that were found, so a misspelt opponent set can bring this
    // message as well as its own.
    if (out.opponentCanSets.size() < out.playerCanSets.size())
        r.fail("/opponentCanSets", "needs a set for each of the player's " + std::to_string(out.playerCanSets.size()) +
                                       " stages, has " + std::to_string(out.opponentCanSets.size()));
}

void readNames(JsonReader& r, const Json& doc, MatchContent& out) {
    if (!r.object(doc, "", {"names"}, {"names"}, "the opponent name list")) return;
    if (!r.array(doc.at("names"), "/names", 1, 200)) return;
    for (std::size_t i = 0; i < doc.at("names").size(); ++i) {
        const std::string at = content::elementPlace("/names", i);
        const auto name = r.text(doc.at("names")[i], at);
        if (!name) continue;
        if (name->empty() || name->size() > 16) r.fail(at, "a name of 1 to 16 characters, got \"" + *name + "\"");
        else out.opponentNames.push_back(*name);
    }
}

}  // namespace

// Works on text alone, and the labels serve only to name the source in error messages. Either a
// complete MatchContent is returned or LevelContentError is thrown; content with recorded errors
// never reaches the caller.
MatchContent MatchContent::Parse(std::string_view matchJson, const std::string& matchLabel, std::string_view namesJson,
                                 const std::string& namesLabel) {
    std::vector<content::ContentError> errors, warnings;
    MatchContent out;
    if (auto doc = parse(matchJson, matchLabel, errors)) {
        JsonReader r(matchLabel, errors, warnings);
        readMatch(r, *doc, out);
    }
    if (auto doc = parse(namesJson, namesLabel, errors)) {
        JsonReader r(namesLabel, errors, warnings);
        readNames(r, *doc, out);
    }
    if (!errors.empty()) throw content::LevelContentError(std::move(errors));
    return out;
}

MatchContent MatchContent::LoadFiles(const std::filesystem::path& folder) {
    const auto match = folder / "match.json";
    const auto names = folder / "opponents.json";
    return Parse(content::ReadContentFile(match), match.string(), content::ReadContentFile(names), names.string());
}

const MatchContent& MatchContent::Default() {
    // Loaded on the first call and kept for the whole run, so the reference stays valid. If
    // loading throws, the static is not initialised and the next call tries again.
    static const MatchContent content = LoadFiles(engine::AssetsDir() / "match");
    return content;
}

}  // namespace game::match
