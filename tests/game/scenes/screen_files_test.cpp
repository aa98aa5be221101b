// Faulty screen files stop the game with the file, the place and the fault.
#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/content/screen_library.h"
#include "game/scenes/scene_settings.h"
#include "game/scenes/screen_types.h"
#include "tests/support/scratch_folder.h"

namespace {

using game::content::ContentError;
using game::content::ScreenFile;
using game::content::ScreenLibrary;

// The outside names that screen files may refer to. The catalogue is held by address, so
// ScreenComponentTypes() must hand out an object that outlives the library call. With a single
// clip known, "playButtonPulsee" has to be reported.
ScreenLibrary::Names names() {
    ScreenLibrary::Names n;
    n.catalogue = &ScreenComponentTypes();
    n.clips = {"playButtonPulse"};
    return n;
}

// Shared first file of the tests that pass their screens as text. The "button" style brings its
// own kind, so widgets using it need none. "framedBox" hands its size on to "box", which gives two
// template levels, and "extras" takes a whole component list as an argument. A string that is
// nothing but "${size}" stands for the passed value itself, so [300, 200] arrives as a list.
const char* kShared = R"({
  "colours": {"red": [0.9, 0.2, 0.2, 1]},
  "styles": {"button": {"kind": "button", "fontSize": 64}},
  "templates": {"card": {"children": [{"name": "Card", "kind": "image", "slot": true,
                                        "children": [{"name": "Title", "kind": "text", "text": "${title}"}]}]},
                "box": {"children": [{"name": "Box", "kind": "image", "size": "${size}", "slot": true,
                                      "components": ["ButtonSound"]}]},
                "framedBox": {"use": "box", "params": {"size": "${size}"}, "slotComponents": ["HapticFeedback"]},
                "extras": {"children": [{"name": "E", "kind": "image", "slot": true, "components": "${extras}"}]}}
})";

// what becomes the test's name, place must match exactly, and fault need only occur somewhere in
// the reported problem.
struct BadFile {
    const char* what;
    const char* widget;  // the one child of screen "main_menu"
    const char* place;
    const char* fault;
};

class BadScreenFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadScreenFile, NamesTheFileThePlaceAndTheFault) {
    const BadFile& c = GetParam();
    // The widget becomes the only child of main_menu, which is why the expected places start with
    // /screens/main_menu/children/0.
    const std::string text = std::string(R"({"screens": {"main_menu": {"children": [)") + c.widget + "]}}}";
    const auto errors = ScreenLibrary::Check({{"styles.json", kShared}, {"menu.json", text}}, names());
    // Exactly one error: the fault must not set off follow-up errors, and the shared file must
    // bring none, although its unused templates hold "${title}" and "${size}" without a value. The
    // test for empty keeps the failure text from indexing an empty list.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0].message() + " / " + errors.back().message());
    EXPECT_EQ(errors[0].file, "menu.json");
    EXPECT_EQ(errors[0].place, c.place);
    EXPECT_NE(errors[0].problem.find(c.fault), std::string::npos) << errors[0].problem;
}

