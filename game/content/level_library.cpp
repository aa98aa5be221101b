/*
 * Turns a directory of JSON level lists into a checked library, then answers which template an
 * environment and level number get. A list's text is parsed while repeated keys are collected, the
 * resulting tree becomes templates, and the level rules run over the levels that parsed without a
 * fault. Loading collects the problems of all the lists before it throws, so one start shows them
 * together. The lists are read on several threads, with a slot of its own for each list, and the
 * slots are merged afterwards in the order of listNames().
 */
#include "engine/platform/assets_dir.h"
#include "game/content/level_library.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/log/log.h"
#include "game/content/content_files.h"
#include "game/content/json_reader.h"
#include "game/content/level_parser.h"
#include "game/content/level_rules.h"
#include "engine/json/outside_json.h"


namespace game::content {
namespace {

struct EnvironmentList {
    std::string_view environment;
    std::string_view list;
};

// Matched exactly, case included, by listNameForEnvironment(). A list named here must also stand
// in listNames(), or it is never loaded and lookups for its environment give null.
constexpr EnvironmentList kEnvironmentLists[] = {
    {"Factory", "factoryLevels"},
    {"Shipyard", "shipyardLevels"},
    {"Train", "trainLevels"},
    {"FantasyMode", "trainLevels"},  // fantasy has no list of its own: it plays the train levels
    {"Beach", "beachLevels"},
    {"TimerMode", "timerModeLevels"},
    {"RandomMode", "randomModeLevels"},
    {"DangerMode", "dangerModeLevels"},
    {"DailyReward", "dailyRewardLevels"},
    {"Tutorial", "tutorialLevels"},
};

// One step of the path to the spot being parsed: the key in use for an object, the element number
// for an array. The index starts at -1 because it is raised as each element begins, so the first
// one becomes 0.
struct Place {
    bool inArray = false;
    long long index = -1;
    std::string key;
};

// A JSON object may not name a key twice: the reader would quietly keep the last one.
class DuplicateKeyFinder {
public:
    explicit DuplicateKeyFinder(std::vector<std::string>& duplicates) : duplicates_(duplicates) {}

    // Called by the parser for each event; it only watches, and the return value of true keeps
    // every value in the tree.
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        const bool startsValue =
            event == Event::value || event == Event::object_start || event == Event::array_start;
        // Must run before the switch pushes a new level: a nested object or array counts as one
        // element of the array around it, not of itself.
        if (startsValue && !stack_.empty() && stack_.back().place.inArray) {
            stack_.back().place.index += 1;
        }
        switch (event) {
            case Event::object_start: stack_.push_back({{false, -1, ""}, {}}); break;
            case Event::array_start: stack_.push_back({{true, -1, ""}, {}}); break;
            case Event::object_end:
            case Event::array_end:
                if (!stack_.empty()) stack_.pop_back();
                break;
            case Event::key: {
                auto& top = stack_.back();
                // Stored before the search so that pointer() ends at the repeated key. Each repeat
                // is reported, so a key written three times gives two entries.
                top.place.key = parsed.get_ref<const std::string&>();
                if (std::find(top.seen.begin(), top.seen.end(), top.place.key) != top.seen.end()) {
                    duplicates_.push_back(pointer());
                } else {
                    top.seen.push_back(top.place.key);
                }
                break;
            }
            case Event::value: break;
        }
        return true;
    }

private:
    struct Level {
        Place place;
        std::vector<std::string> seen;  // a few keys an object: a plain list is quickest
    };

    // Walks from the outermost level inwards, adding one step for each. For a repeated "kind" in
    // the first item of the third level the steps are levels, 2, items, 0, kind.
    std::string pointer() const {
        std::string out;
        for (const auto& level : stack_) {
            out = level.place.inArray
                      ? elementPlace(out, static_cast<std::size_t>(std::max(0LL, level.place.index)))
                      : memberPlace(out, level.place.key);
        }
        return out;
    }

