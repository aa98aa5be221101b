/*
 * Turns the ball catalogue's JSON into a checked list of skins and dresses the one shared ball
 * material in them. Parse collects faults across the file and throws them together, so a caller
 * gets a complete catalogue or none. Default holds the catalogue loaded from the assets folder,
 * and ApplyTo and SharedMaterial both draw on it. The first use of any of these three therefore
 * reads the file and can throw. Choices in the JSON come back as positions in the key lists below,
 * which index parallel enum arrays.
 */
#include "engine/platform/assets_dir.h"
#include "game/play/ball_skins.h"

#include "game/core/stored_values.h"

#include <map>
#include <tuple>

#include "game/content/content_error.h"
#include "game/content/json_reader.h"
#include "engine/json/outside_json.h"


// The stored ball index is checked against this count below the play folder.
static_assert(game::kBallSkinCount == static_cast<int>(game::play::BallSkins::kCount));
namespace game::play {
namespace {

using content::Json;
using content::KeyList;

const KeyList kSkinKeys{"name", "color", "secondary", "pattern", "repeat", "axis", "unlock", "price", "ads", "inappPrice"};
// The order must match the kinds array in Parse: "noise" is position 2 and picks kinds[2]. A new
// pattern has to be added at the same place in both.
const KeyList kPatterns{"stripes", "checker", "noise", "gradient"};
const KeyList kAxes{"vertical", "horizontal"};
// Same order as the ways array in readUnlock, which is indexed by the position found here.
const KeyList kUnlocks{"starter", "price", "ads", "inapp"};
constexpr int kMaxPrice = 1000000;
constexpr int kMaxAds = 50;

// Gives nothing when the value is no text or not exactly "#" and six hex digits. The digit check
// also keeps std::stoi below from throwing.
std::optional<glm::vec4> hexColour(content::JsonReader& r, const Json& v, const std::string& at) {
    const auto text = r.text(v, at);
    if (!text) return std::nullopt;
    const std::string& s = *text;
    if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        r.fail(at, "expected a colour \"#rrggbb\", got \"" + s + "\"");
        return std::nullopt;
    }
    // Channel i takes the two digits from position 1 + 2 * i. For "#ff8000" that is "ff", "80" and
    // "00", so 255, 128 and 0, giving 1.0, about 0.502 and 0.0.
    const auto channel = [&](int i) { return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
    return glm::vec4(channel(0), channel(1), channel(2), 1.0f);
}

// Takes only repeat and seed from the look, so both must be set before the call; the colours are
// the same for every ball. A repeat of 2 becomes 4, and the largest allowed, 16, becomes 32.
engine::TextureDesc normalMapOf(const engine::TextureDesc& look) {
    engine::TextureDesc grain;
    grain.kind = engine::TextureKind::Noise;
    grain.primary = glm::vec4(0.5f, 0.5f, 1.0f, 1.0f);
    grain.secondary = glm::vec4(0.45f, 0.45f, 0.95f, 1.0f);
    grain.repeat = look.repeat * 2;
    grain.seed = look.seed;
    return grain;
}

// Reads how the ball at `at` is unlocked; the amount its way needs is required and at least 1.
void readUnlock(content::JsonReader& r, const Json& skin, const std::string& at, std::size_t index, BallSkin& out) {
    const std::string place = content::memberPlace(at, "unlock");
    const auto way = r.choice(skin.at("unlock"), place, kUnlocks);
    if (!way) return;
    static constexpr BallUnlock ways[] = {BallUnlock::Unlocked, BallUnlock::ByPrice, BallUnlock::ByWatchAd,
                                          BallUnlock::ByInapp};
    out.unlock = ways[*way];
    // Fails both ways round: ball 0 with anything but "starter", and a later ball with "starter".
    // Reading goes on afterwards, so a missing amount is reported in the same run.
    if ((index == 0) != (out.unlock == BallUnlock::Unlocked))
        r.fail(place, index == 0 ? "the first ball is the starter: \"starter\" expected"
                                 : "only the first ball may be \"starter\"");
    // Reads the whole number that the chosen way depends on. A missing key is reported against the
    // ball itself, since there is no member to point at.
    const auto needs = [&](const char* key, int lo, int hi) -> std::optional<int> {
        if (!skin.contains(key)) {
            r.fail(at, std::string("\"") + key + "\" is needed for an unlock of \"" + std::string(kUnlocks[*way]) + "\"");
            return std::nullopt;
        }
        return r.integer(skin.at(key), content::memberPlace(at, key), lo, hi);
    };
    // Only the amount for the chosen way is read; the others keep their zero. The fallback of 0
    // lies outside the accepted range, which starts at 1.
    if (out.unlock == BallUnlock::ByPrice) out.price = needs("price", 1, kMaxPrice).value_or(0);
    if (out.unlock == BallUnlock::ByWatchAd) out.ads = needs("ads", 1, kMaxAds).value_or(0);
    if (out.unlock == BallUnlock::ByInapp) {
        if (!skin.contains("inappPrice")) r.fail(at, "\"inappPrice\" is needed for an unlock of \"inapp\"");
        else out.inappPrice = static_cast<float>(r.number(skin.at("inappPrice"), content::memberPlace(at, "inappPrice"), 0.01, 1000.0).value_or(0.0));
    }
}

using LookKey = std::tuple<int, int, float, float, float, float, float, float, int>;
// Two balls count as alike when these values are equal. The seed is left out on purpose: it
// differs for each ball, so with it no two keys would ever match.
LookKey lookKey(const engine::TextureDesc& t) {
    return {static_cast<int>(t.kind), static_cast<int>(t.axis), t.primary.r, t.primary.g, t.primary.b,
            t.secondary.r, t.secondary.g, t.secondary.b, t.repeat};
}

}  // namespace

BallSkins BallSkins::Parse(std::string_view jsonText, const std::string& fileLabel) {
    std::vector<content::ContentError> errors, warnings;
    engine::OutsideJson parsed = engine::ParseOutsideJson(jsonText);
    // Broken JSON leaves nothing to check, so this fault is thrown at once and alone, with the
    // byte where parsing stopped.
    if (!parsed.ok())
        throw content::LevelContentError({{fileLabel, "byte " + std::to_string(parsed.errorByte), "not valid JSON: " + parsed.error}});
    const Json document = std::move(parsed.value);
    content::JsonReader r(fileLabel, errors, warnings);
    BallSkins out;
    std::map<LookKey, std::size_t> looks;
    // The order of the two checks matters: "skins" is looked up only once the document has passed
    // as an object with that key.
    if (r.object(document, "", {"skins"}, {"skins"}, "the ball skin file") &&
        r.array(document.at("skins"), "/skins", kCount, kCount)) {
        const Json& list = document.at("skins");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = content::elementPlace("/skins", i);
            if (!r.object(list[i], at, kSkinKeys, {"name", "color", "secondary", "pattern", "unlock"}, "a ball skin")) continue;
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
            if (list[i].contains("axis")) {
                const auto axis = r.choice(list[i].at("axis"), content::memberPlace(at, "axis"), kAxes);
                if (axis && *axis == 1) skin.texture.axis = engine::PatternAxis::Horizontal;
            }
            // Seeds run from 1 to 24 by position, so moving a ball within the file changes its
            // seed.
            skin.texture.seed = static_cast<std::uint32_t>(i + 1);
            skin.normalMap = normalMapOf(skin.texture);
            readUnlock(r, list[i], at, i, skin);
            if (a && b && p) {
                // emplace keeps the first ball with a given look. If balls 3 and 9 match, the
                // fault is placed at 9 and names 3.
                const auto [seen, fresh] = looks.emplace(lookKey(skin.texture), i);
                if (!fresh)
                    r.fail(at, "looks the same as ball " + std::to_string(seen->second) +
                                   ": every ball needs its own pattern or colours");
            }
            out.skins_.push_back(std::move(skin));
        }
    }
    // Waits until all entries are read, so one run lists the faults of every ball.
    if (!errors.empty()) throw content::LevelContentError(std::move(errors));
    return out;
}