// The place goes as deep as the fault allows. A single onClick string is reported at /onClick, the
// same string in a list at /onClick/0, and a wrong argument at /onClick/arg. A missing argument
// has no spot of its own, so it is reported at the call.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScreenFile,
    ::testing::Values(
        BadFile{"unknown widget", R"({"name": "A", "kind": "slider"})", "/screens/main_menu/children/0/kind",
                "unknown widget kind \"slider\""},
        BadFile{"unknown field", R"({"name": "A", "kind": "text", "colur": "red"})",
                "/screens/main_menu/children/0/colur", "unknown field \"colur\" (did you mean \"colour\"?)"},
        BadFile{"field of another kind", R"({"name": "A", "kind": "text", "onClick": "UI_Manager.HidePanel"})",
                "/screens/main_menu/children/0/onClick", "\"onClick\" does not belong on a text"},
        BadFile{"unknown type", R"({"name": "A", "style": "button", "onClick": "GamePlayManager.NextButtonPressed"})",
                "/screens/main_menu/children/0/onClick",
                "no component type is named \"GamePlayManager\" (did you mean \"GameplayManager\"?)"},
        BadFile{"unknown method", R"({"name": "A", "style": "button", "onClick": ["GameplayManager.NextButtonPresed"]})",
                "/screens/main_menu/children/0/onClick/0", "GameplayManager has no method \"NextButtonPresed\""},
        BadFile{"argument missing", R"({"name": "A", "style": "button", "onClick": {"call": "UI_Manager.HidePanel"}})",
                "/screens/main_menu/children/0/onClick", "UI_Manager.HidePanel takes a string, but the call gives none"},
        BadFile{"argument too many",
                R"({"name": "A", "style": "button", "onClick": {"call": "GameplayManager.NextButtonPressed", "arg": 1}})",
                "/screens/main_menu/children/0/onClick/arg", "takes no argument, but the call gives one"},
        BadFile{"argument of the wrong type",
                R"({"name": "A", "style": "button", "onClick": {"call": "UI_Manager.SceneSwitch", "arg": "three"}})",
                "/screens/main_menu/children/0/onClick/arg", "UI_Manager.SceneSwitch takes an int, got the text \"three\""},
        BadFile{"unknown component", R"({"name": "A", "components": ["ButtonSoundz"]})",
                "/screens/main_menu/children/0/components/0", "no component type is named \"ButtonSoundz\""},
        BadFile{"unknown fill", R"({"name": "A", "fills": ["SoundSettings.soundOnn"]})",
                "/screens/main_menu/children/0/fills/0", "SoundSettings has no field \"soundOnn\""},
        BadFile{"unknown colour", R"({"name": "A", "kind": "image", "colour": "rde"})",
                "/screens/main_menu/children/0/colour", "no colour is named \"rde\" (did you mean \"red\"?)"},
        BadFile{"unknown clip", R"({"name": "A", "animations": ["playButtonPulsee"]})",
                "/screens/main_menu/children/0/animations/0", "no animation clip is named \"playButtonPulsee\""},
        BadFile{"two placements", R"({"name": "A", "fill": true, "top": 100})", "/screens/main_menu/children/0/top",
                "a widget is placed one way"},
        BadFile{"missing name", R"({"kind": "text"})", "/screens/main_menu/children/0", "missing \"name\""},
        BadFile{"slot components without a template", R"({"name": "A", "slotComponents": ["ButtonSound"]})",
                "/screens/main_menu/children/0/slotComponents", "\"slotComponents\" go onto the slot of the template"},
        BadFile{"unknown slot component", R"({"name": "A", "use": "card", "params": {"title": "T"}, "slotComponents": ["ButtonSoundz"]})",
                "/screens/main_menu/children/0/slotComponents/0", "no component type is named \"ButtonSoundz\""},
        BadFile{"slot components not a list", R"({"name": "A", "use": "card", "params": {"title": "T"}, "slotComponents": "ButtonSound"})",
                "/screens/main_menu/children/0/slotComponents", "expected a list of component types"},
        BadFile{"bad slot component field",
                R"({"name": "A", "use": "card", "params": {"title": "T"},
                    "slotComponents": [{"type": "TweenScaling", "fields": {"speed": "fast"}}]})",
                "/screens/main_menu/children/0/slotComponents/0/fields/speed", "TweenScaling.speed holds a float"},
        BadFile{"enum value the type does not name",
                R"({"name": "A", "components": [{"type": "TweenScaling", "fields": {"openEasingType": 99}}]})",
                "/screens/main_menu/children/0/components/0/fields/openEasingType", "99 is not one of the enum's values"},
        // A value passed whole, through two templates, is reported where its user wrote it.
        BadFile{"bad argument passed on", R"({"name": "A", "use": "framedBox", "params": {"size": "big"}})",
                "/screens/main_menu/children/0/params/size", "expected [x, y], got"},
        BadFile{"components passed as an argument", R"({"name": "A", "use": "extras", "params": {"extras": ["ButtonSoundz"]}})",
                "/screens/main_menu/children/0/params/extras/0", "no component type is named \"ButtonSoundz\""}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in a parameter's name, so "unknown
        // widget" becomes unknown_widget. The names must also be unique, so two rows may not
        // differ in punctuation alone. The cast is needed because isalnum is undefined for
        // negative char values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A fault inside a template is reported where the template says it, and where it was used.
TEST(ScreenFiles, AFaultInATemplateNamesBothPlaces) {
    // "A" uses the card without params, so the title the template asks for is never supplied.
    const auto errors = ScreenLibrary::Check(
        {{"styles.json", kShared}, {"menu.json", R"({"screens": {"main_menu": {"children": [{"name": "A", "use": "card"}]}}})"}},
        names());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "styles.json");
    // The path runs through the template, not the screen: its child 0 is Card, whose child 0 is
    // Title, whose text holds the placeholder. The user's place follows in brackets, as the file
    // named is styles.json.
    EXPECT_EQ(errors[0].place,
              "/templates/card/children/0/children/0/text (template \"card\", used at /screens/main_menu/children/0)");
    EXPECT_NE(errors[0].problem.find("\"${title}\" has no value"), std::string::npos) << errors[0].problem;
}

