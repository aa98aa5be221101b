/*
 * Turns JSON texts that describe screens into one WidgetSpec per screen, or into a list of faults
 * with file and place. Several threads decode the texts; then a Parser collects the named entries
 * of the files, resolves colours and pictures, and builds the screens, partly on copies of itself.
 * Collecting comes first because an entry may be used from another file. The parser points into
 * the decoded documents and file labels, so both must stay put until the screens are built.
 * Reading goes on after a fault where it can; Build throws the faults together, while Check
 * returns them.
 */
#include "game/content/screen_library.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/json/outside_json.h"
#include "engine/platform/assets_dir.h"
#include "game/content/content_files.h"
#include "game/content/json_pieces.h"
#include "game/content/json_reader.h"

namespace game::content {
namespace {

namespace ui = engine::ui;
using glm::vec2;
using glm::vec4;

// Counted along one chain of widgets: templateLayers adds one for each template that uses another,
// and childWidgets hands the sum on to the children, so a template that has itself among its
// children ends here too.
constexpr int kMaxTemplateDepth = 8;
// Threads besides the caller's that decode the files.
constexpr std::size_t kDecodeHelpers = 5;
// A screen of this many widgets has its children built by this many threads besides the caller's.
constexpr std::size_t kSplitScreensFrom = 150;
// Used twice: for the threads that take whole screens and for those that take the children of one
// big screen.
constexpr std::size_t kSplitHelpers = 3;

// Keys every widget may have, then the ones of each kind.
const KeyList kStructural = {"name", "kind", "style", "use", "params", "defaults", "slot", "children", "overlay",
                              "slotComponents"};
const KeyList kCommon = {"active", "fill", "top", "bottom", "inset", "anchor", "pos", "size",
                         "components", "animations", "fills", "raycast"};
// A word's position is the number of its WidgetKind, cast both ways, so the order has to follow
// the enum. kKindKeys is indexed by the same number: "canvas" stands at 5 and gets the sixth list
// there, the one with "sortingOrder".
const KeyList kWidgetKindNames = {"panel", "image", "text", "button", "fillBar", "canvas"};
const std::vector<KeyList> kKindKeys = {
    {"colour"},
    {"colour", "radius", "picture"},
    {"text", "fontSize", "colour", "bold", "outline", "wrap", "bestFit", "align"},
    {"text", "fontSize", "colour", "radius", "wrap", "onClick", "interactable"},
    {"colour", "fillColour"},
    {"sortingOrder"},
};
// The position is cast to a TextAnchor, so the order has to follow that enum: "middleLeft" is the
// fourth word and becomes 3.
const KeyList kAlignNames = {"upperLeft",  "upperCenter", "upperRight", "middleLeft", "middleCenter",
                             "middleRight", "lowerLeft",  "lowerCenter", "lowerRight"};
const KeyList kAnchorNames = {"centre", "top", "bottom", "left", "right", "topLeft", "topRight", "bottomLeft",
                              "bottomRight"};
// Runs parallel to kAnchorNames. x goes from left to right and y from bottom to top, so "topLeft",
// at position 5, is {0, 1}.
const vec2 kAnchorPoints[] = {{0.5f, 0.5f}, {0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {1.0f, 0.5f},
                              {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
const KeyList kFileKeys = {"colours", "pictures", "styles", "templates", "screens"};

// Built once: every widget asks for its kind's list.
const KeyList& allowedFor(WidgetKind kind) {
    // A local static is initialised once even when several parser threads arrive together, and it
    // is only read after that.
    static const std::vector<KeyList> byKind = [] {
        std::vector<KeyList> lists;
        for (const KeyList& own : kKindKeys) {
            KeyList keys = kStructural;
            keys.insert(keys.end(), kCommon.begin(), kCommon.end());
            keys.insert(keys.end(), own.begin(), own.end());
            lists.push_back(std::move(keys));
        }
        return lists;
    }();
    return byKind[static_cast<std::size_t>(kind)];
}

// The set drops repeats of keys that several kinds share, such as "colour". The list serves where
// no kind is known yet (styles) and helps to tell a key of another kind from a misspelt one.
KeyList everyWidgetKey() {
    std::set<std::string_view> all(kStructural.begin(), kStructural.end());
    all.insert(kCommon.begin(), kCommon.end());
    for (const auto& keys : kKindKeys) all.insert(keys.begin(), keys.end());
    return KeyList(all.begin(), all.end());
}

std::string kindName(WidgetKind kind) { return std::string(kWidgetKindNames[static_cast<std::size_t>(kind)]); }

const std::string& noText() {
    // Gives a Source without a file or note something lasting to point at, so fail() can follow
    // both pointers without a test.
    static const std::string empty;
    return empty;
}

// Where a part of a file is, and through which template it was reached. The file's label and
// the template note are kept by the parser for its whole run: a Source is made for every field
// read, and only the place is its own.
struct Source {
    const std::string* file = &noText();
    std::string place;
    const std::string* via = &noText();  // " (template \"card\", used at /screens/x)"
};

struct Named {
    // Points into a decoded document; the entry is not copied.
    const Json* value = nullptr;
    Source source;
};

// A template's arguments ("${name}" in its texts) and where each was written, so a fault in a
// value passed whole is reported where the user wrote it.
struct Params {
    Json values = Json::object();
    std::map<std::string, Source> places;

    // The place of the argument a text that is only "${name}" stands for.
    const Source* wholePlace(const Json& text) const {
        if (!text.is_string()) return nullptr;
        const std::string& t = text.get_ref<const std::string&>();
        // "${a}" is the shortest text that qualifies, hence 4. The first '}' must also be the last
        // character, so "${a}${b}" is not one whole placeholder. For "${size}", 7 characters long,
        // the name is the 4 characters from position 2.
        if (t.size() < 4 || t.rfind("${", 0) != 0 || t.back() != '}' || t.find('}') != t.size() - 1) return nullptr;
        const auto it = places.find(t.substr(2, t.size() - 3));
        // The parser sets "panel" itself, with a value but no place, so for "${panel}" this is
        // null unless the template's user passed one, and a fault is reported at the field that
        // holds the text.
        return it == places.end() ? nullptr : &it->second;
    }
};

// One object that contributes keys to a widget: the widget itself, the templates it uses and
// its styles, in that order of precedence.
struct Layer {
    const Json* object = nullptr;
    Source source;
    const Params* params = nullptr;  // the caller's, or kept by the parser for the whole run
};

// A field's value where a widget, its templates or styles give it: the document's own value,
// or the template's arguments put in. Its place is only spelled out when something asks for it
// (a fault, a place a spec keeps), since most fields are read and never reported.
class Found {
public:
    // Borrows the value, which has to outlive the Found. A temporary picks the constructor below
    // instead and is kept inside.
    Found(const Json& value, Source source) : ref_(&value), source_(std::move(source)) {}
    Found(Json&& value, Source source) : own_(std::move(value)), source_(std::move(source)) {}
    // The member `key` of `base`; both outlive the Found (a layer of the widget being read, and
    // the key's text as the reader wrote it).
    Found(const Json& value, std::optional<Json> substituted, const Source& base, std::string_view key)
        : ref_(substituted ? nullptr : &value), own_(std::move(substituted)), base_(&base), key_(key) {}

    const Json& value() const { return own_ ? *own_ : *ref_; }
    const Source& source() const {
        // The first call spells the place out and clears base_, so later calls return the same
        // Source. A const call thus changes the object, and a Found must not be shared between
        // threads.
        if (base_) {
            source_ = Source{base_->file, memberPlace(base_->place, key_), base_->via};
            base_ = nullptr;
        }
        return source_;
    }

private:
    const Json* ref_ = nullptr;
    std::optional<Json> own_;
    mutable Source source_;
    mutable const Source* base_ = nullptr;
    std::string_view key_;
};

// Holds the tables of named entries and checks what is built from them. Its methods report through
// fail() and then return a default or nothing, so one run finds many faults. errors_ is a pointer
// because the work of the threads aims it at a separate list for each screen or child.
class Parser {
public:
    Parser(const ScreenLibrary::Names& names, std::vector<ContentError>& errors) : names_(names), errors_(&errors) {}

    // A parser for another thread that starts where `base` stands after its shared parts are
    // read: the same entries and resolved values, its own faults and template notes.
    Parser(const Parser& base, std::vector<ContentError>& errors)
        : names_(base.names_), errors_(&errors), colours_(base.colours_), pictures_(base.pictures_),
          styles_(base.styles_), templates_(base.templates_), screens_(base.screens_),
          resolvedColours_(base.resolvedColours_), resolvedPictures_(base.resolvedPictures_) {
        // order_ is keyed by the address of a table, and the copy's tables have addresses of their
        // own, so each list of names is put under the matching table here. Copying order_ as it is
        // would leave the new parser without names to suggest.
        const std::pair<const std::map<std::string, Named>*, std::map<std::string, Named>*> tables[] = {
            {&base.colours_, &colours_}, {&base.pictures_, &pictures_}, {&base.styles_, &styles_},
            {&base.templates_, &templates_}, {&base.screens_, &screens_}};
        for (const auto& [theirs, mine] : tables)
            if (const auto it = base.order_.find(theirs); it != base.order_.end()) order_[mine] = it->second;
    }

    // The document stays where it is (its entries point into it) until the screens are built.
    void collect(const ScreenFile& file, const Json& d, const std::string& decodeError) {
        // A file that failed to decode adds this one fault and no entries, so uses of its names in
        // other files are reported as unknown as well.
        if (!decodeError.empty()) {
            fail({&file.label, "/"}, "not valid JSON: " + decodeError);
            return;
        }
        if (!d.is_object()) {
            fail({&file.label, "/"}, "expected an object with " + quotedList(kFileKeys) + ", got " + describeValue(d));
            return;
        }
        for (const auto& [key, value] : d.items()) {
            const Source at{&file.label, memberPlace("", key)};
            if (std::find(kFileKeys.begin(), kFileKeys.end(), key) == kFileKeys.end()) {
                unknownKey(at, key, kFileKeys, "a screen file");
                continue;
            }
            if (!value.is_object()) {
                fail(at, "expected an object of named entries, got " + describeValue(value));
                continue;
            }
            // The last branch stands for "screens", the one key left after the check above; a new
            // key in kFileKeys needs a branch of its own here.
            auto& table = key == "colours" ? colours_ : key == "pictures" ? pictures_ : key == "styles" ? styles_
                          : key == "templates" ? templates_ : screens_;
            for (const auto& [name, entry] : value.items()) {
                const Source where{&file.label, memberPlace(at.place, name)};
                // The first definition stays and the later one is left out, so the order of the
                // files decides which one counts.
                if (const auto it = table.find(name); it != table.end()) {
                    fail(where, "\"" + name + "\" is defined twice (also at " + *it->second.source.file + ": " +
                                    it->second.source.place + ")");
                    continue;
                }
                // Keeps addresses inside the document and of the file's label, which is why
                // neither may move or go away before build() is done.
                table[name] = Named{&entry, where};
                // The map sorts by name; this list keeps the order in which the names were read,
                // and the screens and their faults follow it.
                order_[&table].push_back(name);
            }
        }
    }

    std::map<std::string, WidgetSpec, std::less<>> build() {
        // Colours come before pictures, which are made of them, and both before the screens, whose
        // parsers are copied together with the resolved values. Entries that no screen uses are
        // read too, so their faults show.
        for (const auto& [name, entry] : colours_) readColourEntry(name, entry);
        for (const auto& [name, entry] : pictures_) readPictureEntry(name, entry);
        for (const auto& [name, entry] : styles_) checkStyle(name, entry);
        const std::vector<std::string>& names = order_[&screens_];
        std::vector<WidgetSpec> specs(names.size());
        std::vector<std::vector<ContentError>> faults(names.size());
        buildScreensSideBySide(names, specs, faults);
        std::map<std::string, WidgetSpec, std::less<>> out;
        for (std::size_t i = 0; i < names.size(); ++i) {
            errors_->insert(errors_->end(), faults[i].begin(), faults[i].end());
            out[names[i]] = std::move(specs[i]);
        }
        return out;
    }

private:
    WidgetSpec screen(const std::string& name) {
        const Named& entry = screens_.at(name);
        Params params;
        // A screen can use "${panel}" without passing it: it is the screen's own name.
        params.values["panel"] = name;
        // A note for childWidgets, which turns it off at the screen's own widget before it builds
        // any child.
        splitRoot_ = widgetCount(*entry.value) >= kSplitScreensFrom;
        // The layers point at params, which lives in this call. That holds because threads started
        // for the children are waited for before widget() returns.
        return widget(*entry.value, entry.source, params, name, 0, true);
    }

    // Widgets written in the object, templates not counted: a measure of the work it is.
    static std::size_t widgetCount(const Json& j) {
        // Something that is not an object still counts as 1. A panel with two plain children and
        // one plain overlay counts 4.
        if (!j.is_object()) return 1;
        std::size_t n = 1;
        for (const char* key : {"children", "overlay"})
            if (const auto list = j.find(key); list != j.end() && list->is_array())
                for (const Json& child : *list) n += widgetCount(child);
        return n;
    }

    // Runs work on this parser and on `helpers` copies of it, each on a thread of its own; the
    // work takes its items from a shared counter, so a thread that cannot start loses nothing.
    template <typename Work>
    void shareWork(std::size_t helpers, const Work& work) {
        // A stand-by list for the copies to start with: the work aims errors_ at a list of its own
        // before it reads an item.
        std::vector<ContentError> unused;
        // Copied here, before any thread runs: building a screen may still resolve a colour.
        std::deque<Parser> copies;
        // A deque does not move a copy once it is made, which matters since order_ uses the
        // addresses of the parser's own tables.
        for (std::size_t i = 0; i < helpers; ++i) copies.emplace_back(*this, unused);
        // Declared after copies, so if the work below throws, the futures are destroyed first, and
        // a future from std::async waits for its thread. The copies are then no longer in use when
        // they go.
        std::vector<std::future<void>> running;
        running.reserve(copies.size());
        try {
            for (Parser& copy : copies) running.push_back(std::async(std::launch::async, [&] { work(copy); }));
        } catch (const std::system_error&) {
            // No thread to spare: this one builds the rest.
        }
        // The work leaves errors_ pointing at the list of the last item it did. It is put back so
        // that later faults reach the list they belong to.
        std::vector<ContentError>* mine = errors_;
        work(*this);
        errors_ = mine;
        // Waits for a helper and passes on an exception it threw.
        for (auto& r : running) r.get();
    }

    // Screens only read what every file shares, so each thread builds whole screens with its own
    // parser; each screen's faults are kept apart and joined in file order afterwards.
    void buildScreensSideBySide(const std::vector<std::string>& names, std::vector<WidgetSpec>& specs,
                                std::vector<std::vector<ContentError>>& faults) {
        std::atomic<std::size_t> next{0};
        const auto work = [&](Parser& parser) {
            // The counter hands out each index once, so specs[i] and faults[i] have a single
            // writer and need no lock.
            for (std::size_t i = next++; i < names.size(); i = next++) {
                parser.errors_ = &faults[i];
                specs[i] = parser.screen(names[i]);
            }
        };
        // One helper for every four screens: 3 screens are built by this thread alone, 8 get two
        // helpers, and from 12 on the limit of three holds.
        shareWork(std::min<std::size_t>(names.size() / 4, kSplitHelpers), work);
    }

    void fail(const Source& at, const std::string& problem) {
        // The root of a file has an empty place and is shown as "/". The template note follows the
        // place directly, as it brings its own leading space.
        errors_->push_back({*at.file, (at.place.empty() ? "/" : at.place) + *at.via, problem});
    }

    static Source member(const Source& at, std::string_view key) { return {at.file, memberPlace(at.place, key), at.via}; }
    static Source element(const Source& at, std::size_t i) { return {at.file, elementPlace(at.place, i), at.via}; }

    void unknownKey(const Source& at, const std::string& key, const KeyList& allowed, std::string_view what,
                    const KeyList& elsewhere = {}) {
        // A key listed in elsewhere is told as misplaced, without a suggestion, since it is spelt
        // correctly. Any other key gets the closest allowed name, if one is near enough.
        std::string problem = "unknown field \"" + key + "\"";
        if (std::find(elsewhere.begin(), elsewhere.end(), key) != elsewhere.end()) {
            problem = "\"" + key + "\" does not belong on " + std::string(what);
        } else if (auto near = closestKey(key, allowed)) {
            problem += " (did you mean \"" + std::string(*near) + "\"?)";
        }
        fail(member(at, key), problem + "; allowed: " + quotedList(allowed));
    }

    // "${name}" in texts becomes the template's argument; a text that is only "${name}" takes
    // the argument whole (a number, a list).
    Json substitute(const Json& value, const Json& params, const Source& at) {
        // A value without placeholders comes back as it is. Otherwise texts inside lists and
        // objects are filled in at any depth, while the keys of objects are left alone.
        if (!hasPlaceholder(value)) return value;
        if (value.is_string()) {
            const std::string& text = value.get_ref<const std::string&>();
            std::string out;
            std::size_t i = 0;
            while (i < text.size()) {
                const std::size_t open = text.find("${", i);
                if (open == std::string::npos) {
                    out += text.substr(i);
                    break;
                }
                const std::size_t close = text.find('}', open);
                // A "${" that is never closed is plain text and stays in the result.
                if (close == std::string::npos) {
                    out += text.substr(i);
                    break;
                }
                const std::string name = text.substr(open + 2, close - open - 2);
                const auto it = params.find(name);
                // After this fault the text goes back as it was written, placeholders included.
                if (it == params.end()) {
                    fail(at, "\"${" + name + "}\" has no value: the template is used without params." + name);
                    return value;
                }
                // The argument keeps its own type: with size = [200, 80], the text "${size}"
                // becomes that list and not a text.
                if (open == 0 && close + 1 == text.size()) return *it;
                // For "Lv ${n}!" with n = 3, open is 3 and close is 6: "Lv " and "3" are added, i
                // moves to 7, and the next round adds "!". The search goes on behind the
                // placeholder in the original text, so a "${" inside an argument is not expanded
                // again.
                out += text.substr(i, open - i) + (it->is_string() ? it->get<std::string>() : it->dump());
                i = close + 1;
            }
            return out;
        }
        if (value.is_array()) {
            Json out = Json::array();
            for (std::size_t i = 0; i < value.size(); ++i) out.push_back(substitute(value[i], params, element(at, i)));
            return out;
        }
        if (value.is_object()) {
            Json out = Json::object();
            for (const auto& [k, v] : value.items()) out[k] = substitute(v, params, member(at, k));
            return out;
        }
        return value;
    }

    // Looks at the values of an object and not at its keys, which matches what substitute() fills
    // in.
    static bool hasPlaceholder(const Json& value) {
        if (value.is_string()) return value.get_ref<const std::string&>().find("${") != std::string::npos;
        if (value.is_array() || value.is_object())
            return std::any_of(value.begin(), value.end(), [](const Json& v) { return hasPlaceholder(v); });
        return false;
    }

    // ---- colours and pictures ------------------------------------------------------------

    std::optional<vec4> colourValue(const Json& value, const Source& at) {
        if (value.is_string()) {
            const std::string name = value.get<std::string>();
            if (const auto it = resolvedColours_.find(name); it != resolvedColours_.end()) return it->second;
            // A colour may name another one that has not been read yet. Its entry is then read on
            // the spot and looked up again, since readColourEntry returns nothing and stores what
            // it resolved.
            if (const auto it = colours_.find(name); it != colours_.end()) {
                readColourEntry(name, it->second);
                if (const auto again = resolvedColours_.find(name); again != resolvedColours_.end()) return again->second;
                return std::nullopt;
            }
            std::string problem = "no colour is named \"" + name + "\"";
            std::vector<std::string_view> known(order_[&colours_].begin(), order_[&colours_].end());
            if (auto near = closestKey(name, known)) problem += " (did you mean \"" + std::string(*near) + "\"?)";
            fail(at, problem);
            return std::nullopt;
        }
        if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
            fail(at, "expected a colour name or [r, g, b] / [r, g, b, a] from 0 to 1, got " + describeValue(value));
            return std::nullopt;
        }
        // Starts at 1 in all four parts, so [r, g, b] without a fourth number is opaque.
        vec4 c{1.0f};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number() || value[i].get<double>() < 0.0 || value[i].get<double>() > 1.0) {
                fail(element(at, i), "expected a number from 0 to 1, got " + describeValue(value[i]));
                return std::nullopt;
            }
            c[static_cast<int>(i)] = value[i].get<float>();
        }
        return c;
    }

    void readColourEntry(const std::string& name, const Named& entry) {
        // Does nothing for a colour that is done or under way. resolving_ holds the names being
        // read, so entries that refer to one another do not recurse without end.
        if (resolvedColours_.count(name) || !resolving_.insert(name).second) return;
        if (entry.value->is_string() && entry.value->get<std::string>() == name) {
            fail(entry.source, "a colour cannot be named after itself");
        } else if (auto c = colourValue(*entry.value, entry.source)) {
            resolvedColours_[name] = *c;
        }
        resolving_.erase(name);
    }

    std::optional<engine::Sprite> pictureValue(const Json& value, const Source& at) {
        if (value.is_string()) {
            const std::string name = value.get<std::string>();
            // Pictures do not refer to one another, and build() has read them before any screen
            // asks, so unlike with colours nothing is read on demand here.
            if (const auto it = resolvedPictures_.find(name); it != resolvedPictures_.end()) return it->second;
            if (pictures_.count(name)) return std::nullopt;  // faulty, already reported
            std::string problem = "no picture is named \"" + name + "\"";
            std::vector<std::string_view> known(order_[&pictures_].begin(), order_[&pictures_].end());
            if (auto near = closestKey(name, known)) problem += " (did you mean \"" + std::string(*near) + "\"?)";
            fail(at, problem);
            return std::nullopt;
        }
        fail(at, "expected the name of a picture of \"pictures\", got " + describeValue(value));
        return std::nullopt;
    }

    void readPictureEntry(const std::string& name, const Named& entry) {
        const Json& j = *entry.value;
        static const KeyList keys = {"gradient", "radius"};
        if (!j.is_object()) {
            fail(entry.source, "expected an object with \"gradient\": [bottom colour, top colour], got " + describeValue(j));
            return;
        }
        // An unknown key does not end the reading, so faults in the other fields show in the same
        // run; the picture is then just not stored.
        bool good = true;
        for (const auto& [key, v] : j.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                unknownKey(entry.source, key, keys, "a picture");
                good = false;
            }
        }
        engine::Sprite sprite;
        // The sprite keeps its name in a label of limited capacity, so a longer name is refused
        // before it is put there.
        if (name.size() > engine::ShortLabel::kCapacity) {
            fail(entry.source, "a picture's name has at most " + std::to_string(engine::ShortLabel::kCapacity) + " letters");
            return;
        }
        sprite.name = std::string_view(name);
        sprite.texture.kind = engine::TextureKind::Gradient;
        const auto gradient = j.find("gradient");
        if (gradient == j.end()) {
            fail(entry.source, "missing \"gradient\": [bottom colour, top colour]");
            return;
        }
        if (!gradient->is_array() || gradient->size() != 2) {
            fail(member(entry.source, "gradient"), "expected [bottom colour, top colour], got " + describeValue(*gradient));
            return;
        }
        // Both colours are read before either is tested, so two bad ones give two faults.
        const auto bottom = colourValue((*gradient)[0], element(member(entry.source, "gradient"), 0));
        const auto top = colourValue((*gradient)[1], element(member(entry.source, "gradient"), 1));
        if (!bottom || !top) return;
        // The first colour of the pair is the bottom one and goes into primary, the top one into
        // secondary.
        sprite.texture.primary = *bottom;
        sprite.texture.secondary = *top;
        if (const auto radius = j.find("radius"); radius != j.end()) {
            if (!radius->is_number() || radius->get<double>() < 0.0) {
                fail(member(entry.source, "radius"), "expected a number of 0 or more, got " + describeValue(*radius));
                return;
            }
            sprite.cornerRadius = radius->get<float>();
        }
        if (good) resolvedPictures_[name] = sprite;
    }

