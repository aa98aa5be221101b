/*
 * Packs checked screens into one flat run of bytes and unpacks them again. SpecWriter and
 * SpecReader walk a widget in the same fixed order, and apart from JSON values nothing in the
 * record says what comes next, so a field added, moved or resized on one side has to change on the
 * other too. Numbers are copied as they lie in memory, so the record fits machines of the same
 * byte order. The reader's flag stays false after the first bad read; later reads then give zeros
 * and empty values, and DecodeScreens drops the whole result.
 */
#include "game/content/screen_cache.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace game::content {
namespace {

// Deeper than any screen the checks let through (templates nest at most a few levels).
constexpr int kMaxCachedDepth = 64;
// The highest number the reader takes for a kind byte. It has to name the last enumerator: a
// widget kind added after Canvas would be written without complaint and refused on reading.
constexpr std::uint8_t kLastWidgetKind = static_cast<std::uint8_t>(WidgetKind::Canvas);
constexpr std::uint8_t kLastTextureKind = static_cast<std::uint8_t>(engine::TextureKind::Sign);
constexpr std::uint8_t kLastPatternAxis = static_cast<std::uint8_t>(engine::PatternAxis::Horizontal);
constexpr std::uint8_t kLastTextAnchor = static_cast<std::uint8_t>(engine::ui::TextAnchor::LowerRight);
// Kinds of a JSON value in the record.
constexpr std::uint8_t kJsonNull = 0, kJsonFalse = 1, kJsonTrue = 2, kJsonInt = 3, kJsonUnsigned = 4, kJsonFloat = 5,
                       kJsonString = 6, kJsonArray = 7, kJsonObject = 8;

class SpecWriter {
public:
    std::string bytes;

    template <class T>
    void raw(const T& value) {
        char buffer[sizeof(T)];
        std::memcpy(buffer, &value, sizeof(T));
        bytes.append(buffer, sizeof(T));
    }
    void size(std::size_t n) { raw(static_cast<std::uint32_t>(n)); }
    void flag(bool b) { raw(static_cast<std::uint8_t>(b ? 1 : 0)); }
    void text(std::string_view s) {
        size(s.size());
        bytes.append(s);
    }
    // Tagged, so reading it back builds the value without parsing text.
    void json(const nlohmann::json& value) {
        using Type = nlohmann::json::value_t;
        // Integers keep their signed or unsigned kind, so a value read back has the same JSON type
        // as the one written; what is none of the listed types goes out as null.
        switch (value.type()) {
            case Type::boolean: raw(static_cast<std::uint8_t>(value.get<bool>() ? kJsonTrue : kJsonFalse)); return;
            case Type::number_integer:
                raw(kJsonInt), raw(value.get<std::int64_t>());
                return;
            case Type::number_unsigned:
                raw(kJsonUnsigned), raw(value.get<std::uint64_t>());
                return;
            case Type::number_float:
                raw(kJsonFloat), raw(value.get<double>());
                return;
            case Type::string:
                raw(kJsonString), text(value.get_ref<const std::string&>());
                return;
            case Type::array:
                raw(kJsonArray), size(value.size());
                for (const auto& item : value) json(item);
                return;
            case Type::object:
                raw(kJsonObject), size(value.size());
                for (const auto& [key, item] : value.items()) text(key), json(item);
                return;
            default: raw(kJsonNull); return;
        }
    }
    void vec2(const glm::vec2& v) { raw(v.x), raw(v.y); }
    void vec4(const glm::vec4& v) { raw(v.x), raw(v.y), raw(v.z), raw(v.w); }
    // Three states in one byte: 0 for not given, 1 for false, 2 for true.
    void maybe(const std::optional<bool>& b) { raw(static_cast<std::uint8_t>(b ? (*b ? 2 : 1) : 0)); }

    void sprite(const engine::Sprite& s) {
        text(s.name.view());
        raw(static_cast<std::uint8_t>(s.texture.kind));
        vec4(s.texture.primary);
        vec4(s.texture.secondary);
        vec4(s.texture.accent);
        text(s.texture.label.view());
        raw(static_cast<std::int32_t>(s.texture.repeat));
        raw(static_cast<std::uint8_t>(s.texture.axis));
        raw(s.texture.seed);
        raw(s.cornerRadius);
    }