TEST(ScreenFiles, ATemplatesSlotTakesTheUsersChildren) {
    const auto library = ScreenLibrary::Parse(
        {{"styles.json", kShared},
         {"menu.json",
          R"({"screens": {"main_menu": {"use": "card", "params": {"title": "HI"}, "children": [{"name": "B", "kind": "text"}]}}})"}},
        names());
    // The screen itself uses the template here, so Card is a direct child of the screen root.
    const auto& menu = library.get("main_menu");
    ASSERT_EQ(menu.children.size(), 1u);
    const auto& card = menu.children[0];
    // The slot keeps the template's own Title first and takes the user's child after it.
    ASSERT_EQ(card.children.size(), 2u);
    EXPECT_EQ(card.children[0].text, "HI");
    EXPECT_EQ(card.children[1].name, "B");
}

// The user's slot components go onto the slot widget after its own, however deep the slot lies.
TEST(ScreenFiles, ATemplatesSlotTakesTheUsersComponents) {
    // "A" uses framedBox, which uses box, so the slot lies two templates down. "A" gives
    // components for itself and slotComponents for the slot, and the two must not mix.
    const auto library = ScreenLibrary::Parse(
        {{"styles.json", kShared},
         {"menu.json", R"({"screens": {"main_menu": {"children": [
             {"name": "A", "use": "framedBox", "params": {"size": [300, 200]}, "components": ["SoundSettings"],
              "slotComponents": [{"type": "TweenScaling", "fields": {"speed": 0.5}}]}]}}})"}},
        names());
    const auto& user = library.get("main_menu").children.at(0);
    ASSERT_EQ(user.components.size(), 1u);
    EXPECT_EQ(user.components[0].type, "SoundSettings") << "the widget's own components stay on it";
    ASSERT_EQ(user.children.size(), 1u);
    // Neither template adds a widget of its own for the use, so Box sits directly below "A".
    const auto& box = user.children[0];
    EXPECT_EQ(box.name, "Box");
    std::vector<std::string> types;
    for (const auto& c : box.components) types.push_back(c.type);
    // ButtonSound is the box's own, TweenScaling comes from the user and HapticFeedback from
    // framedBox: the outermost user's components go in ahead of those of the template in between.
    EXPECT_EQ(types, (std::vector<std::string>{"ButtonSound", "TweenScaling", "HapticFeedback"}));
    ASSERT_EQ(box.components[1].fields.size(), 1u);
    EXPECT_EQ(box.components[1].fields[0].second, 0.5);
}

// Files are read and screens built on several threads; the faults still come in file order,
// every one of them, the same on every run.
TEST(ScreenFiles, FaultsOfManyFilesComeInFileOrder) {
    std::vector<ScreenFile> files = {{"styles.json", kShared}};
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        // Names run from s10 to s21. Two digits throughout keep alphabetical order the same as the
        // order in which the files are added.
        const std::string name = "s" + std::to_string(10 + i);
        if (i == 7) {
            files.push_back({name + ".json", "{\"screens\": "});
            // s17 breaks off in the middle of its JSON. Its fault is expected ahead of all others,
            // with "/" as the place, because a file that cannot be read is reported before the
            // faults found in building screens.
            expected.insert(expected.begin(), name + ".json /");
            continue;
        }
        files.push_back({name + ".json", R"({"screens": {")" + name + R"(": {"children": [{"name": "A", "kind": "text", "colur": "red"}, {"name": "B", "kind": "image", "colour": "blu"}]}}})"});
        // The other eleven files carry two faults each, in the order of their children, so the
        // whole list has 1 + 11 * 2 = 23 entries.
        expected.push_back(name + ".json /screens/" + name + "/children/0/colur");
        expected.push_back(name + ".json /screens/" + name + "/children/1/colour");
    }
    // Repeated because an order that depends on thread timing could come out right once by chance.
    for (int run = 0; run < 5; ++run) {
        std::vector<std::string> got;
        for (const ContentError& e : ScreenLibrary::Check(files, names())) got.push_back(e.file + " " + e.place);
        ASSERT_EQ(got, expected) << "run " << run;
    }
}

TEST(ScreenFiles, ABadFolderStopsTheStartWithTheFileAndPlace) {
    const ScratchFolder scratch("ui");
    const std::string& dir = scratch.path();
    std::filesystem::copy(ScreenLibrary::DefaultDirectory(), dir, std::filesystem::copy_options::overwrite_existing);
    {
        // The inner block closes the stream, so the text is on disk before LoadScreens reads the
        // folder.
        std::ofstream out(dir + "/extra.json");
        out << R"({"screens": {"Extra": {"children": [{"name": "X", "kind": "button", "onClick": "UI_Manager.Nope"}]}}})";
    }
    // Kept outside the try: an exception from the settings file would end the test as a failure
    // and not pass for the screen fault expected below.
    SceneSettings settings = SceneSettings::LoadFile(SceneSettings::DefaultPath());
    try {
        settings.LoadScreens(dir);
        FAIL() << "a bad screen file was accepted";
    } catch (const game::content::LevelContentError& e) {
        // Pins the layout of the message as well: file with its folder, then place, then problem,
        // parted by a colon and a space.
        EXPECT_NE(std::string(e.what()).find(dir + "/extra.json: /screens/Extra/children/0/onClick: UI_Manager has no method \"Nope\""),
                  std::string::npos)
            << e.what();
    }
}