    // ---- styles and templates ------------------------------------------------------------

    void checkStyle(const std::string&, const Named& entry) {
        if (!entry.value->is_object()) {
            fail(entry.source, "expected an object of widget fields, got " + describeValue(*entry.value));
            return;
        }
        // A style is not tied to a kind, so the keys of any kind pass here. checkKeys looks again
        // with the kind of the widget that uses the style.
        static const KeyList keys = everyWidgetKey();
        for (const auto& [key, v] : entry.value->items()) {
            // Of the structural keys this leaves "kind" and "style". Children, overlays, slots and
            // template arguments are read from the widget and its templates, not from its styles.
            if (key == "children" || key == "overlay" || key == "use" || key == "params" || key == "defaults" ||
                key == "slot" || key == "slotComponents" || key == "name" ||
                std::find(keys.begin(), keys.end(), key) == keys.end()) {
                std::string problem = "a style cannot set \"" + key + "\"";
                if (auto near = closestKey(key, keys)) problem += " (did you mean \"" + std::string(*near) + "\"?)";
                fail(member(entry.source, key), problem);
            }
        }
    }

    // The widget and its templates, most specific first; false when the chain is broken.
    bool templateLayers(const Json& j, const Source& at, const Params& params, int depth, std::vector<Layer>& layers) {
        // The widget is added before anything can fail, so layers has at least one entry even when
        // this returns false; childWidgets counts on that.
        layers.push_back(Layer{&j, at, &params});
        const auto use = j.find("use");
        if (use == j.end()) return true;
        const Source useAt = member(at, "use");
        if (!use->is_string()) {
            fail(useAt, "expected the name of a template, got " + describeValue(*use));
            return false;
        }
        const std::string name = use->get<std::string>();
        const auto it = templates_.find(name);
        if (it == templates_.end()) {
            std::string problem = "no template is named \"" + name + "\"";
            std::vector<std::string_view> known(order_[&templates_].begin(), order_[&templates_].end());
            if (auto near = closestKey(name, known)) problem += " (did you mean \"" + std::string(*near) + "\"?)";
            fail(useAt, problem);
            return false;
        }
        // depth is the number of templates already around this widget. At 8 the chain is cut,
        // which is also what ends a template that uses itself.
        if (depth >= kMaxTemplateDepth) {
            fail(useAt, "templates use each other more than " + std::to_string(kMaxTemplateDepth) + " deep (a loop?)");
            return false;
        }
        if (!it->second.value->is_object()) {
            fail(it->second.source, "expected a widget object, got " + describeValue(*it->second.value));
            return false;
        }
        // Kept in params_ because layers and child lists still point at it after this call
        // returns; the deque does not move it when more are added.
        Params& inner = params_.emplace_back();
        // Handed from template to template, so "${panel}" is still the screen's name deep inside,
        // unless "params" gives it another value below.
        inner.values["panel"] = params.values.value("panel", "");
        if (const auto given = j.find("params"); given != j.end()) {
            if (!given->is_object()) {
                fail(member(at, "params"), "expected an object of named values, got " + describeValue(*given));
            } else {
                for (const auto& [k, v] : given->items()) {
                    const Source place = member(member(at, "params"), k);
                    // Filled in with the caller's arguments before it is stored, since texts of
                    // the template see nothing but inner. An argument "${title}" therefore means
                    // the caller's title.
                    inner.values[k] = substitute(v, params.values, place);
                    // Passed on whole from an outer template: where its own user wrote it.
                    const Source* outer = params.wholePlace(v);
                    inner.places[k] = outer ? *outer : place;
                }
            }
        }
        // Values the template gives itself for what the user leaves out.
        if (const auto defaults = it->second.value->find("defaults"); defaults != it->second.value->end()) {
            if (!defaults->is_object()) {
                fail(member(it->second.source, "defaults"), "expected an object of named values, got " + describeValue(*defaults));
            } else {
                for (const auto& [k, v] : defaults->items()) {
                    // What the user passed wins. "panel" is already present, so a default for it
                    // has no effect.
                    if (inner.values.contains(k)) continue;
                    inner.values[k] = v;
                    inner.places[k] = member(member(it->second.source, "defaults"), k);
                }
            }
        }
        Source templateAt = it->second.source;
        // The notes nest: the caller's own note is part of the text, so a fault inside two
        // templates names both uses. vias_ keeps the text for the Sources that point at it.
        templateAt.via = &vias_.emplace_back(" (template \"" + name + "\", used at " + at.place + *at.via + ")");
        return templateLayers(*it->second.value, templateAt, inner, depth + 1, layers);
    }

