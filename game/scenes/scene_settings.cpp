/*
 * Turns the scene settings JSON into checked values and attaches the screen library that goes with
 * them. LoadDefault runs the whole path: read the file, parse it, then load the screens, which
 * need the parsed clips' names. Problems in the content are collected while parsing and thrown
 * together, so a caller gets either complete settings or an exception.
 */
#include "engine/platform/assets_dir.h"
#include "game/scenes/scene_settings.h"

#include <stdexcept>
#include <utility>

#include "game/content/content_error.h"
#include "game/content/json_reader.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/scenes/screen_types.h"
#include "game/scenes/screens.h"
#include "engine/json/outside_json.h"


namespace {

using game::content::ContentError;
using game::content::JsonReader;
using game::content::Json;

// The choice check returns an index into this list, and readSplash uses it to look the name up
// again.
const game::content::KeyList kSceneNames = {scenes::kSplash, scenes::kMain, scenes::kGameplay, scenes::kMultiplayer};

void readSplash(JsonReader& in, const Json& j, SceneSettings::Splash& out) {
    const std::string place = "/splash";
    if (!in.object(j, place, {"loadDelay", "nextScene"}, {"loadDelay", "nextScene"}, "the splash")) return;
    // A field is written only when its check yields a value. A delay of 0.05, for example, is
    // below the 0.1 minimum, so the field keeps what it held.
    if (auto delay = in.number(j["loadDelay"], place + "/loadDelay", 0.1, 60.0)) out.loadDelay = static_cast<float>(*delay);
    if (auto scene = in.choice(j["nextScene"], place + "/nextScene", kSceneNames))
        out.nextScene = std::string(kSceneNames[*scene]);
}

void readSlowMotion(JsonReader& in, const Json& j, SceneSettings::SlowMotion& out) {
    const std::string place = "/timeManager";
    if (!in.object(j, place, {"slowdownFactor", "slowdownLength"}, {"slowdownFactor", "slowdownLength"},
                   "the slow motion"))
        return;
    if (auto f = in.number(j["slowdownFactor"], place + "/slowdownFactor", 0.01, 1.0))
        out.slowdownFactor = static_cast<float>(*f);
    if (auto l = in.number(j["slowdownLength"], place + "/slowdownLength", 0.1, 60.0))
        out.slowdownLength = static_cast<float>(*l);
}

void readClips(JsonReader& in, const Json& j, std::vector<engine::AnimationClip>& out) {
    if (!in.array(j, "/clips", 0, 64)) return;
    for (std::size_t i = 0; i < j.size(); ++i) {
        try {
            out.push_back(engine::AnimationClip::FromJson(j[i]));
        } catch (const std::invalid_argument& e) {
            // The exception becomes an error tied to this element's index, so the loop goes on and
            // one pass can report several bad clips.
            in.fail(game::content::elementPlace("/clips", i), e.what());
        }
    }
}

}  // namespace

SceneSettings SceneSettings::Parse(std::string_view jsonText, const std::string& fileLabel) {
    std::vector<ContentError> errors;
    std::vector<ContentError> warnings;
    JsonReader in(fileLabel, errors, warnings);
    SceneSettings settings;
    engine::OutsideJson parsed = engine::ParseOutsideJson(jsonText);
    // Broken syntax leaves no document to check, so this throws at once instead of joining the
    // collected errors.
    if (!parsed.ok()) throw game::content::LevelContentError({{fileLabel, "", "not valid JSON: " + parsed.error}});
    Json doc = std::move(parsed.value);
    if (in.object(doc, "", {"splash", "timeManager", "clips"}, {"splash", "timeManager", "clips"}, "the scene settings")) {
        readSplash(in, doc["splash"], settings.splash);
        readSlowMotion(in, doc["timeManager"], settings.timeManager);
        readClips(in, doc["clips"], settings.clips);
    }
    // Must stay after all the readers: they skip bad values, and this throw keeps half-filled
    // settings from being returned.
    if (!errors.empty()) throw game::content::LevelContentError(std::move(errors));
    return settings;
}

SceneSettings SceneSettings::LoadFile(const std::filesystem::path& path) {
    return Parse(game::content::ReadContentFile(path), path.string());
}

std::filesystem::path SceneSettings::DefaultPath() {
    return engine::AssetsDir() / "settings" / "scenes.json";
}

SceneSettings SceneSettings::LoadDefault() {
    SceneSettings settings = LoadFile(DefaultPath());
    settings.LoadScreens(game::content::ScreenLibrary::DefaultDirectory());
    return settings;
}

void SceneSettings::LoadScreens(const std::filesystem::path& directory) {
    // The files are decoded before the component types are asked for: at start-up another
    // thread makes that table meanwhile.
    auto decoded = game::content::ScreenLibrary::ReadDirectory(directory);
    game::content::ScreenLibrary::Names names;
    names.catalogue = &ScreenComponentTypes();
    // Screens are built against these clip names, so the clips must be parsed before this runs.
    for (const auto& c : clips) names.clips.push_back(c.name);
    auto library = std::make_shared<game::content::ScreenLibrary>(
        game::content::ScreenLibrary::Build(std::move(decoded), names));
    std::vector<std::string_view> required(panels::kAll.begin(), panels::kAll.end());
    for (const char* name : scene_screens::kSceneScreens) required.emplace_back(name);
    library->require(required);
    // Stored only after the required screens are checked; if an earlier step throws, the previous
    // library stays in place.
    screens = std::move(library);
}

const game::content::WidgetSpec& SceneSettings::screen(std::string_view name) const {
    // Parse and LoadFile do not load screens, so asking for one before LoadScreens ends here.
    if (!screens) throw game::content::LevelContentError({{"assets/ui", "/screens", "the screens are not loaded"}});
    return screens->get(name);
}

// Returns a copy of the first clip with this name, so a later duplicate is never reached. An
// unknown name is no error: the caller gets a default clip carrying the requested name.
engine::AnimationClip SceneSettings::clip(const std::string& name) const {
    for (const auto& c : clips)
        if (c.name == name) return c;
    engine::AnimationClip empty;
    empty.name = name;
    return empty;
}
