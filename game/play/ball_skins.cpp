#include "engine/platform/assets_dir.h"
#include "game/play/ball_skins.h"

#include <fstream>
#include <sstream>

#include "game/content/content_error.h"
#include "game/content/json_reader.h"
#include "engine/json/outside_json.h"

namespace game::play {
namespace {

using content::Json;
using content::KeyList;

const KeyList kSkinKeys{"name", "color", "secondary", "pattern", "repeat"};
const KeyList kPatterns{"stripes", "checker", "noise", "gradient"};

std::optional<glm::vec4> hexColour(content::JsonReader& r, const Json& v, const std::string& at) {
    const auto text = r.text(v, at);
    if (!text) return std::nullopt;
    const std::string& s = *text;
    if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        r.fail(at, "expected a colour \"#rrggbb\", got \"" + s + "\"");
        return std::nullopt;
    }
    const auto channel = [&](int i) { return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
    return glm::vec4(channel(0), channel(1), channel(2), 1.0f);
}

}  // namespace

BallSkins BallSkins::Parse(std::string_view jsonText, const std::string& fileLabel) {
    std::vector<content::ContentError> errors, warnings;
    engine::OutsideJson parsed = engine::ParseOutsideJson(jsonText);
    if (!parsed.ok())
        throw content::LevelContentError({{fileLabel, "byte " + std::to_string(parsed.errorByte), "not valid JSON: " + parsed.error}});
    const Json document = std::move(parsed.value);
    content::JsonReader r(fileLabel, errors, warnings);
    BallSkins out;
    if (r.object(document, "", {"skins"}, {"skins"}, "the ball skin file") &&
        r.array(document.at("skins"), "/skins", kCount, kCount)) {
        const Json& list = document.at("skins");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = content::elementPlace("/skins", i);
            if (!r.object(list[i], at, kSkinKeys, {"name", "color", "secondary", "pattern"}, "a ball skin")) continue;
            BallSkin skin;
            skin.name = r.text(list[i].at("name"), content::memberPlace(at, "name")).value_or("");
            const auto a = hexColour(r, list[i].at("color"), content::memberPlace(at, "color"));
            const auto b = hexColour(r, list[i].at("secondary"), content::memberPlace(at, "secondary"));
            const auto p = r.choice(list[i].at("pattern"), content::memberPlace(at, "pattern"), kPatterns);
            static constexpr engine::TextureKind kinds[] = {engine::TextureKind::Stripes, engine::TextureKind::Checker,
                                                            engine::TextureKind::Noise, engine::TextureKind::Gradient};
            skin.texture.kind = p ? kinds[*p] : engine::TextureKind::Stripes;
            skin.texture.primary = a.value_or(glm::vec4(1.0f));
            skin.texture.secondary = b.value_or(glm::vec4(1.0f));
            skin.texture.repeat = r.integerOr(list[i], at, "repeat", 1, 16, 2).value_or(2);
            skin.texture.seed = static_cast<std::uint32_t>(i + 1);
            out.skins_.push_back(std::move(skin));
        }
    }
    if (!errors.empty()) throw content::LevelContentError(std::move(errors));
    return out;
}

BallSkins BallSkins::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw content::LevelContentError({{path.string(), "", "cannot be read"}});
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

const BallSkins& BallSkins::Default() {
    static const BallSkins skins =
        LoadFile(engine::AssetsDir() / "balls" / "ball_skins.json");
    return skins;
}

}  // namespace game::play