    void styleLayers(std::vector<Layer>& layers) {
        std::optional<Found> styleName;
        // The first layer that names a style decides. A style named by a template further down is
        // then not used at all.
        for (const auto& layer : layers) {
            if (const auto s = layer.object->find("style"); s != layer.object->end()) {
                styleName = Found{substitute(*s, layer.params->values, member(layer.source, "style")), member(layer.source, "style")};
                break;
            }
        }
        // The names followed so far; meeting one again means the styles lead back to themselves,
        // and the walk would not end.
        std::set<std::string> seen;
        while (styleName) {
            if (!styleName->value().is_string()) {
                fail(styleName->source(), "expected the name of a style, got " + describeValue(styleName->value()));
                return;
            }
            const std::string name = styleName->value().get<std::string>();
            const auto it = styles_.find(name);
            if (it == styles_.end()) {
                std::string problem = "no style is named \"" + name + "\"";
                std::vector<std::string_view> known(order_[&styles_].begin(), order_[&styles_].end());
                if (auto near = closestKey(name, known)) problem += " (did you mean \"" + std::string(*near) + "\"?)";
                fail(styleName->source(), problem);
                return;
            }
            if (!seen.insert(name).second) {
                fail(styleName->source(), "style \"" + name + "\" is based on itself");
                return;
            }
            if (!it->second.value->is_object()) return;  // reported with the style
            // Styles go behind the templates, so a field given by the widget or a template wins
            // over the style. Placeholders in a style are filled from the arguments the widget
            // itself sees.
            layers.push_back(Layer{it->second.value, it->second.source, layers.front().params});
            // Goes on with the style this one is based on, if it names one. The fields of the base
            // come later in layers and so count for less.
            styleName.reset();
            if (const auto parent = it->second.value->find("style"); parent != it->second.value->end())
                styleName = Found{*parent, member(it->second.source, "style")};
        }
    }

