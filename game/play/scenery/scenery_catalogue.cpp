/*
 * Turns the scenery JSON into SceneryLook values and hands them out by name. Parse drives a
 * file-local Reader whose methods descend from scenery to props to colours, and each takes the
 * place of its value in the document so that a fault can be reported with its location. Faults
 * collect in one list, shared through JsonReader and thrown together at the end, so a Reader
 * method falls back to a default or skips an entry instead of stopping. Default loads the file
 * under the assets directory on first use and keeps the result for the rest of the run.
 */
#include "engine/platform/assets_dir.h"
#include "game/play/scenery/scenery_catalogue.h"

#include <cctype>

#include "game/content/content_error.h"
#include "game/content/json_reader.h"
#include "engine/json/outside_json.h"

namespace game::play {
namespace {

using content::ContentError;
using content::Json;
using content::JsonReader;
using content::KeyList;
using content::elementPlace;
using content::memberPlace;

// The limit applies to each coordinate on its own, in both directions, and also caps a prop's size
// along each axis.
constexpr double kFar = 100.0;  // metres from the level origin a scenery piece may reach

const KeyList kTopKeys{"sceneries"};
const KeyList kLookKeys{"name", "sky", "ground", "props", "shelves", "slides"};
const KeyList kGroundKeys{"color", "secondary", "pattern", "repeat", "axis"};
const KeyList kPropKeys{"name", "shape", "position", "size", "rotation", "color", "secondary", "pattern",
                        "repeat", "axis", "label", "solid"};
const KeyList kShelfKeys{"props", "firstShelf", "secondShelf"};
const KeyList kSlideKeys{"left", "right"};
// The order must match PropShapeKind, because prop() casts the index found here straight to that
// enum.
const KeyList kShapes{"box", "cylinder", "sphere"};
// The order must match the kinds array in Reader::look, which is indexed by the position found
// here. "none" has to stay first: index 0 is what look() treats as a plain colour.
const KeyList kPatterns{"none", "stripes", "checker", "noise", "gradient", "label", "planks", "plate", "grain"};
// look() reads index 0 as vertical and the other as horizontal.
const KeyList kAxes{"vertical", "horizontal"};

// Walks the parsed document on top of a JsonReader. It holds no state of its own beyond that
// reference, so one instance serves the whole file.
class Reader {
public:
    explicit Reader(JsonReader& r) : r_(r) {}

    // Accepts exactly "#rrggbb" in either letter case; shorthand and alpha forms are refused. An
    // empty result tells the caller to keep its default.
    std::optional<glm::vec4> colour(const Json& v, const std::string& at) {
        const auto text = r_.text(v, at);
        if (!text) return std::nullopt;
        const std::string& s = *text;
        const bool hex = s.size() == 7 && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) {
            r_.fail(at, "expected a colour \"#rrggbb\", got \"" + s + "\"");
            return std::nullopt;
        }
        // The hex test above guarantees two valid digits here, so stoi cannot throw. For
        // "#ff8000", channel(1) reads "80" at offset 3, which is 128, and gives 128 / 255, about
        // 0.502.
        const auto channel = [&](int i) { return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
        return glm::vec4(channel(0), channel(1), channel(2), 1.0f);
    }

    // The fallback serves both a missing key and a value that could not be read. prop() passes the
    // field's current value, so the defaults stay in the SceneryProp declaration alone.
    glm::vec3 vec(const Json& object, const std::string& at, std::string_view key, double lo, double hi,
                  glm::vec3 fallback) {
        if (!object.contains(key)) return fallback;
        auto v = r_.vec3(object.at(std::string(key)), memberPlace(at, key), lo, hi);
        return v ? glm::vec3(v->x, v->y, v->z) : fallback;
    }