bool hasComponent(const game::content::WidgetSpec& w, const std::string& type) {
    for (const auto& c : w.components)
        if (c.type == type) return true;
    return false;
}

// A close that shrinks its card must find the card's tween on the way up, never a tween of
// some other screen anywhere in the scene.
void closesFindTheirCard(const game::content::WidgetSpec& w, bool tweenAbove, std::vector<std::string>& stray) {
    // Once a widget has the tween, everything below it counts as covered. The widget's own
    // components count too, so a button that carries the tween itself may close without a card
    // above it.
    const bool tween = tweenAbove || hasComponent(w, "TweenScaling");
    // A call that names its target in on does not search, so only calls without one are checked. A
    // close button below a Card with TweenScaling passes; the same button beside that Card is put
    // on the list by its place.
    for (const auto& call : w.onClick)
        if (call.type == "TweenScaling" && call.on.empty() && !tween) stray.push_back(w.place);
    // The flag is passed by value, so a tween in one branch does not cover its siblings, while
    // stray collects from the whole tree.
    for (const auto& child : w.children) closesFindTheirCard(child, tween, stray);
}

// Follows a path of child names from w, which is not itself part of the path, and returns null as
// soon as a name is not found. The result points into the given tree and lives only as long as
// that does.
const game::content::WidgetSpec* childNamed(const game::content::WidgetSpec& w, const std::string& path) {
    const game::content::WidgetSpec* at = &w;
    std::size_t from = 0;
    while (at && from <= path.size()) {
        // For "Calendar/Card" the slash is at 8, so the first name is "Calendar" and from becomes
        // 9; the second search finds no slash, takes "Card" and ends the loop.
        const std::size_t slash = path.find('/', from);
        const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        const game::content::WidgetSpec* next = nullptr;
        // The search goes through all children without stopping, so the last of several with the
        // same name is taken.
        for (const auto& c : at->children)
            if (c.name == name) next = &c;
        at = next;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return at;
}

TEST(ScreenFiles, EveryPopupCardScalesAndItsClosesShrinkIt) {
    const SceneSettings settings = SceneSettings::LoadDefault();
    std::vector<std::string> stray;
    // Each screen starts with false, as nothing above its root in the file could hold a tween.
    for (const std::string& name : settings.screens->screenNames()) closesFindTheirCard(*settings.screens->find(name), false, stray);
    // Compared with an empty list, not by size, so a failure prints the places of the stray
    // closes.
    EXPECT_EQ(stray, std::vector<std::string>{});
    // A popup with a scaling card has to be added here by hand. Paths start below the screen's
    // root, and the card is not always named Card: ball_selection has Shop.
    for (const auto& [screen, card] : std::vector<std::pair<std::string, std::string>>{
             {"main_menu", "SettingsPanel/Card"}, {"level_complete", "Card"}, {"level_fail", "Card"},
             {"ball_selection", "Shop"}, {"DailyRewardsCanvas", "Calendar/Card"}, {"spinner_popup", "Card"},
             {"FreeCoinsPanel", "Card"}}) {
        // The screen must exist, as the result of find is dereferenced at once; a missing card
        // comes back as null and is caught below.
        const auto* widget = childNamed(*settings.screens->find(screen), card);
        ASSERT_NE(widget, nullptr) << screen << "/" << card;
        EXPECT_TRUE(hasComponent(*widget, "TweenScaling")) << screen << "/" << card;
    }
    // Needs no null check of its own: the loop above has already asserted this same path and would
    // have ended the test.
    const auto* calendarCard = childNamed(*settings.screens->find("DailyRewardsCanvas"), "Calendar/Card");
    EXPECT_TRUE(hasComponent(*calendarCard, "CoinsCounter")) << "the claim's count-up sits by the claim button";
}

TEST(ScreenFiles, TheGamesOwnScreensLoad) {
    const SceneSettings settings = SceneSettings::LoadDefault();
    // Fatal, because the next line goes through the pointer. LoadDefault is expected to bring the
    // screens along, without a separate call to LoadScreens.
    ASSERT_TRUE(settings.screens);
    EXPECT_NE(settings.screens->find("hud_bar"), nullptr);
}

}  // namespace