    // ---- widgets -------------------------------------------------------------------------

    // Each key's first giver among the layers, found in one pass over their members: a widget
    // reads some thirty fields, most of which none of its layers has.
    class Fields {
    public:
        Fields(Parser& parser, const std::vector<Layer>& layers) : parser_(parser), layers_(layers) {
            // The layers are walked from strongest to weakest, so a key already in given_ is not
            // replaced. A value is taken whole: a widget's "components" hides the list of its
            // template instead of adding to it.
            for (const auto& layer : layers_) {
                for (auto it = layer.object->begin(); it != layer.object->end(); ++it) {
                    const std::string& key = it.key();
                    const bool known = std::any_of(given_.begin(), given_.end(),
                                                   [&](const Given& g) { return g.key == key; });
                    if (!known) given_.push_back({key, &layer, &*it});
                }
            }
        }
        // There are three cases for a key that is given. A text that is one whole placeholder is
        // reported where the argument was written; a value without placeholders is borrowed from
        // the document without a copy; anything else is filled in and kept by the Found.
        std::optional<Found> get(std::string_view key) const {
            for (const Given& g : given_) {
                if (g.key != key) continue;
                const Layer& layer = *g.layer;
                const Json& value = *g.value;
                if (const Source* passed = layer.params->wholePlace(value))
                    return Found{substituted(layer, value, member(layer.source, key)), *passed};
                if (!hasPlaceholder(value)) return Found{value, std::nullopt, layer.source, key};
                return Found{substituted(layer, value, member(layer.source, key)), member(layer.source, key)};
            }
            return std::nullopt;
        }
        const std::vector<Layer>& layers() const { return layers_; }

    private:
        struct Given {
            // A view of the key inside the document, which has to outlive this object.
            std::string_view key;
            const Layer* layer;
            const Json* value;
        };
        Json substituted(const Layer& layer, const Json& value, const Source& at) const {
            return parser_.substitute(value, layer.params->values, at);
        }

        Parser& parser_;
        // A reference, and given_ holds pointers to the elements, so the vector must not grow
        // while a Fields is in use.
        const std::vector<Layer>& layers_;
        std::vector<Given> given_;
    };

    std::optional<float> number(const Found& f, double lo, double hi) {
        // Both ends are allowed. The range is tested on the double, before the value is narrowed
        // to float.
        if (!f.value().is_number() || f.value().get<double>() < lo || f.value().get<double>() > hi) {
            fail(f.source(), "expected a number from " + formatNumber(lo) + " to " + formatNumber(hi) + ", got " +
                               describeValue(f.value()));
            return std::nullopt;
        }
        return f.value().get<float>();
    }
    std::optional<bool> boolean(const Found& f) {
        if (!f.value().is_boolean()) {
            fail(f.source(), "expected true or false, got " + describeValue(f.value()));
            return std::nullopt;
        }
        return f.value().get<bool>();
    }
    std::optional<std::string> text(const Found& f) {
        if (!f.value().is_string()) {
            fail(f.source(), "expected a text, got " + describeValue(f.value()));
            return std::nullopt;
        }
        return f.value().get<std::string>();
    }
    std::optional<vec2> pair(const Found& f) {
        if (!f.value().is_array() || f.value().size() != 2 || !f.value()[0].is_number() || !f.value()[1].is_number()) {
            fail(f.source(), "expected [x, y], got " + describeValue(f.value()));
            return std::nullopt;
        }
        return vec2(f.value()[0].get<float>(), f.value()[1].get<float>());
    }

    void placement(const Fields& fields, WidgetSpec& spec) {
        const auto fill = fields.get("fill");
        const auto top = fields.get("top");
        const auto bottom = fields.get("bottom");
        const auto anchor = fields.get("anchor");
        const auto pos = fields.get("pos");
        const auto size = fields.get("size");
        const auto inset = fields.get("inset");
        // "anchor", "pos" and "size" count as one form together. A widget with "fill" and "size"
        // has two forms, is reported at "size", and keeps the placement it started with.
        const int forms = (fill ? 1 : 0) + (top ? 1 : 0) + (bottom ? 1 : 0) + ((anchor || pos || size) ? 1 : 0);
        if (forms > 1) {
            // When neither of the first two tests holds, more than one form means that at least
            // one of anchor, pos and size is there, so *size is not read while empty.
            const Found& second = top && fill ? *top : bottom && (fill || top) ? *bottom : anchor ? *anchor : pos ? *pos : *size;
            fail(second.source(), "a widget is placed one way: \"fill\", \"top\", \"bottom\" or \"anchor\"/\"pos\"/\"size\"");
            return;
        }
        if (inset && !top && !bottom) fail(inset->source(), "\"inset\" goes with \"top\" or \"bottom\"");
        if (fill) {
            // The margins [10, 20, 30, 40] give the pair (10, 20) for left and bottom and (30, 40)
            // for right and top. A false is refused and not read as "no fill".
            if (fill->value().is_boolean() && fill->value().get<bool>()) {
                spec.placement = ui::Placement::Fill();
            } else if (fill->value().is_array() && fill->value().size() == 4 &&
                       std::all_of(fill->value().begin(), fill->value().end(), [](const Json& v) { return v.is_number(); })) {
                const auto& v = fill->value();
                spec.placement = ui::Placement::Fill(vec2(v[0].get<float>(), v[1].get<float>()),
                                                     vec2(v[2].get<float>(), v[3].get<float>()));
            } else {
                fail(fill->source(), "expected true or the margins [left, bottom, right, top], got " + describeValue(fill->value()));
            }
            return;
        }
        if (top || bottom) {
            // Exactly one of the two is present here, since a widget with both was refused above.
            const Found& band = top ? *top : *bottom;
            const auto height = number(band, 0.0, 10000.0);
            float by = 0.0f;
            // A faulty inset is reported and counts as 0, and the band is still placed. A faulty
            // height leaves the placement alone.
            if (inset) {
                if (auto i = number(*inset, -10000.0, 10000.0)) by = *i;
            }
            if (height) spec.placement = top ? ui::Placement::Top(*height, by) : ui::Placement::Bottom(*height, by);
            return;
        }
        // No placement key at all is no fault: the spec keeps the placement it starts with.
        if (!anchor && !pos && !size) return;
        // Without "anchor" the point is the centre of the parent area, and without "pos" the
        // offset from it is 0.
        vec2 at{0.5f};
        if (anchor) {
            if (anchor->value().is_string()) {
                const std::string word = anchor->value().get<std::string>();
                const auto it = std::find(kAnchorNames.begin(), kAnchorNames.end(), word);
                if (it == kAnchorNames.end()) {
                    std::string problem = "\"" + word + "\" is not one of " + quotedList(kAnchorNames);
                    if (auto near = closestKey(word, kAnchorNames)) problem += " (did you mean \"" + std::string(*near) + "\"?)";
                    fail(anchor->source(), problem + "; or give [x, y] from 0 to 1");
                } else {
                    // The two lists share their positions: "topRight" is at 6 in both and gives
                    // {1, 1}.
                    at = kAnchorPoints[it - kAnchorNames.begin()];
                }
            } else if (auto p = pair(*anchor)) {
                at = *p;
            }
        }
        vec2 offset{0.0f};
        if (pos)
            if (auto p = pair(*pos)) offset = *p;
        // Stays in use when "size" is missing or faulty. Both are reported, so Build throws and
        // this number does not reach a finished library.
        vec2 extent{100.0f};
        if (!size) {
            fail(anchor ? anchor->source() : pos->source(), "a widget placed at a point needs a \"size\": [width, height]");
        } else if (auto p = pair(*size)) {
            extent = *p;
        }
        spec.placement = ui::Placement::At(at, offset, extent);
    }