    // "color" is the base; a "pattern" mixes it with "secondary".
    void look(const Json& object, const std::string& at, glm::vec4& colourOut, engine::TextureDesc& texture) {
        glm::vec4 base{1.0f};
        if (object.contains("color"))
            if (auto c = colour(object.at("color"), memberPlace(at, "color"))) base = *c;
        // Without a "secondary" the second colour is the base darkened to 80%: a channel of 0.5
        // becomes 0.4. The multiplication scales alpha as well, so alpha is put back to 1.
        glm::vec4 second = base * 0.8f;
        second.a = 1.0f;
        if (object.contains("secondary"))
            if (auto c = colour(object.at("secondary"), memberPlace(at, "secondary"))) second = *c;
        std::size_t pattern = 0;
        if (object.contains("pattern"))
            if (auto p = r_.choice(object.at("pattern"), memberPlace(at, "pattern"), kPatterns)) pattern = *p;
        const int repeat = r_.integerOr(object, at, "repeat", 1, 64, 4).value_or(4);
        // With a pattern, both colours go into the texture and colourOut stays white. Only a plain
        // look carries its base in colourOut and leaves the texture at its defaults.
        colourOut = {1.0f, 1.0f, 1.0f, 1.0f};
        texture = {};
        // Indexed by position in kPatterns; a new pattern needs an entry at the same place in both
        // lists.
        static constexpr engine::TextureKind kinds[] = {engine::TextureKind::None,     engine::TextureKind::Stripes,
                                                        engine::TextureKind::Checker,  engine::TextureKind::Noise,
                                                        engine::TextureKind::Gradient, engine::TextureKind::Label,
                                                        engine::TextureKind::Planks,   engine::TextureKind::Plate,
                                                        engine::TextureKind::Grain};
        // A plain look ends here, so "axis" and "label" are read only when there is a pattern.
        if (pattern == 0) {
            colourOut = base;
            return;
        }
        texture.kind = kinds[pattern];
        texture.primary = base;
        texture.secondary = second;
        texture.repeat = repeat;
        // The seed depends only on the length of the place string, so the same file gives the same
        // pattern seed on every load. A place of 20 characters gives 20 * 7919 = 158380.
        texture.seed = static_cast<std::uint32_t>(at.size() * 7919u);
        if (object.contains("axis"))
            if (auto a = r_.choice(object.at("axis"), memberPlace(at, "axis"), kAxes))
                texture.axis = *a == 0 ? engine::PatternAxis::Vertical : engine::PatternAxis::Horizontal;
        if (object.contains("label"))
            if (auto l = r_.text(object.at("label"), memberPlace(at, "label"))) texture.label.assign(*l);
    }

    // Gives nothing only when the object check fails. After that, a bad field leaves its default
    // and reading goes on, so several faults in one prop show up in the same pass.
    std::optional<SceneryProp> prop(const Json& v, const std::string& at) {
        if (!r_.object(v, at, kPropKeys, {"shape", "position", "size"}, "a scenery prop")) return std::nullopt;
        SceneryProp p;
        if (v.contains("name"))
            if (auto n = r_.text(v.at("name"), memberPlace(at, "name"))) p.name = *n;
        if (auto s = r_.choice(v.at("shape"), memberPlace(at, "shape"), kShapes)) p.shape = static_cast<PropShapeKind>(*s);
        p.position = vec(v, at, "position", -kFar, kFar, p.position);
        // The lower bound of 0.01 refuses zero and negative sizes.
        p.size = vec(v, at, "size", 0.01, kFar, p.size);
        p.rotation = vec(v, at, "rotation", -360.0, 360.0, p.rotation);
        look(v, at, p.colour, p.texture);
        p.solid = r_.booleanOr(v, at, "solid", true).value_or(true);
        // Covers both a missing name and one given as empty text.
        if (p.name.empty()) p.name = "Prop";
        return p;
    }

    // Shared by the scenery itself and by each shelf variant. A missing "props" key simply means
    // no props.
    std::vector<SceneryProp> props(const Json& object, const std::string& at) {
        std::vector<SceneryProp> out;
        if (!object.contains("props")) return out;
        const Json& list = object.at("props");
        const std::string place = memberPlace(at, "props");
        if (!r_.array(list, place, 0, 200)) return out;
        // Places use the index in the file, even when an earlier element was dropped and the
        // output has become shorter.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (auto p = prop(list[i], elementPlace(place, i))) out.push_back(std::move(*p));
        return out;
    }