    // One widget with its subtree, depth first: a list is its count followed by its items, and an
    // optional value is a flag followed by the value if there is one.
    void widget(const WidgetSpec& w) {
        text(w.name);
        raw(static_cast<std::uint8_t>(w.kind));
        text(w.place);
        vec2(w.placement.anchorMin), vec2(w.placement.anchorMax), vec2(w.placement.pivot);
        vec2(w.placement.position), vec2(w.placement.size);
        flag(w.active);
        vec4(w.colour);
        vec4(w.fillColour);
        raw(w.radius);
        flag(w.picture.has_value());
        if (w.picture) sprite(*w.picture);
        maybe(w.raycast);
        text(w.text);
        raw(w.fontSize);
        flag(w.bold);
        flag(w.outline.has_value());
        if (w.outline) vec4(*w.outline);
        maybe(w.wrap);
        flag(w.bestFit);
        raw(static_cast<std::uint8_t>(w.align));
        maybe(w.interactable);
        raw(static_cast<std::int32_t>(w.sortingOrder));
        size(w.components.size());
        for (const ComponentSpec& c : w.components) {
            text(c.type);
            size(c.fields.size());
            for (const auto& [name, value] : c.fields) text(name), json(value);
            size(c.refFields.size());
            for (const auto& r : c.refFields) text(r);
            text(c.place);
        }
        size(w.animations.size());
        for (const AnimationSpec& a : w.animations) text(a.clip), flag(a.play), flag(a.automatic);
        size(w.fills.size());
        for (const FillSpec& f : w.fills) text(f.type), text(f.field), text(f.place);
        size(w.onClick.size());
        for (const CallSpec& c : w.onClick) text(c.type), text(c.method), json(c.argument), text(c.on), text(c.place);
        size(w.children.size());
        for (const WidgetSpec& child : w.children) widget(child);
    }
};

// The fewest bytes each item of a list takes in the record (a text is its 4-byte length).
constexpr std::size_t kLeastTextBytes = 4;
// A name's length and the tag byte of its value: a field with an empty name and a null value takes
// 5 bytes.
constexpr std::size_t kLeastFieldBytes = kLeastTextBytes + 1;
constexpr std::size_t kLeastComponentBytes = 4 * kLeastTextBytes;
constexpr std::size_t kLeastAnimationBytes = kLeastTextBytes + 2;
constexpr std::size_t kLeastFillBytes = 3 * kLeastTextBytes;
// Four text lengths and the tag of a null argument make 17 bytes.
constexpr std::size_t kLeastCallBytes = 4 * kLeastTextBytes + 1;
// A bound from below, not the exact size: by SpecWriter::widget an empty widget takes 126 bytes,
// 40 of them its placement, 32 its two colours and 20 its five list counts. The bound must not
// pass the true least size, or a record of small widgets would be refused.
constexpr std::size_t kLeastWidgetBytes = 100;

// Reads from memory the caller keeps alive, moving at_ towards end_. A short record does not
// throw; the reading goes on with zeros until someone looks at good() or finished().
class SpecReader {
public:
    explicit SpecReader(std::string_view bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    bool good() const { return good_; }
    // Bytes left over count as a failure too, since the writer leaves none.
    bool finished() const { return good_ && at_ == end_; }

    template <class T>
    T raw() {
        T value{};
        if (!take(sizeof(T))) return value;
        // take() has already moved at_ past the value, so the copy starts sizeof(T) bytes back. It
        // is a memcpy because the bytes need not be aligned for T.
        std::memcpy(&value, at_ - sizeof(T), sizeof(T));
        return value;
    }
    // A count of items, each at least a byte: more than the bytes left is a bad file.
    std::size_t size() { return count(1); }
    // Items whose encoding takes at least this many bytes each, so a forged count cannot make a
    // list far bigger in memory than the record that claims it.
    std::size_t count(std::size_t leastBytesEach) {
        const auto n = raw<std::uint32_t>();
        // With 250 bytes left and at least 100 per item, a count of 2 passes and 3 does not.
        // Dividing what is left, rather than multiplying the count, cannot overflow.
        if (n > static_cast<std::size_t>(end_ - at_) / leastBytesEach) good_ = false;
        return good_ ? n : 0;
    }
    bool flag() { return enumerated(1) == 1; }
    std::string text() {
        const std::size_t n = size();
        if (!take(n)) return {};
        return std::string(at_ - n, n);
    }
    nlohmann::json json(int depth = 0) {
        // The limit keeps deeply nested lists from using up the stack. After a failure the switch
        // below falls to null, which ends the recursion.
        if (depth > kMaxCachedDepth) good_ = false;
        switch (good_ ? enumerated(kJsonObject) : kJsonNull) {
            case kJsonFalse: return false;
            case kJsonTrue: return true;
            case kJsonInt: return raw<std::int64_t>();
            case kJsonUnsigned: return raw<std::uint64_t>();
            case kJsonFloat: return raw<double>();
            case kJsonString: return text();
            case kJsonArray: {
                nlohmann::json list = nlohmann::json::array();
                const std::size_t n = size();
                for (std::size_t i = 0; i < n && good_; ++i) list.push_back(json(depth + 1));
                return list;
            }
            case kJsonObject: {
                nlohmann::json object = nlohmann::json::object();
                const std::size_t n = size();
                for (std::size_t i = 0; i < n && good_; ++i) {
                    std::string key = text();
                    object[std::move(key)] = json(depth + 1);
                }
                return object;
            }
            default: return nullptr;
        }
    }
    glm::vec2 vec2() {
        const float x = raw<float>();
        return {x, raw<float>()};
    }
    glm::vec4 vec4() {
        glm::vec4 v;
        for (int i = 0; i < 4; ++i) v[i] = raw<float>();
        return v;
    }
    std::optional<bool> maybe() {
        switch (enumerated(2)) {
            case 1: return false;
            case 2: return true;
            default: return std::nullopt;
        }
    }
    std::uint8_t enumerated(std::uint8_t last) {
        const auto v = raw<std::uint8_t>();
        if (v > last) good_ = false;
        // A refused byte becomes 0, so the casts at the callers get the first enumerator and not a
        // number outside the enum.
        return good_ ? v : 0;
    }

    engine::Sprite sprite() {
        engine::Sprite s;
        s.name.assign(text());
        s.texture.kind = static_cast<engine::TextureKind>(enumerated(kLastTextureKind));
        s.texture.primary = vec4();
        s.texture.secondary = vec4();
        s.texture.accent = vec4();
        s.texture.label.assign(text());
        s.texture.repeat = raw<std::int32_t>();
        s.texture.axis = static_cast<engine::PatternAxis>(enumerated(kLastPatternAxis));
        s.texture.seed = raw<std::uint32_t>();
        s.cornerRadius = raw<float>();
        return s;
    }

    // Fills w in the order SpecWriter::widget wrote it. w has to be fresh: a picture or outline
    // the record lacks is left as it is, not cleared.
    void widget(WidgetSpec& w, int depth) {
        if (depth > kMaxCachedDepth) good_ = false;
        if (!good_) return;
        w.name = text();
        w.kind = static_cast<WidgetKind>(enumerated(kLastWidgetKind));
        w.place = text();
        w.placement.anchorMin = vec2();
        w.placement.anchorMax = vec2();
        w.placement.pivot = vec2();
        w.placement.position = vec2();
        w.placement.size = vec2();
        w.active = flag();
        w.colour = vec4();
        w.fillColour = vec4();
        w.radius = raw<float>();
        if (flag()) w.picture = sprite();
        w.raycast = maybe();
        w.text = text();
        w.fontSize = raw<float>();
        w.bold = flag();
        if (flag()) w.outline = vec4();
        w.wrap = maybe();
        w.bestFit = flag();
        w.align = static_cast<engine::ui::TextAnchor>(enumerated(kLastTextAnchor));
        w.interactable = maybe();
        w.sortingOrder = raw<std::int32_t>();
        // count() gives 0 once the record is bad, so the resize cannot make more items than the
        // bytes left could hold.
        w.components.resize(count(kLeastComponentBytes));
        for (ComponentSpec& c : w.components) {
            c.type = text();
            c.fields.resize(count(kLeastFieldBytes));
            for (auto& [name, value] : c.fields) {
                name = text();
                value = json();
            }
            c.refFields.resize(count(kLeastTextBytes));
            for (auto& r : c.refFields) r = text();
            c.place = text();
        }
        w.animations.resize(count(kLeastAnimationBytes));
        for (AnimationSpec& a : w.animations) {
            a.clip = text();
            a.play = flag();
            a.automatic = flag();
        }
        w.fills.resize(count(kLeastFillBytes));
        for (FillSpec& f : w.fills) {
            f.type = text();
            f.field = text();
            f.place = text();
        }
        w.onClick.resize(count(kLeastCallBytes));
        for (CallSpec& c : w.onClick) {
            c.type = text();
            c.method = text();
            c.argument = json();
            c.on = text();
            c.place = text();
        }
        // The list gets its full size before the recursion, so the references held by the calls
        // below are not moved by a growing vector.
        w.children.resize(count(kLeastWidgetBytes));
        for (WidgetSpec& child : w.children) widget(child, depth + 1);
    }

private:
    bool take(std::size_t n) {
        // Compares the length with what is left instead of forming at_ + n first, which could
        // point past the end of the record.
        if (!good_ || n > static_cast<std::size_t>(end_ - at_)) {
            good_ = false;
            return false;
        }
        at_ += n;
        return true;
    }

    const char* at_;
    const char* end_;
    bool good_ = true;
};

}  // namespace

std::string EncodeScreens(const CheckedScreens& screens) {
    SpecWriter out;
    out.size(screens.size());
    for (const auto& [name, spec] : screens) {
        out.text(name);
        out.widget(spec);
    }
    // A plain return does not move from a member, so without this the whole record would be
    // copied.
    return std::move(out.bytes);
}

std::optional<CheckedScreens> DecodeScreens(std::string_view bytes) {
    SpecReader in(bytes);
    CheckedScreens screens;
    const std::size_t count = in.size();
    for (std::size_t i = 0; i < count && in.good(); ++i) {
        std::string name = in.text();
        WidgetSpec spec;
        in.widget(spec, 0);
        // A name met twice refuses the record: the writer takes its names from a map and cannot
        // produce one.
        if (!screens.emplace(std::move(name), std::move(spec)).second) return std::nullopt;
    }
    // One test at the end covers the reads above, since good_ does not turn true again.
    if (!in.finished()) return std::nullopt;
    return screens;
}

}  // namespace game::content