    void checkKeys(const Fields& fields, WidgetKind kind) {
        const KeyList& allowed = allowedFor(kind);
        static const KeyList all = everyWidgetKey();
        // Goes through the layers and not through the merged fields, so a wrong key is reported in
        // the template or style that has it, even when a stronger layer hides its value.
        for (const auto& layer : fields.layers()) {
            for (const auto& [key, v] : layer.object->items()) {
                if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
                const std::string what = (kind == WidgetKind::Image ? "an " : "a ") + kindName(kind);
                unknownKey(layer.source, key, allowed, what, all);
            }
        }
    }

    std::optional<std::pair<std::string, std::string>> typeMember(const Found& f, const char* what) {
        const auto t = text(f);
        if (!t) return std::nullopt;
        const auto dot = t->find('.');
        // Needs text on both sides of the first dot: ".open" and "Door." are refused. What follows
        // the first dot is the member's name, further dots included.
        if (dot == std::string::npos || dot == 0 || dot + 1 == t->size()) {
            fail(f.source(), "expected \"Type." + std::string(what) + "\", got " + describeValue(f.value()));
            return std::nullopt;
        }
        return std::make_pair(t->substr(0, dot), t->substr(dot + 1));
    }

    const engine::TypeInfo* knownType(const std::string& type, const Source& at) {
        // Without a catalogue no type is known, so naming one is a fault. A result that is not
        // null therefore also tells the caller that there is a catalogue.
        if (const auto* entry = names_.catalogue ? names_.catalogue->find(type) : nullptr) return entry->info;
        std::string problem = "no component type is named \"" + type + "\"";
        if (names_.catalogue)
            if (auto near = closestKey(type, names_.catalogue->names())) problem += " (did you mean \"" + std::string(*near) + "\"?)";
        fail(at, problem);
        return nullptr;
    }