BallSkins BallSkins::LoadFile(const std::filesystem::path& path) {
    return Parse(content::ReadContentFile(path), path.string());
}

// Loaded on the first call and kept until the program ends, so references into it stay valid. If
// loading throws, the next call tries again.
const BallSkins& BallSkins::Default() {
    static const BallSkins skins =
        LoadFile(engine::AssetsDir() / "balls" / "ball_skins.json");
    return skins;
}

// Both -1 and 24 give skin 0. The list must hold at least one skin, which a parsed catalogue does.
const BallSkin& BallSkins::at(int index) const {
    return skins_[validIndex(index) && static_cast<std::size_t>(index) < skins_.size() ? static_cast<std::size_t>(index) : 0];
}

// Built once in the starter's look; later calls return the same material. Glossiness is set only
// here, because ApplyTo leaves it alone.
engine::SharedMaterial BallSkins::SharedMaterial() {
    static const engine::SharedMaterial material = [] {
        auto m = engine::MakeMaterial("ballMaterial");
        m->glossiness = 0.55f;
        ApplyTo(*m, 0);
        return m;
    }();
    return material;
}

// Changes the material in place, including its name, so the shared one carries the current skin's
// name rather than "ballMaterial".
void BallSkins::ApplyTo(engine::Material& material, int index) {
    const BallSkin& look = Default().at(index);
    material.name = look.name;
    material.SetTexture(engine::Material::kMainTexture, look.texture);
    material.SetTexture(engine::Material::kNormalMap, look.normalMap);
}

}  // namespace game::play
