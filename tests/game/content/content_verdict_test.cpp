/*
 * Checks how a start can reuse the content checks of an earlier one without accepting stale or
 * damaged results. Checked screens are encoded to bytes, stored in a record under fingerprints of
 * the program and the content, and decoded again when both match. Bad bytes or another key give an
 * empty result, upon which ContentChecks does the full check and writes a new record. File
 * contents kept for later reads are shared between tests, so those that keep them end with
 * ForgetKeptContent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/assets_dir.h"
#include "game/content/content_files.h"
#include "game/content/content_verdict.h"
#include "game/content/screen_cache.h"
#include "game/scenes/game_setup.h"
#include "game/scenes/scene_settings.h"
#include "tests/support/scratch_folder.h"

namespace game::content {
namespace {

namespace fs = std::filesystem;

// A widget with every field away from its default, so a field the codec forgets shows.
WidgetSpec everyFieldSet() {
    // A field added to WidgetSpec needs a value here and a comparison in the first test below;
    // otherwise the codec can drop it unnoticed.
    WidgetSpec w;
    w.name = "Card";
    w.kind = WidgetKind::Button;
    w.place = "/screens/card";
    // Ten different numbers, so that two swapped fields or coordinates cannot cancel out.
    w.placement = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {7.0f, -8.0f}, {90.0f, 100.0f}};
    w.active = false;
    w.colour = {0.1f, 0.2f, 0.3f, 0.4f};
    w.fillColour = {0.5f, 0.6f, 0.7f, 0.8f};
    w.radius = 12.5f;
    engine::Sprite sprite;
    sprite.name = "coin";
    sprite.texture.kind = engine::TextureKind::Sign;
    sprite.texture.primary = {1.0f, 0.5f, 0.25f, 1.0f};
    sprite.texture.secondary = {0.0f, 0.1f, 0.2f, 0.3f};
    sprite.texture.accent = {0.9f, 0.8f, 0.7f, 0.6f};
    sprite.texture.label = "x5";
    sprite.texture.repeat = 7;
    sprite.texture.axis = engine::PatternAxis::Horizontal;
    sprite.texture.seed = 99;
    sprite.cornerRadius = 3.0f;
    w.picture = sprite;
    w.raycast = false;
    // The last sign takes three bytes in UTF-8, so the text is 8 bytes long but 6 characters. A
    // length counted in characters would cut it.
    w.text = "Play \xE2\x96\xB6";
    w.fontSize = 61.0f;
    w.bold = true;
    w.outline = glm::vec4(0.0f, 0.0f, 0.0f, 0.5f);
    w.wrap = true;
    w.bestFit = true;
    w.align = engine::ui::TextAnchor::LowerRight;
    w.interactable = false;
    w.sortingOrder = -3;
    // The fields mix a number, a list and a string, because the values are free-form JSON and have
    // to keep their types.
    w.components.push_back({"Shop", {{"price", 300}, {"names", {"a", "b"}}, {"icon", "Icon"}}, {"icon"}, "/c/0"});
    w.animations.push_back({"pulse", true, true});
    w.fills.push_back({"Shop", "cards", "/f/0"});
    w.onClick.push_back({"Shop", "Buy", {{"id", 2}, {"scale", 1.5}}, "Canvas/Shop", "/onClick/0"});
    // Null argument and empty target, next to a click that has both: absent values must come back
    // as absent.
    w.onClick.push_back({"Shop", "Close", nullptr, "", "/onClick/1"});
    // Only the name and kind are set, which leaves the optional fields empty for the checks at the
    // end of the round trip.
    WidgetSpec child;
    child.name = "Label";
    child.kind = WidgetKind::Text;
    w.children.push_back(child);
    return w;
}

TEST(ScreenCacheTest, EveryFieldOfAWidgetComesBackAsWritten) {
    const CheckedScreens written{{"card", everyFieldSet()}};
    const auto read = DecodeScreens(EncodeScreens(written));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    const WidgetSpec& w = read->at("card");
    const WidgetSpec want = everyFieldSet();
    EXPECT_EQ(w.name, want.name);
    EXPECT_EQ(w.kind, want.kind);
    EXPECT_EQ(w.place, want.place);
    EXPECT_EQ(w.placement.anchorMin, want.placement.anchorMin);
    EXPECT_EQ(w.placement.anchorMax, want.placement.anchorMax);
    EXPECT_EQ(w.placement.pivot, want.placement.pivot);
    EXPECT_EQ(w.placement.position, want.placement.position);
    EXPECT_EQ(w.placement.size, want.placement.size);
    EXPECT_EQ(w.active, want.active);
    EXPECT_EQ(w.colour, want.colour);
    EXPECT_EQ(w.fillColour, want.fillColour);
    EXPECT_EQ(w.radius, want.radius);
    EXPECT_EQ(w.picture, want.picture);
    EXPECT_EQ(w.raycast, want.raycast);
    EXPECT_EQ(w.text, want.text);
    EXPECT_EQ(w.fontSize, want.fontSize);
    EXPECT_EQ(w.bold, want.bold);
    EXPECT_EQ(w.outline, want.outline);
    EXPECT_EQ(w.wrap, want.wrap);
    EXPECT_EQ(w.bestFit, want.bestFit);
    EXPECT_EQ(w.align, want.align);
    EXPECT_EQ(w.interactable, want.interactable);
    EXPECT_EQ(w.sortingOrder, want.sortingOrder);
    ASSERT_EQ(w.components.size(), 1u);
    EXPECT_EQ(w.components[0].type, "Shop");
    EXPECT_EQ(w.components[0].fields, want.components[0].fields);
    EXPECT_EQ(w.components[0].refFields, want.components[0].refFields);
    EXPECT_EQ(w.components[0].place, "/c/0");
    ASSERT_EQ(w.animations.size(), 1u);
    EXPECT_EQ(w.animations[0].clip, "pulse");
    EXPECT_TRUE(w.animations[0].play && w.animations[0].automatic);
    ASSERT_EQ(w.fills.size(), 1u);
    EXPECT_EQ(w.fills[0].field, "cards");
    EXPECT_EQ(w.fills[0].place, "/f/0");
    ASSERT_EQ(w.onClick.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(w.onClick[i].method, want.onClick[i].method);
        EXPECT_EQ(w.onClick[i].argument, want.onClick[i].argument);
        EXPECT_EQ(w.onClick[i].on, want.onClick[i].on);
        EXPECT_EQ(w.onClick[i].place, want.onClick[i].place);
    }
    ASSERT_EQ(w.children.size(), 1u);
    EXPECT_EQ(w.children[0].name, "Label");
    EXPECT_EQ(w.children[0].kind, WidgetKind::Text);
    // The optionals left unset stay unset.
    EXPECT_FALSE(w.children[0].picture || w.children[0].raycast || w.children[0].outline || w.children[0].wrap);
}

// Encoding the decoded screens must reproduce the same bytes, which covers real content without
// listing fields. It cannot notice a field that the encoder omits, since that would be missing
// both times; the field-by-field test is there for that.
TEST(ScreenCacheTest, TheShippedScreensComeBackByteForByte) {
    const SceneSettings settings = SceneSettings::LoadDefault();
    const std::string bytes = EncodeScreens(settings.screens->screens());
    const auto read = DecodeScreens(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), settings.screens->screens().size());
    EXPECT_EQ(EncodeScreens(*read), bytes);
}

TEST(ScreenCacheTest, DamagedBytesAreRefusedNeverTrusted) {
    const std::string good = EncodeScreens({{"card", everyFieldSet()}, {"other", WidgetSpec{}}});
    // The undamaged bytes must decode first, or the refusals below would prove nothing.
    ASSERT_TRUE(DecodeScreens(good));
    // Every cut short of the whole, and one byte too many.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(DecodeScreens(std::string_view(good).substr(0, length))) << "cut at " << length;
    // The decoder has to use up its input exactly; leftover bytes count as damage.
    EXPECT_FALSE(DecodeScreens(good + '\0'));
    // A count far beyond the bytes, and an enumeration out of its range.
    std::string hugeCount = good;
    // The first four bytes hold the number of screens, lowest byte first. Changing the fourth
    // turns 2 into 0x7f000002, more than two billion.
    hugeCount[3] = '\x7f';
    EXPECT_FALSE(DecodeScreens(hugeCount));
    std::string badKind = good;
    // Skips the screen count, the length and text of the key "card", and the length and text of
    // the name "Card": 4 + 4 + 4 + 4 + 4 = 20. This depends on the name and kind being the first
    // two fields written, so a change of layout has to be followed here.
    const std::size_t kindAt = 4 + 4 + std::string("card").size() + 4 + std::string("Card").size();
    badKind[kindAt] = '\x40';
    EXPECT_FALSE(DecodeScreens(badKind));
}

TEST(ScreenCacheTest, AForgedCountIsRefusedBeforeItsListIsMade) {
    // An empty widget ends in its child count; claim a child for every byte that follows. Made
    // as claimed, the list would take gigabytes.
    std::string forged = EncodeScreens({{"other", WidgetSpec{}}});
    // 4,194,304 children. As many bytes are appended below, so comparing the count with the bytes
    // left is not enough: the check has to allow for the least size of a widget.
    constexpr std::uint32_t kClaimed = 4u << 20;
    // The child count is the last thing written for an empty widget, so it is the final four bytes
    // that are replaced.
    std::memcpy(forged.data() + forged.size() - sizeof kClaimed, &kClaimed, sizeof kClaimed);
    forged.append(kClaimed, '\0');
    EXPECT_FALSE(DecodeScreens(forged));
}

// The key has two halves, one for the program and one for the content. Both are nonzero, as zero
// stands for a fingerprint that could not be had.
class VerdictTest : public ::testing::Test {
protected:
    ScratchFolder folder{"verdict"};
    fs::path file() const { return VerdictPath(folder.path()); }
    const CheckedScreens screens{{"card", everyFieldSet()}};
    const VerdictKey key{0x1234, 0x5678};
};

TEST_F(VerdictTest, ARememberedVerdictIsRecalledOnlyForTheSameProgramAndBytes) {
    ASSERT_TRUE(RememberVerdict(file(), key, screens));
    const auto recalled = RecallVerdict(file(), key);
    ASSERT_TRUE(recalled);
    // Comparing encodings covers the whole widget tree in one step.
    EXPECT_EQ(EncodeScreens(*recalled), EncodeScreens(screens));
    // Each half is changed alone, so that a match on just one of them would be caught.
    EXPECT_FALSE(RecallVerdict(file(), {key.program + 1, key.content}));
    EXPECT_FALSE(RecallVerdict(file(), {key.program, key.content + 1}));
    EXPECT_FALSE(RecallVerdict(file(), {0, key.content}));
    EXPECT_FALSE(RecallVerdict(VerdictPath(folder.path() + "/absent"), key));
    // Nothing is kept without a usable key.
    EXPECT_FALSE(RememberVerdict(folder.path() + "/other.bin", {0, 1}, screens));
    EXPECT_FALSE(fs::exists(folder.path() + "/other.bin"));
}

TEST_F(VerdictTest, AnyDamagedByteOfTheRecordMeansNoVerdict) {
    ASSERT_TRUE(RememberVerdict(file(), key, screens));
    std::string bytes;
    {
        std::ifstream in(file(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Spread from the first byte to the last, to reach the start of the record as well as the
    // screens stored in it.
    for (std::size_t at : {std::size_t{0}, std::size_t{20}, std::size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
        std::string damaged = bytes;
        // Flipping one bit is certain to change the byte, which writing a fixed value is not.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_FALSE(RecallVerdict(file(), key)) << "byte " << at;
    }
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 1);
    EXPECT_FALSE(RecallVerdict(file(), key));
    // Rewriting an existing file keeps its permissions, so these are still the ones
    // RememberVerdict gave it.
    EXPECT_EQ((fs::status(file()).permissions() & fs::perms::others_read), fs::perms::none);
}

class ContentSetTest : public ::testing::Test {
protected:
    ScratchFolder folder{"content-set"};
    fs::path assets() const { return folder.path() + "/assets"; }
    // Works on a copy of the assets, because the tests alter and delete files.
    void SetUp() override { fs::copy(engine::AssetsDir(), assets(), fs::copy_options::recursive); }
    // Opening for append also creates a file that does not exist, so one helper serves both
    // changed and new files.
    void append(const std::string& relative, const std::string& text) {
        std::ofstream(assets() / relative, std::ios::app | std::ios::binary) << text;
    }
};

TEST_F(ContentSetTest, TheFingerprintChangesWithAnyByteOrFileOfTheCheckedSet) {
    const std::uint64_t shipped = ReadContentSet(assets()).fingerprint;
    ASSERT_NE(shipped, 0u);
    EXPECT_EQ(ReadContentSet(assets()).fingerprint, shipped);

    struct Change {
        const char* what;
        std::string relative;
        std::string text;
    };
    const Change changes[] = {
        {"a level list", "levels/factoryLevels.json", " "},
        {"a screen", "ui/menu.json", "\n"},
        {"the ball skins", "balls/ball_skins.json", " "},
        {"a new screen file", "ui/zz_extra.json", "{}"},
        {"a new level list", "levels/moonLevels.json", "{}"},
    };
    // The changes pile up in the folder, so each fingerprint is compared with the one just before
    // it and not with the shipped one.
    std::uint64_t before = shipped;
    for (const Change& c : changes) {
        append(c.relative, c.text);
        const std::uint64_t after = ReadContentSet(assets()).fingerprint;
        EXPECT_NE(after, before) << c.what;
        EXPECT_NE(after, 0u) << c.what;
        before = after;
    }
    fs::remove(assets() / "match/opponents.json");
    EXPECT_EQ(ReadContentSet(assets()).fingerprint, 0u) << "a missing file: no verdict at all";
}

TEST(ContentHashTest, OneChangedByteAnywhereChangesTheHash) {
    std::string text(1000, 'a');
    const std::uint64_t base = ContentHash(text);
    // Offsets 7 and 8 lie on either side of the first eight-byte boundary, and 992 and 999 are the
    // ends of the last eight bytes, where a hash that reads in blocks could miss one.
    for (std::size_t at : {0, 7, 8, 500, 992, 999}) {
        std::string changed = text;
        changed[at] = 'b';
        EXPECT_NE(ContentHash(changed), base) << at;
    }
    // A zero byte at the end must count, so the length has to matter and not only the content
    // padded with zeros.
    EXPECT_NE(ContentHash(text + '\0'), base);
    EXPECT_NE(ContentHash(text.substr(1)), base);
    EXPECT_NE(ContentHash(""), ContentHash(std::string(1, '\0')));
}

TEST(KeptContentTest, LaterReadsGetTheBytesTheStartReadEvenIfTheFileChanged) {
    ScratchFolder folder("kept");
    const fs::path path = folder.path() + "/list.json";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(path) << "first";
    ContentSet set;
    set.files.push_back({path, "first"});
    KeepContentForLaterReads(std::move(set));
    std::ofstream(path, std::ios::trunc) << "second";
    EXPECT_EQ(ReadKeptOrFile(path).value_or(""), "first");
    // Once forgotten, the same path is read from disk again and gives the newer text.
    ForgetKeptContent();
    EXPECT_EQ(ReadKeptOrFile(path).value_or(""), "second");
    EXPECT_FALSE(ReadKeptOrFile(folder.path() + "/absent.json"));
}

TEST(ContentChecksTest, ASecondStartRecallsTheVerdictAndBuildsTheSameScreens) {
    ScratchFolder folder("content-checks");
    // A fingerprint of zero makes no usable key, so no record would be written and the second
    // start could not recall one.
    if (ProgramFingerprint() == 0) GTEST_SKIP() << "this build carries no build id";
    ContentChecks first = ContentChecks::Start(folder.path());
    const auto checked = first.finish();
    // The folder is new, so this start had to do the whole check.
    EXPECT_FALSE(first.recalled());
    ASSERT_TRUE(fs::exists(VerdictPath(folder.path())));

    ContentChecks second = ContentChecks::Start(folder.path());
    const auto recalled = second.finish();
    EXPECT_TRUE(second.recalled());
    EXPECT_EQ(EncodeScreens(recalled->screens->screens()), EncodeScreens(checked->screens->screens()));
    EXPECT_EQ(recalled->splash.nextScene, checked->splash.nextScene);
    EXPECT_EQ(recalled->clips.size(), checked->clips.size());

    // A damaged record: everything is checked again, and the record written anew.
    std::ofstream(VerdictPath(folder.path()), std::ios::binary | std::ios::trunc) << "not a verdict";
    ContentChecks third = ContentChecks::Start(folder.path());
    third.finish();
    EXPECT_FALSE(third.recalled());
    // The third start reports only that it recalled nothing; that it also replaced the damaged
    // record shows in this one.
    ContentChecks fourth = ContentChecks::Start(folder.path());
    fourth.finish();
    EXPECT_TRUE(fourth.recalled());
    ForgetKeptContent();
}

}  // namespace
}  // namespace game::content