    void calls(const Found& list, WidgetSpec& spec) {
        // One call or field, or a list of them.
        const Json single = list.value().is_array() ? Json() : Json::array({list.value()});
        // single keeps the one-item list alive for the whole loop, and items just refers to it or
        // to the list as given.
        const Json& items = list.value().is_array() ? list.value() : single;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A lone call is reported at the place of the field itself, one in a list at its own
            // position.
            const Source at = list.value().is_array() ? element(list.source(), i) : list.source();
            const Json& item = items[i];
            CallSpec call;
            call.place = at.place + *at.via;
            // The short form is a text such as "Type.method". For an object the target is replaced
            // by its "call" further down, and a value that is neither fails in typeMember.
            Found target{item, at};
            Json argument;
            bool hasArgument = false;
            if (item.is_object()) {
                static const KeyList keys = {"call", "arg", "on"};
                bool good = true;
                for (const auto& [key, v] : item.items())
                    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                        unknownKey(at, key, keys, "a call");
                        good = false;
                    }
                if (!item.contains("call")) {
                    fail(at, "missing \"call\": \"Type.method\"");
                    continue;
                }
                // Tested after the check for "call", so an unknown key and a missing "call" in the
                // same object are both reported.
                if (!good) continue;
                target = Found{item["call"], member(at, "call")};
                if (item.contains("arg")) {
                    argument = item["arg"];
                    hasArgument = true;
                }
                if (item.contains("on")) {
                    if (auto on = text(Found{item["on"], member(at, "on")})) call.on = *on;
                }
            }
            const auto tm = typeMember(target, "method");
            if (!tm) continue;
            call.type = tm->first;
            call.method = tm->second;
            const engine::TypeInfo* info = knownType(call.type, target.source());
            if (!info) continue;
            const engine::MethodInfo* method = info->method(call.method);
            if (!method) {
                std::vector<std::string_view> known;
                for (const auto& m : info->methods) known.push_back(m.name);
                std::string problem = call.type + " has no method \"" + call.method + "\"";
                if (auto near = closestKey(call.method, known)) problem += " (did you mean \"" + std::string(*near) + "\"?)";
                fail(target.source(), problem);
                continue;
            }
            // Where a wrong argument is shown: at "arg" if there is one, otherwise at the call
            // that lacks it.
            const Source argAt = item.is_object() && hasArgument ? member(at, "arg") : at;
            if (method->argKinds.size() > 1) {
                fail(target.source(), call.type + "." + call.method + " " + describeArguments(*method) +
                                        "; a button passes at most one");
                continue;
            }
            // The counts must match exactly: a method without arguments refuses an "arg", and a
            // method with one needs it. Longer argument lists were refused above.
            if (method->argKinds.size() != (hasArgument ? 1u : 0u)) {
                fail(argAt, call.type + "." + call.method + " " + describeArguments(*method) + ", but the call gives " +
                                (hasArgument ? "one (\"arg\")" : "none (add \"arg\")"));
                continue;
            }
            if (hasArgument && !fitsKind(argument, method->argKinds[0])) {
                fail(argAt, call.type + "." + call.method + " " + describeArguments(*method) + ", got " +
                                describeValue(argument));
                continue;
            }
            // Null stands for a call that passes nothing.
            call.argument = hasArgument ? argument : Json();
            // Reached by a call that passed the checks above. A faulty one has skipped to the next
            // item, so the calls after it are still read.
            spec.onClick.push_back(std::move(call));
        }
    }

    void fills(const Found& list, WidgetSpec& spec) {
        // One call or field, or a list of them.
        const Json single = list.value().is_array() ? Json() : Json::array({list.value()});
        const Json& items = list.value().is_array() ? list.value() : single;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // As with calls, a lone text is reported at the field and an item of a list at its
            // position.
            const Source at = list.value().is_array() ? element(list.source(), i) : list.source();
            const auto tm = typeMember(Found{items[i], at}, "field");
            if (!tm) continue;
            const engine::TypeInfo* info = knownType(tm->first, at);
            if (!info) continue;
            const engine::FieldInfo* field = info->field(tm->second);
            if (!field) {
                std::vector<std::string_view> known;
                for (const auto& f : info->fields) known.push_back(f.name);
                std::string problem = tm->first + " has no field \"" + tm->second + "\"";
                if (auto near = closestKey(tm->second, known)) problem += " (did you mean \"" + std::string(*near) + "\"?)";
                fail(at, problem);
                continue;
            }
            // A fill stands for an object put into the field, so a field that holds a number or a
            // text is refused, and the message names the kind it has.
            if (field->kind != "ref" && field->kind != "list") {
                fail(at, tm->first + "." + tm->second + " holds a " + field->kind + ", not an object");
                continue;
            }
            spec.fills.push_back(FillSpec{tm->first, tm->second, at.place + *at.via});
        }
    }

    void components(const Found& list, WidgetSpec& spec) {
        if (!list.value().is_array()) {
            fail(list.source(), "expected a list of component types, got " + describeValue(list.value()));
            return;
        }
        for (std::size_t i = 0; i < list.value().size(); ++i) {
            const Source at = element(list.source(), i);
            const Json& item = list.value()[i];
            ComponentSpec c;
            c.place = at.place + *at.via;
            Found typeName{item, at};
            // Points into the list's JSON, which the caller's Found keeps alive until this
            // returns.
            const Json* values = nullptr;
            if (item.is_object()) {
                static const KeyList keys = {"type", "fields"};
                for (const auto& [key, v] : item.items())
                    if (std::find(keys.begin(), keys.end(), key) == keys.end()) unknownKey(at, key, keys, "a component");
                if (!item.contains("type")) {
                    fail(at, "missing \"type\"");
                    continue;
                }
                typeName = Found{item["type"], member(at, "type")};
                if (item.contains("fields")) values = &item["fields"];
            }
            const auto t = text(typeName);
            if (!t) continue;
            const engine::TypeInfo* info = knownType(*t, typeName.source());
            if (!info) continue;
            c.type = *t;
            if (values) {
                const Source fieldsAt = member(at, "fields");
                if (!values->is_object()) {
                    fail(fieldsAt, "expected an object of field values, got " + describeValue(*values));
                    continue;
                }
                for (const auto& [name, value] : values->items()) {
                    const engine::FieldInfo* field = info->field(name);
                    // A field that cannot be set is treated like an unknown one, and the
                    // suggestions leave such fields out.
                    if (!field || !field->set) {
                        std::vector<std::string_view> known;
                        for (const auto& f : info->fields)
                            if (f.set) known.push_back(f.name);
                        std::string problem = c.type + " has no field \"" + name + "\" to set";
                        if (auto near = closestKey(name, known)) problem += " (did you mean \"" + std::string(*near) + "\"?)";
                        fail(member(fieldsAt, name), problem);
                        continue;
                    }
                    // The kind the type declares decides what JSON is accepted. A wrong value
                    // skips this field alone, so the other fields of the component are still
                    // checked.
                    if (!fitsKind(value, field->kind)) {
                        fail(member(fieldsAt, name), c.type + "." + name + " holds a " + field->kind + " (" +
                                                         (field->kind == "ref" ? "a path below the screen" : "a value") +
                                                         "), got " + describeValue(value));
                        continue;
                    }
                    // Which numbers an enum names is only known by setting one.
                    if (field->kind == "enum") {
                        // Not null, since knownType found c.type in this same catalogue. An entry
                        // without a refusal function lets the value pass.
                        const auto* entry = names_.catalogue->find(c.type);
                        if (const std::string refused = entry->refusal ? entry->refusal(*field, value) : "";
                            !refused.empty()) {
                            fail(member(fieldsAt, name), c.type + "." + name + ": " + refused);
                            continue;
                        }
                    }
                    c.fields.emplace_back(name, value);
                    // The value is in fields like the others; this list marks the ones that are
                    // paths to objects and not plain values.
                    if (field->kind == "ref") c.refFields.push_back(name);
                }
            }
            spec.components.push_back(std::move(c));
        }
    }

    void animations(const Found& list, WidgetSpec& spec) {
        if (!list.value().is_array()) {
            fail(list.source(), "expected a list of clip names, got " + describeValue(list.value()));
            return;
        }
        for (std::size_t i = 0; i < list.value().size(); ++i) {
            const Source at = element(list.source(), i);
            const Json& item = list.value()[i];
            AnimationSpec a;
            Found clip{item, at};
            if (item.is_object()) {
                static const KeyList keys = {"clip", "play", "auto"};
                for (const auto& [key, v] : item.items())
                    if (std::find(keys.begin(), keys.end(), key) == keys.end()) unknownKey(at, key, keys, "an animation");
                if (!item.contains("clip")) {
                    fail(at, "missing \"clip\"");
                    continue;
                }
                clip = Found{item["clip"], member(at, "clip")};
                // If "play" or "auto" is missing or faulty, the AnimationSpec keeps its own
                // default, and the clip is still added.
                if (item.contains("play"))
                    if (auto b = boolean(Found{item["play"], member(at, "play")})) a.play = *b;
                if (item.contains("auto"))
                    if (auto b = boolean(Found{item["auto"], member(at, "auto")})) a.automatic = *b;
            }
            const auto name = text(clip);
            if (!name) continue;
            // Compared by name with the clips the caller listed. The clip itself is not looked at,
            // so a name in that list is enough.
            if (std::find(names_.clips.begin(), names_.clips.end(), *name) == names_.clips.end()) {
                std::vector<std::string_view> known(names_.clips.begin(), names_.clips.end());
                std::string problem = "no animation clip is named \"" + *name + "\" in the scene settings";
                if (auto near = closestKey(*name, known)) problem += " (did you mean \"" + std::string(*near) + "\"?)";
                fail(clip.source(), problem);
                continue;
            }
            a.clip = *name;
            spec.animations.push_back(std::move(a));
        }
    }

    // Remembered per object: every widget asks it of its whole subtree.
    bool hasSlot(const Json& j) {
        if (!j.is_object()) return false;
        // The address serves as the key, which works because the documents do not change while
        // screens are built. A parser has its own map, which starts empty in a copy, so threads do
        // not share it.
        if (const auto known = slots_.find(&j); known != slots_.end()) return known->second;
        // Looks at the object and its "children", not at its "overlay" and not into a template it
        // uses.
        bool found = j.value("slot", false) == true;
        const auto children = j.find("children");
        if (!found && children != j.end() && children->is_array())
            found = std::any_of(children->begin(), children->end(), [this](const Json& c) { return hasSlot(c); });
        slots_.emplace(&j, found);
        return found;
    }

    // What a template's user puts into its slot: widgets, or components for the slot widget.
    struct SlotChildren {
        // The list travels with the Source and arguments of whoever wrote it, so its texts are
        // filled in with the user's values and not with those of the template around the slot.
        const Json* list = nullptr;
        Source source;
        const Params* params = nullptr;
        bool components = false;
    };

    // Reads one widget and, through childWidgets, what is below it. The order matters: layers
    // first, then the kind, which decides the allowed keys and the defaults, then the fields, then
    // the children. keyName is the name to use when none is written. slots, when given, holds
    // lists of an outer widget that still look for their place. After a fault the spec comes back
    // partly filled, and the error list tells of it.
    WidgetSpec widget(const Json& j, const Source& at, const Params& params, const std::string& keyName, int depth,
                      bool topLevel, std::vector<SlotChildren>* slots = nullptr) {
        WidgetSpec spec;
        spec.place = at.place + *at.via;
        if (!j.is_object()) {
            fail(at, "expected a widget object, got " + describeValue(j));
            return spec;
        }
        std::vector<Layer> layers;
        // The result is not needed: with a broken chain the layers found so far are still read,
        // which can turn up further faults.
        templateLayers(j, at, params, depth, layers);
        // Taken before the styles are added, since children, overlays and slot components are
        // looked for in the widget and its templates, the first templateCount layers.
        const std::size_t templateCount = layers.size();
        for (std::size_t i = 0; i < templateCount; ++i)
            if (layers[i].object->contains("slotComponents") && !layers[i].object->contains("use"))
                fail(member(layers[i].source, "slotComponents"),
                     "\"slotComponents\" go onto the slot of the template the widget uses; this one uses none");
        styleLayers(layers);
        // Made after the last layer is added, because Fields keeps pointers into the vector.
        const Fields fields(*this, layers);

        if (const auto kind = fields.get("kind")) {
            const auto word = text(*kind);
            const auto it = word ? std::find(kWidgetKindNames.begin(), kWidgetKindNames.end(), *word) : kWidgetKindNames.end();
            if (word && it == kWidgetKindNames.end()) {
                std::string problem = "unknown widget kind \"" + *word + "\"; one of " + quotedList(kWidgetKindNames);
                if (auto near = closestKey(*word, kWidgetKindNames)) problem += " (did you mean \"" + std::string(*near) + "\"?)";
                fail(kind->source(), problem);
                // The kind decides which keys are allowed, so going on without one would report
                // keys that may be correct.
                return spec;
            }
            if (word) spec.kind = static_cast<WidgetKind>(it - kWidgetKindNames.begin());
        }
        if (spec.kind == WidgetKind::Canvas && !topLevel) fail(at, "a canvas is a whole screen, not a part of one");
        checkKeys(fields, spec.kind);

        // A screen falls back to its key under "screens". A child is passed an empty name here and
        // so has to give its own.
        spec.name = keyName;
        if (const auto name = fields.get("name")) {
            if (auto n = text(*name)) spec.name = *n;
        }
        if (spec.name.empty()) fail(at, "missing \"name\"");

        // Defaults that depend on the kind go in before the fields are read, so a field that is
        // given, and correct, replaces them.
        switch (spec.kind) {
            case WidgetKind::Image:
            case WidgetKind::Text: spec.colour = vec4(1.0f); break;
            case WidgetKind::Button: spec.colour = ui::palette::kGreen; spec.fontSize = 56.0f; break;
            case WidgetKind::FillBar: spec.colour = ui::palette::kGrey; spec.fillColour = ui::palette::kYellow; break;
            default: break;
        }
        // A field the kind does not have is reported above and read no further.
        const KeyList& allowed = allowedFor(spec.kind);
        auto field = [&](std::string_view key) -> std::optional<Found> {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) return std::nullopt;
            return fields.get(key);
        };
        // Needs no filter by kind, as its keys are common to all kinds.
        placement(fields, spec);
        if (const auto f = field("active"))
            if (auto b = boolean(*f)) spec.active = *b;
        if (const auto f = field("colour"))
            if (auto c = colourValue(f->value(), f->source())) spec.colour = *c;
        if (const auto f = field("fillColour"))
            if (auto c = colourValue(f->value(), f->source())) spec.fillColour = *c;
        if (const auto f = field("outline"))
            if (auto c = colourValue(f->value(), f->source())) spec.outline = *c;
        if (const auto f = field("radius"))
            if (auto r = number(*f, 0.0, 2000.0)) spec.radius = *r;
        if (const auto f = field("picture")) spec.picture = pictureValue(f->value(), f->source());
        // Here and for "wrap" and "interactable" the optional is kept as it is, so a widget that
        // says nothing can be told from one that says false.
        if (const auto f = field("raycast")) spec.raycast = boolean(*f);
        if (const auto f = field("text"))
            if (auto t = text(*f)) spec.text = *t;
        if (const auto f = field("fontSize"))
            if (auto s = number(*f, 1.0, 1000.0)) spec.fontSize = *s;
        if (const auto f = field("bold"))
            if (auto b = boolean(*f)) spec.bold = *b;
        if (const auto f = field("wrap")) spec.wrap = boolean(*f);
        if (const auto f = field("bestFit"))
            if (auto b = boolean(*f)) spec.bestFit = *b;
        if (const auto f = field("interactable")) spec.interactable = boolean(*f);
        // Read as a number and cut to a whole one towards zero: 2.7 becomes 2 and -2.7 becomes -2.
        if (const auto f = field("sortingOrder"))
            if (auto s = number(*f, -10000.0, 10000.0)) spec.sortingOrder = static_cast<int>(*s);
        if (const auto f = field("align")) {
            if (auto word = text(*f)) {
                const auto it = std::find(kAlignNames.begin(), kAlignNames.end(), *word);
                if (it == kAlignNames.end()) {
                    fail(f->source(), "\"" + *word + "\" is not one of " + quotedList(kAlignNames));
                } else {
                    spec.align = static_cast<ui::TextAnchor>(it - kAlignNames.begin());
                }
            }
        }
        if (const auto f = field("components")) components(*f, spec);
        if (const auto f = field("animations")) animations(*f, spec);
        if (const auto f = field("fills")) fills(*f, spec);
        if (const auto f = field("onClick")) calls(*f, spec);

        // Comes last, so components meant for a slot are added behind the ones the widget lists
        // itself.
        childWidgets(layers, templateCount, depth, slots, spec);
        return spec;
    }

    // The children of a big screen are built side by side, the biggest first, each with its own
    // parser and faults; the faults are joined in the children's order.
    void childrenSideBySide(const SlotChildren& list, int depth, WidgetSpec& spec) {
        const std::size_t count = list.list->size();
        // Holds the children's positions from the biggest to the smallest: for sizes 5, 40 and 12
        // it is 1, 2, 0. Results and faults are stored by the original position, so the sorting
        // changes who starts first and not the outcome.
        std::vector<std::size_t> order(count);
        std::vector<std::size_t> sizes(count);
        for (std::size_t i = 0; i < count; ++i) {
            order[i] = i;
            sizes[i] = widgetCount((*list.list)[i]);
        }
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
        std::vector<WidgetSpec> built(count);
        std::vector<std::vector<ContentError>> faults(count);
        std::atomic<std::size_t> next{0};
        const auto work = [&](Parser& parser) {
            for (std::size_t k = next++; k < count; k = next++) {
                const std::size_t i = order[k];
                parser.errors_ = &faults[i];
                // The document and the arguments are shared by the threads and only read. What a
                // parser makes on the way goes into its own params_ and vias_.
                built[i] = parser.widget((*list.list)[i], element(list.source, i), *list.params, "", depth, false);
            }
        };
        // This thread takes part too, so 3 children need 2 helpers. The test for 0 keeps count - 1
        // from wrapping round to a huge number.
        shareWork(count > 0 ? std::min<std::size_t>(count - 1, kSplitHelpers) : 0, work);
        for (std::size_t i = 0; i < count; ++i) {
            errors_->insert(errors_->end(), faults[i].begin(), faults[i].end());
            spec.children.push_back(std::move(built[i]));
        }
    }

    // The template's own children first; the user's children go where the template has its
    // "slot" (or after the template's children when it has none).
    void childWidgets(const std::vector<Layer>& layers, std::size_t templateCount, int depth,
                      std::vector<SlotChildren>* outerSlots, WidgetSpec& spec) {
        // templateCount includes the widget itself. If it uses "card" and that uses "frame", the
        // count is 3 and the children start 2 deeper, which keeps the template limit in force from
        // level to level.
        depth += static_cast<int>(templateCount) - 1;
        // The lists that wait for a slot: first those of the widget and of the templates between
        // it and the last one, then those handed down from outside.
        std::vector<SlotChildren> pending;
        // The last template of the chain, or the widget itself when it uses none. Its children are
        // the frame the waiting lists go into.
        const std::size_t deepest = templateCount - 1;
        for (std::size_t i = 0; i < deepest; ++i) {
            const auto c = layers[i].object->find("children");
            if (c != layers[i].object->end()) pending.push_back({&*c, member(layers[i].source, "children"), layers[i].params});
            const auto sc = layers[i].object->find("slotComponents");
            if (sc != layers[i].object->end())
                pending.push_back({&*sc, member(layers[i].source, "slotComponents"), layers[i].params, true});
        }
        if (outerSlots) {
            pending.insert(pending.end(), outerSlots->begin(), outerSlots->end());
            // Emptied to show the widget that handed them down that they are placed; it would
            // otherwise add them again after its own children.
            outerSlots->clear();
        }
        const Layer& base = layers[deepest];
        // A base that is itself the slot needs no search below: the waiting lists become children
        // of this very widget in the loop after its own children.
        const bool isSlot = base.object->value("slot", false) == true;
        const bool slotBelow = !isSlot && hasSlot(*base.object);
        // Only a screen's own lists, asked for before any of its children is built.
        const bool split = std::exchange(splitRoot_, false);
        auto addList = [&](const SlotChildren& list, bool mayHoldSlot) {
            if (list.components) {
                // A list passed whole as one argument is reported where that argument was written,
                // just as Fields::get does for a field.
                const Source* passed = list.params->wholePlace(*list.list);
                components(Found{substitute(*list.list, list.params->values, list.source), passed ? *passed : list.source}, spec);
                return;
            }
            if (!list.list->is_array()) {
                fail(list.source, "expected a list of widgets, got " + describeValue(*list.list));
                return;
            }
            spec.children.reserve(spec.children.size() + list.list->size());
            // Children that take the slot's widgets are built in turn, since they take them.
            if (split && !(mayHoldSlot && slotBelow) && list.list->size() > 1) {
                childrenSideBySide(list, depth, spec);
                return;
            }
            for (std::size_t i = 0; i < list.list->size(); ++i) {
                const Json& child = (*list.list)[i];
                // Hands the waiting lists to a child that has the slot inside. That child empties
                // them, so with two slots the first one met takes them and the second gets none.
                std::vector<SlotChildren>* down = mayHoldSlot && slotBelow && hasSlot(child) ? &pending : nullptr;
                spec.children.push_back(widget(child, element(list.source, i), *list.params, "", depth, false, down));
            }
        };
        // The base's own children go first, since one of them may take what is waiting in pending.
        if (const auto c = base.object->find("children"); c != base.object->end())
            addList({&*c, member(base.source, "children"), base.params}, true);
        // Places what no child took: the lists meant for this widget as the slot, or those of a
        // template without one. If a child took them, pending is empty by now.
        for (const auto& list : pending) addList(list, false);
        // Overlays end up behind the other children. The deepest template's comes first and the
        // widget's own last.
        for (std::size_t i = templateCount; i-- > 0;) {
            const auto o = layers[i].object->find("overlay");
            if (o != layers[i].object->end()) addList({&*o, member(layers[i].source, "overlay"), layers[i].params}, false);
        }
    }

    const ScreenLibrary::Names& names_;
    std::vector<ContentError>* errors_;
    std::map<std::string, Named> colours_, pictures_, styles_, templates_, screens_;
    std::map<const std::map<std::string, Named>*, std::vector<std::string>> order_;
    std::map<std::string, vec4> resolvedColours_;
    std::map<std::string, engine::Sprite> resolvedPictures_;
    std::set<std::string> resolving_;
    std::deque<std::string> vias_;  // every Source's template note; a deque keeps them in place
    std::deque<Params> params_;     // every template use's arguments, which layers point at
    std::unordered_map<const Json*, bool> slots_;
    bool splitRoot_ = false;
};