    std::optional<SceneryLook> scenery(const Json& v, const std::string& at) {
        if (!r_.object(v, at, kLookKeys, {"name", "sky", "ground", "slides"}, "a scenery")) return std::nullopt;
        SceneryLook look;
        // The accepted names come from kNames itself, so the parser and the completeness check in
        // Parse cannot drift apart.
        if (auto n = r_.choice(v.at("name"), memberPlace(at, "name"), KeyList(SceneryCatalogue::kNames.begin(), SceneryCatalogue::kNames.end())))
            look.name = std::string(SceneryCatalogue::kNames[*n]);
        if (auto c = colour(v.at("sky"), memberPlace(at, "sky"))) look.sky = *c;
        const std::string ground = memberPlace(at, "ground");
        // The local variable look hides the method of the same name, hence this->.
        if (r_.object(v.at("ground"), ground, kGroundKeys, {"color"}, "the ground"))
            this->look(v.at("ground"), ground, look.groundColour, look.groundTexture);
        look.props = props(v, at);
        // Shelves may be left out altogether, but a list that is present must hold between 1 and 8
        // variants.
        if (v.contains("shelves")) {
            const std::string place = memberPlace(at, "shelves");
            const Json& list = v.at("shelves");
            if (r_.array(list, place, 1, 8)) {
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const std::string e = elementPlace(place, i);
                    if (!r_.object(list[i], e, kShelfKeys, {}, "a shelf variant")) continue;
                    ShelfVariant variant;
                    variant.props = props(list[i], e);
                    if (list[i].contains("firstShelf")) variant.firstShelf = prop(list[i].at("firstShelf"), memberPlace(e, "firstShelf"));
                    if (list[i].contains("secondShelf"))
                        variant.secondShelf = prop(list[i].at("secondShelf"), memberPlace(e, "secondShelf"));
                    look.shelves.push_back(std::move(variant));
                }
            }
        }
        const std::string slides = memberPlace(at, "slides");
        // The same list serves as allowed and as required keys, so both slides must be described
        // before either is read.
        if (r_.object(v.at("slides"), slides, kSlideKeys, kSlideKeys, "the side slides")) {
            if (auto p = prop(v.at("slides").at("left"), memberPlace(slides, "left"))) look.leftSlide = *p;
            if (auto p = prop(v.at("slides").at("right"), memberPlace(slides, "right"))) look.rightSlide = *p;
        }
        return look;
    }

private:
    // Borrowed from Parse; the JsonReader has to outlive this object.
    JsonReader& r_;
};

}  // namespace

// Text that is not JSON throws at once, with the byte offset as its place, since there is nothing
// to walk. Faults in the content are gathered first and thrown together.
SceneryCatalogue SceneryCatalogue::Parse(std::string_view jsonText, const std::string& fileLabel) {
    std::vector<ContentError> errors, warnings;
    engine::OutsideJson parsed = engine::ParseOutsideJson(jsonText);
    if (!parsed.ok())
        throw content::LevelContentError({{fileLabel, "byte " + std::to_string(parsed.errorByte), "not valid JSON: " + parsed.error}});
    const Json document = std::move(parsed.value);
    JsonReader reader(fileLabel, errors, warnings);
    Reader read(reader);
    SceneryCatalogue catalogue;
    if (reader.object(document, "", kTopKeys, kTopKeys, "the scenery file") &&
        reader.array(document.at("sceneries"), "/sceneries", 1, 16)) {
        const Json& list = document.at("sceneries");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = elementPlace("/sceneries", i);
            auto look = read.scenery(list[i], at);
            if (!look) continue;
            // Names must be unique because find returns the first match and would never reach a
            // second entry.
            if (catalogue.find(look->name)) {
                reader.fail(memberPlace(at, "name"), "the scenery \"" + look->name + "\" is described twice");
                continue;
            }
            catalogue.looks_.push_back(std::move(*look));
        }
        // Together with the duplicate check, this means a catalogue that is returned answers find
        // for each name in kNames.
        for (std::string_view name : kNames)
            if (!catalogue.find(name)) reader.fail("/sceneries", "no scenery named \"" + std::string(name) + "\"");
    }
    if (!errors.empty()) throw content::LevelContentError(std::move(errors));
    return catalogue;
}

// The path doubles as the label that error messages show for the file.
SceneryCatalogue SceneryCatalogue::LoadFile(const std::filesystem::path& path) {
    return Parse(content::ReadContentFile(path), path.string());
}

std::filesystem::path SceneryCatalogue::DefaultPath() {
    return engine::AssetsDir() / "scenery" / "sceneries.json";
}

const SceneryCatalogue& SceneryCatalogue::Default() {
    // The load runs on the first call. If it throws, the static stays uninitialised and the next
    // call tries again.
    static const SceneryCatalogue catalogue = LoadFile(DefaultPath());
    return catalogue;
}

// The pointer leads into looks_, so it is valid only as long as this catalogue lives; one taken
// from Default lasts for the run. An unknown name gives null.
const SceneryLook* SceneryCatalogue::find(std::string_view name) const {
    for (const auto& look : looks_)
        if (look.name == name) return &look;
    return nullptr;
}

}  // namespace game::play