    std::vector<Level> stack_;
    // A reference, because the finder is handed to the parser as a temporary and its findings have
    // to outlive it.
    std::vector<std::string>& duplicates_;
};

std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            line += 1;
            column = 1;
        } else {
            column += 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's message without its own "[json.exception...] parse error at line.., column..:".
std::string syntaxProblem(const std::string& what) {
    // When either marker is missing the message is passed on whole rather than cut in the wrong
    // place.
    const auto column = what.find("column ");
    if (column != std::string::npos) {
        const auto colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    return what;
}

// Shared by parseList(), checkList() and loadDirectory(). It adds content problems to the two
// vectors instead of throwing, and returns a list without levels if there was an error.
LevelList readList(std::string_view listName, std::string_view text, const std::string& file,
                   std::vector<ContentError>& errors, std::vector<ContentError>& warnings) {
    LevelList out{std::string(listName), file, {}};
    std::vector<std::string> duplicates;
    engine::OutsideJson document = engine::ParseOutsideJson(text, engine::kOutsideJsonDepthMax, DuplicateKeyFinder(duplicates));
    if (!document.ok()) {
        // The parser's position counts from 1, with 0 meaning that it has none; lineAndColumn()
        // wants an offset from 0.
        const std::size_t byte = document.errorByte > 0 ? document.errorByte - 1 : 0;
        errors.push_back({file, document.errorByte > 0 ? lineAndColumn(text, byte) : "", syntaxProblem(document.error)});
        return out;
    }
    const Json root = std::move(document.value);
    JsonReader reader(file, errors, warnings);
    for (const auto& place : duplicates) {
        reader.fail(place, "this key appears twice in its object; only the last would count");
    }
    // Taken after the duplicates were reported, which is why the test at the end asks about them
    // separately.
    const std::size_t before = reader.errorCount();
    ParsedLevels parsed = parseLevelDocument(root, reader);
    for (std::size_t i = 0; i < parsed.levels.size(); ++i) {
        // A level that failed to parse holds defaults in place of the bad values, so checking it
        // would add complaints about things the designer never wrote.
        if (parsed.clean[i]) checkLevelRules(parsed.levels[i], elementPlace("/levels", i), reader);
    }
    checkListRules(listName, parsed.levels, parsed.clean, reader);
    // All or nothing: dropping only the faulty levels would shift the numbers of those after them.
    if (reader.errorCount() == before && duplicates.empty()) out.levels = std::move(parsed.levels);
    return out;
}

std::optional<std::string> readFile(const std::filesystem::path& path) { return ReadKeptOrFile(path); }

std::string knownLists() {
    KeyList names(LevelLibrary::listNames().begin(), LevelLibrary::listNames().end());
    return quotedList(names);
}

}  // namespace

const std::vector<std::string_view>& LevelLibrary::listNames() {
    static const std::vector<std::string_view> names{
        "factoryLevels",    "shipyardLevels",   "trainLevels",       "beachLevels",
        "timerModeLevels",  "randomModeLevels", "dangerModeLevels",  "dailyRewardLevels",
        "tutorialLevels"};
    return names;
}

std::optional<std::string_view> LevelLibrary::listNameForEnvironment(std::string_view environment) {
    for (const auto& entry : kEnvironmentLists) {
        if (entry.environment == environment) return entry.list;
    }
    return std::nullopt;
}

// The remainder of a negative number is negative in C++, hence the second step: with length 9,
// level 11 gives 2, and level -1 gives -1, then 8.
std::size_t LevelLibrary::wrapIndex(long long levelNumber, std::size_t length) {
    const auto n = static_cast<long long>(length);
    return static_cast<std::size_t>(((levelNumber % n) + n) % n);
}

// Warnings are collected but not passed on here; only errors decide whether it throws.
LevelList LevelLibrary::parseList(std::string_view listName, std::string_view jsonText,
                                  const std::string& fileLabel) {
    std::vector<ContentError> errors;
    std::vector<ContentError> warnings;
    LevelList list = readList(listName, jsonText, fileLabel, errors, warnings);
    if (!errors.empty()) throw LevelContentError(std::move(errors));
    return list;
}

std::vector<ContentError> LevelLibrary::checkList(std::string_view listName,
                                                  std::string_view jsonText,
                                                  const std::string& fileLabel) {
    std::vector<ContentError> errors;
    std::vector<ContentError> warnings;
    readList(listName, jsonText, fileLabel, errors, warnings);
    return errors;
}

namespace {

// One list file on its way in; its faults are kept apart so they come out in list order.
struct ListSlot {
    std::string_view name;
    std::string label;
    std::optional<std::string> text;
    std::optional<LevelList> list;
    std::vector<ContentError> errors;
    std::vector<ContentError> warnings;
};

// The lists share nothing, so they are read on worker threads, the biggest first.
void readListsSideBySide(std::vector<ListSlot>& slots) {
    // Holds pointers into slots, so that vector must not grow until the threads are done. Files
    // that could not be read have no text and are left out.
    std::vector<ListSlot*> order;
    for (ListSlot& slot : slots)
        if (slot.text) order.push_back(&slot);
    std::sort(order.begin(), order.end(), [](const ListSlot* a, const ListSlot* b) { return a->text->size() > b->text->size(); });
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment hands each position to exactly one thread, so no slot is shared and
        // no lock is needed.
        for (std::size_t k = next++; k < order.size(); k = next++) {
            ListSlot& slot = *order[k];
            slot.list = readList(slot.name, *slot.text, slot.label, slot.errors, slot.warnings);
        }
    };
    // Declared after the data the workers use: if an exception leaves this function, the futures
    // are destroyed first, and those from std::async wait for their thread.
    std::vector<std::future<void>> running;
    try {
        // This thread works too, so nine files get three helpers and four readers in all, while a
        // single file gets no helper.
        for (std::size_t i = 0; i < std::min<std::size_t>(order.size() / 2, 3); ++i)
            running.push_back(std::async(std::launch::async, work));
    } catch (const std::system_error&) {
        // No thread to spare: this one reads the rest.
    }
    work();
    // Waits for the helpers and rethrows here whatever one of them threw.
    for (auto& r : running) r.get();
}

}  // namespace