// The files' JSON is read on worker threads, the big files first so the longest starts soonest;
// what the texts mean is checked afterwards in file order, so the faults come in the same order.
// A file this big is cut into its members (and those of its big sections) to be decoded by
// several threads; a single screen is about the smallest piece.
constexpr std::size_t kCutFilesAbove = 24 * 1024;
constexpr std::size_t kCutSectionsAbove = 8 * 1024;

// What one thread decodes: a whole file, or one piece of a cut one.
struct DecodeJob {
    std::size_t file;
    // A view into the text that DecodedFiles holds, which has to stay in place until the job is
    // done.
    std::string_view text;
    int maxDepth;
    engine::OutsideJson result;
};

void decodeScreenFilesSideBySide(ScreenLibrary::DecodedFiles& decoded) {
    const std::vector<ScreenFile>& files = decoded.files;
    // One entry per file, even for a file that fails, so documents and errors line up with the
    // files by index.
    decoded.documents.assign(files.size(), Json());
    decoded.decodeErrors.assign(files.size(), std::string());
    std::vector<std::optional<std::vector<JsonPiece>>> cuts(files.size());
    std::deque<DecodeJob> jobs;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].text.size() > kCutFilesAbove)
            cuts[i] = CutJsonObject(files[i].text, engine::kOutsideJsonDepthMax, kCutSectionsAbove);
        // A small file, one without a usable cut and one cut into no pieces each become a single
        // job. From here on an empty cuts[i] means just that.
        if (!cuts[i] || cuts[i]->empty()) {
            cuts[i].reset();
            jobs.push_back({i, files[i].text, engine::kOutsideJsonDepthMax, {}});
            continue;
        }
        for (const JsonPiece& piece : *cuts[i]) jobs.push_back({i, piece.text, piece.maxDepth, {}});
    }
    // The biggest first, so the longest starts soonest.
    std::vector<DecodeJob*> order;
    // Pointers are sorted and not the jobs, because the joining further down counts on the jobs
    // being in file order.
    for (DecodeJob& job : jobs) order.push_back(&job);
    std::stable_sort(order.begin(), order.end(),
                     [](const DecodeJob* a, const DecodeJob* b) { return a->text.size() > b->text.size(); });
    std::atomic<std::size_t> next{0};
    // The counter gives a job to one thread, which alone writes its result.
    const auto work = [&] {
        for (std::size_t k = next++; k < order.size(); k = next++)
            order[k]->result = engine::ParseOutsideJson(order[k]->text, order[k]->maxDepth);
    };
    // A single job is decoded here without a helper, 6 jobs get three, and from 10 on the limit of
    // five holds.
    const std::size_t helpers = std::min<std::size_t>(order.size() / 2, kDecodeHelpers);
    std::vector<std::future<void>> running;
    running.reserve(helpers);
    try {
        for (std::size_t i = 0; i < helpers; ++i) running.push_back(std::async(std::launch::async, work));
    } catch (const std::system_error&) {
        // No thread to spare: this one reads the rest.
    }
    work();
    // The results may be read only after this wait, which also passes on an exception from a
    // helper.
    for (auto& r : running) r.get();

    // at runs through the jobs in step with the files: one job for an uncut file, as many as there
    // are pieces for a cut one.
    for (std::size_t i = 0, at = 0; i < files.size(); ++i) {
        if (!cuts[i]) {
            decoded.documents[i] = std::move(jobs[at].result.value);
            decoded.decodeErrors[i] = std::move(jobs[at].result.error);
            ++at;
            continue;
        }
        std::vector<Json> pieces;
        bool good = true;
        for (std::size_t p = 0; p < cuts[i]->size(); ++p, ++at) {
            // The loop goes through the remaining pieces even after a bad one, so that at ends on
            // the first job of the next file.
            good = good && jobs[at].result.ok();
            pieces.push_back(std::move(jobs[at].result.value));
        }
        if (good) {
            decoded.documents[i] = JoinJsonPieces(*cuts[i], pieces);
            continue;
        }
        // A fault is told as the whole file gives it.
        engine::OutsideJson whole = engine::ParseOutsideJson(files[i].text);
        decoded.documents[i] = std::move(whole.value);
        decoded.decodeErrors[i] = std::move(whole.error);
    }
}

std::map<std::string, WidgetSpec, std::less<>> checkDecoded(const ScreenLibrary::DecodedFiles& decoded,
                                                           const ScreenLibrary::Names& names,
                                                           std::vector<ContentError>& errors) {
    // The parser's tables point into decoded, which the caller keeps alive. The files are
    // collected before build() runs, so a screen may use a template that a later file defines.
    Parser parser(names, errors);
    for (std::size_t i = 0; i < decoded.files.size(); ++i)
        parser.collect(decoded.files[i], decoded.documents[i], decoded.decodeErrors[i]);
    return parser.build();
}

ScreenLibrary::DecodedFiles decodedTexts(const std::vector<ScreenFile>& files) {
    ScreenLibrary::DecodedFiles decoded;
    // A copy of the texts, because the labels and decode jobs refer to strings that have to live
    // as long as the documents.
    decoded.files = files;
    decodeScreenFilesSideBySide(decoded);
    return decoded;
}

}  // namespace

std::vector<ContentError> ScreenLibrary::Check(const std::vector<ScreenFile>& files, const Names& names) {
    std::vector<ContentError> errors;
    // The decoded files are a temporary that lives until the end of this statement, long enough
    // for the parser. The specs are dropped, as the faults are the result here.
    checkDecoded(decodedTexts(files), names, errors);
    return errors;
}

ScreenLibrary ScreenLibrary::Parse(const std::vector<ScreenFile>& files, const Names& names) {
    return Build(decodedTexts(files), names);
}

ScreenLibrary ScreenLibrary::Build(DecodedFiles decoded, const Names& names) {
    std::vector<ContentError> errors;
    ScreenLibrary library;
    // The specs hold texts and values of their own, so once this returns nothing in the library
    // points into the documents any more.
    library.screens_ = checkDecoded(decoded, names, errors);
    // Throws with the faults of the files together, so a library returned from here has none.
    if (!errors.empty()) throw LevelContentError(std::move(errors));
    library.folder_ = std::move(decoded.folder);
    try {
        // Frees the JSON on another thread so that the caller need not wait for it. The future is
        // kept in the library because one from std::async waits for its thread when it is
        // destroyed; dropped here, it would wait at once.
        library.freeing_ = std::async(std::launch::async, [documents = std::move(decoded.documents)]() mutable {
            documents.clear();
        });
    } catch (const std::system_error&) {
        // No thread to spare: they go with the decoded files, here.
    }
    return library;
}

ScreenLibrary ScreenLibrary::LoadDirectory(const std::filesystem::path& directory, const Names& names) {
    return Build(ReadDirectory(directory), names);
}

ScreenLibrary::DecodedFiles ScreenLibrary::ReadDirectory(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
        if (entry.path().extension() == ".json") paths.push_back(entry.path());
    if (ec) throw LevelContentError({{directory.string(), "/", "cannot be read: " + ec.message()}});
    // A folder is listed in no set order. Sorting keeps the faults in the same order from run to
    // run and decides which of two entries with the same name counts as the first.
    std::sort(paths.begin(), paths.end());
    DecodedFiles decoded;
    decoded.folder = directory.string();
    std::vector<ScreenFile>& files = decoded.files;
    for (const auto& path : paths) {
        std::optional<std::string> text = ReadKeptOrFile(path);
        // An unreadable file ends the reading at once, unlike faults in the content, which are
        // gathered.
        if (!text) throw LevelContentError({{path.string(), "/", "cannot be read"}});
        files.push_back({path.string(), std::move(*text)});
    }
    decodeScreenFilesSideBySide(decoded);
    return decoded;
}

std::filesystem::path ScreenLibrary::DefaultDirectory() { return engine::AssetsDir() / "ui"; }

const WidgetSpec* ScreenLibrary::find(std::string_view name) const {
    // Looks the view up directly, without making a string of it, since the map compares with
    // std::less<>. The pointer is good as long as the library keeps the screen.
    const auto it = screens_.find(name);
    return it == screens_.end() ? nullptr : &it->second;
}

const WidgetSpec& ScreenLibrary::get(std::string_view name) const {
    // For callers that cannot go on without the screen: a missing name throws instead of giving
    // null. A library built from texts may have no folder, and the message then names the usual
    // one.
    if (const WidgetSpec* spec = find(name)) return *spec;
    throw LevelContentError({{folder_.empty() ? "assets/ui" : folder_, "/screens", "no file describes the screen \"" + std::string(name) + "\""}});
}

void ScreenLibrary::require(const std::vector<std::string_view>& names) const {
    // The missing names are gathered first, so one exception tells of them together.
    std::vector<ContentError> missing;
    for (auto name : names)
        if (!find(name))
            missing.push_back({folder_.empty() ? "assets/ui" : folder_, "/screens",
                               "no file describes the screen \"" + std::string(name) + "\", which the game shows"});
    if (!missing.empty()) throw LevelContentError(std::move(missing));
}

ScreenLibrary ScreenLibrary::FromChecked(std::map<std::string, WidgetSpec, std::less<>> screens, std::string folder) {
    // Nothing is checked here, so the screens have to come from an earlier successful check. No
    // documents are involved, and freeing_ stays empty.
    ScreenLibrary library;
    library.screens_ = std::move(screens);
    library.folder_ = std::move(folder);
    return library;
}

std::vector<std::string> ScreenLibrary::screenNames() const {
    std::vector<std::string> out;
    // The map gives the names sorted, not in the order of the files.
    for (const auto& [name, spec] : screens_) out.push_back(name);
    return out;
}

}  // namespace game::content