LevelLibrary LevelLibrary::loadDirectory(const std::filesystem::path& directory) {
    LevelLibrary library;
    std::vector<ContentError> errors;
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) {
        throw LevelContentError(
            {{directory.string(), "(directory)", "is missing: the game needs its level lists"}});
    }
    std::vector<ListSlot> slots;
    for (auto name : listNames()) {
        const auto path = directory / (std::string(name) + ".json");
        ListSlot& slot = slots.emplace_back();
        slot.name = name;
        slot.label = path.string();
        slot.text = readFile(path);
        // Noted rather than thrown, so the other lists are still read and their problems shown in
        // the same run.
        if (!slot.text) slot.errors.push_back({slot.label, "(file)", "cannot be read: every level list must be there"});
    }
    readListsSideBySide(slots);
    // Slots stand in the order of listNames(), so the messages come out the same however the
    // threads were scheduled.
    for (ListSlot& slot : slots) {
        errors.insert(errors.end(), slot.errors.begin(), slot.errors.end());
        library.warnings_.insert(library.warnings_.end(), slot.warnings.begin(), slot.warnings.end());
        if (slot.list) library.lists_.push_back(std::move(*slot.list));
    }
    // Catches a misnamed list file, which would otherwise be ignored without a word. Files with
    // another extension are left alone.
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        const auto& names = listNames();
        if (std::find(names.begin(), names.end(), stem) != names.end()) continue;
        errors.push_back({entry.path().string(), "(file)",
                          "is not a level list the game knows; the lists are " + knownLists()});
    }
    if (!errors.empty()) throw LevelContentError(std::move(errors));
    // Reached only when nothing failed; with errors the exception leaves before any warning is
    // logged.
    for (const auto& warning : library.warnings_) engine::Log::warning(warning.message());
    engine::Log::info("levels: " + std::to_string(library.lists_.size()) + " lists, " +
                      std::to_string(library.templateCount()) + " templates from " +
                      directory.string());
    return library;
}

std::filesystem::path LevelLibrary::defaultDirectory() {
    return engine::AssetsDir() / "levels";
}

LevelLibrary LevelLibrary::loadDefault() { return loadDirectory(defaultDirectory()); }

const LevelList* LevelLibrary::list(std::string_view listName) const {
    for (const auto& list : lists_) {
        if (list.name == listName) return &list;
    }
    return nullptr;
}

const LevelList* LevelLibrary::listForEnvironment(std::string_view environment) const {
    auto name = listNameForEnvironment(environment);
    return name ? list(*name) : nullptr;
}

// The pointer refers into this library and lasts only as long as its lists do. With ten train
// levels, "FantasyMode" and level 12 give the train template at index 2.
const LevelTemplate* LevelLibrary::templateFor(std::string_view environment,
                                               long long levelNumber) const {
    const LevelList* found = listForEnvironment(environment);
    // The emptiness test also protects wrapIndex(), which would divide by zero.
    if (!found || found->levels.empty()) return nullptr;
    return &found->levels[wrapIndex(levelNumber, found->levels.size())];
}

std::size_t LevelLibrary::templateCount() const {
    std::size_t total = 0;
    for (const auto& list : lists_) total += list.levels.size();
    return total;
}

}  // namespace game::content
