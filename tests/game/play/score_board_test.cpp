// The score board over the stand and the surfaces of the level's stands and props.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/anim/mesh_renderer.h"
#include "game/content/level_library.h"
#include "game/play/level/level_object_builder.h"
#include "game/play/level_builder.h"
#include "game/play/score_board_face.h"
#include "level_scene_fixture.h"

namespace {

using game::content::ItemKind;

class ScoreBoardTest : public LevelSceneFixture {
protected:
    engine::GameObject* board() { return find("ScoreBoard"); }
    // The parts hang under "Sign", so "Frame" is looked up as "Sign/Frame". The board is
    // dereferenced unchecked, so a level must be loaded first. Looking it up on every call keeps a
    // test from holding on to objects of an earlier level.
    engine::GameObject* part(const char* name) { return board()->FindChild(std::string("Sign/") + name); }
    ScoreBoardFace& face() { return *board()->GetComponent<ScoreBoardFace>(); }
};

// The board used to be one box that its clip rescaled to a cube: its size changed with the
// first pause or win. Its parts now carry the sizes, and the clip only hauls the sign up out of
// sight and down again.
TEST_F(ScoreBoardTest, TheBoardHasOneSizeInEveryLevelThroughPauseAndWin) {
    struct View {
        const char* environment;
        int number;
    };
    const View views[] = {{MyConstants::kFactory, 0}, {MyConstants::kFactory, 10}, {MyConstants::kShipyard, 6},
                          {MyConstants::kTrain, 8},   {MyConstants::kBeach, 7},    {MyConstants::kTimerMode, 5},
                          {MyConstants::kDangerMode, 4}};
    // Filled from the first level's frame and never changed after that, so all later levels are
    // held to that one size, not each to its own.
    std::optional<glm::vec3> size;
    for (const View& v : views) {
        SCOPED_TRACE(std::string(v.environment) + " " + std::to_string(v.number));
        GameManager& gm = loadLevel(v.environment, v.number);
        ASSERT_NE(board(), nullptr);
        engine::GameObject* frame = part("Frame");
        ASSERT_NE(frame, nullptr);
        if (!size) size = frame->transform().lossyScale();
        // The world scale includes that of the parents, so a clip that rescaled the sign above the
        // frame would be caught here too.
        EXPECT_LT(glm::distance(frame->transform().lossyScale(), *size), 1e-4f) << "at rest";
        const glm::vec3 atRest = frame->transform().position();
        gm.PlayButtonAnimationOnHud(false);  // paused: the sign goes up out of sight
        // Gives the clip time to run to its end; the way back down below gets the same 0.6 s.
        engine.StepSeconds(0.6);
        EXPECT_GT(frame->transform().position().y, atRest.y + 2.0f);
        EXPECT_LT(glm::distance(frame->transform().lossyScale(), *size), 1e-4f) << "paused";
        gm.PlayButtonAnimationOnHud(true);  // resumed, as the win screen also does
        engine.StepSeconds(0.6);
        EXPECT_LT(glm::distance(frame->transform().position(), atRest), 1e-4f) << "back in its place";
        EXPECT_LT(glm::distance(frame->transform().lossyScale(), *size), 1e-4f) << "after pause and resume";
    }
}

TEST_F(ScoreBoardTest, TheBoardShowsTheTargetsDownOfTheTotalCentredOnItsFace) {
    GameManager& gm = loadLevel(MyConstants::kFactory, 10);
    const int total = GameManager::totalTarget;
    ASSERT_GT(total, 1);
    EXPECT_EQ(face().shown(), "0/" + std::to_string(total));
    gm.reduceCannum();
    // The board's text is compared only after a frame has run, which gives the board its turn to
    // take over the new count.
    engine.StepFrames(1);
    const std::string text = "1/" + std::to_string(total);
    ASSERT_EQ(face().shown(), text);
    std::vector<engine::GameObject*> shown;
    for (const auto& cell : face().cells)
        if (cell->activeSelf()) shown.push_back(cell.get());
    // One active cell for each character, so "1/13" needs four. Cells left over from a longer text
    // would break the match.
    ASSERT_EQ(shown.size(), text.size());
    float middle = 0.0f;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& texture = shown[i]->GetComponent<engine::MeshRenderer>()->sharedMaterial->mainTexture;
        EXPECT_EQ(texture, ScoreBoardFace::GlyphTexture(text[i])) << i;
        // Builds the mean of the cells' x positions, dividing each by the number of cells as it is
        // added. Cells at -1.5, -0.5, 0.5 and 1.5 around the centre average to the centre itself,
        // whatever the length of the text.
        middle += shown[i]->transform().localPosition().x / static_cast<float>(shown.size());
    }
    EXPECT_NEAR(middle, face().centreX, 1e-4f);
}

TEST(ScoreBoardText, CountsAreClampedToTheCells) {
    const struct {
        int knocked, total;
        const char* text;
    } cases[] = {{0, 3, "0/3"}, {12, 13, "12/13"}, {150, 200, "99/99"}, {-1, 5, "0/5"}};
    // Each number is held to 0 to 99 on its own: 150 of 200 reads "99/99", and -1 reads 0. The
    // longest text is thus two digits, a slash and two digits, so there must be at least five
    // cells.
    for (const auto& c : cases) {
        const std::string text = ScoreBoardFace::TextFor(c.knocked, c.total);
        EXPECT_EQ(text, c.text);
        EXPECT_LE(text.size(), static_cast<std::size_t>(ScoreBoardFace::kCells));
    }
}

// No stand or prop of a shipped level is a flat-coloured box: each wears its scenery's surface,
// tinted by its own colour.
TEST_F(ScoreBoardTest, EveryStandAndPropOfEveryLevelWearsItsSceneryMaterial) {
    using engine::TextureKind;
    using Env = game::content::EnvironmentSample;
    // This level only supplies a working LevelBuilder; the levels under test are built one after
    // another in the same scene.
    GameManager& gm = loadLevel(MyConstants::kFactory, 0);
    auto* builder = gm.GetComponent<LevelBuilder>();
    // A set, so many stands with the same surface make one entry, while a single stand with a
    // different surface adds a pair and fails the comparison at the end.
    std::set<std::pair<int, int>> seen;  // environment, stand surface
    for (const auto& levels : LevelBuilder::Library().lists()) {
        for (const auto& level : levels.levels) {
            SCOPED_TRACE(levels.name + ": " + level.name);
            engine::GameObject* built = builder->BuildLevel(level);
            ASSERT_NE(built, nullptr);
            for (std::size_t i = 0; i < level.items.size(); ++i) {
                const auto& item = level.items[i];
                const bool sphere = item.prop && item.prop->shape == game::content::PropShape::Sphere;
                if ((item.kind != ItemKind::Stand && item.kind != ItemKind::Prop) || sphere) continue;
                // An item without a name is looked up by its kind and its index among all the
                // items of the level, not among those of its kind: a nameless stand at index 3
                // ends in "3" even if it is the first stand. This has to agree with the names the
                // builder gives.
                const std::string name = item.name.empty() ? std::string(game::content::kindName(item.kind)) + std::to_string(i) : item.name;
                engine::GameObject* object = nullptr;
                for (const auto& child : built->children())
                    if (child->name() == name) object = child.get();
                ASSERT_NE(object, nullptr) << name;
                const auto& material = *object->GetComponent<engine::MeshRenderer>()->sharedMaterial;
                EXPECT_NE(material.mainTexture.kind, TextureKind::None) << name;
                const bool recoloured = item.prop && item.prop->component;  // a hit may change it
                if (item.color && !recoloured) {
                    // The item's colour has three parts, so the material must hold them unchanged
                    // with an alpha of 1.
                    EXPECT_EQ(material.color, glm::vec4(item.color->r, item.color->g, item.color->b, 1.0f)) << name;
                }
                if (item.kind == ItemKind::Stand)
                    seen.insert(std::make_pair(static_cast<int>(level.config.environment),
                                               static_cast<int>(material.mainTexture.kind)));
            }
            // The level is destroyed and a frame stepped before the next one is built, so the
            // levels do not pile up in the scene.
            engine::Destroy(built);
            engine.StepFrames(1);
        }
    }
    const std::set<std::pair<int, int>> expected{{static_cast<int>(Env::Factory), static_cast<int>(TextureKind::Plate)},
                                                 {static_cast<int>(Env::Shipyard), static_cast<int>(TextureKind::Planks)},
                                                 {static_cast<int>(Env::Train), static_cast<int>(TextureKind::Grain)}};
    // The sets must be equal, so a stand in a fourth environment fails this as surely as a wrong
    // surface does; such an environment needs its own pair above.
    EXPECT_EQ(seen, expected) << "steel in the factory, boards on the quay, planed wood on the train";
}

}  // namespace

namespace {

// Cans are counted where they land, mostly behind the stand: the board shows a "+1" for each.
TEST_F(ScoreBoardTest, EachCountedTargetPopsAPlusOneThatGoesAgain) {
    GameManager& gm = loadLevel(MyConstants::kFactory, 10);
    // These frames let the board take in the level's starting count, so that the raise below is
    // the first change it sees.
    engine.StepFrames(2);
    EXPECT_FALSE(face().popShowing()) << "the level's first count is no news";
    // Raises the counter directly, with no ball or can involved: the pop has to follow from the
    // count alone.
    ++gm.totalCansShooted;
    engine.StepFrames(1);
    EXPECT_TRUE(face().popShowing());
    engine::GameObject* pop = part("CountPop");
    ASSERT_NE(pop, nullptr);
    // Read in the frame where the pop appears, because the last check expects it back at exactly
    // this height.
    const float startY = pop->transform().localPosition().y;
    engine.StepSeconds(0.35);
    EXPECT_GT(pop->transform().localPosition().y, startY) << "it rises";
    engine.StepSeconds(0.5);
    EXPECT_FALSE(face().popShowing());
    EXPECT_FLOAT_EQ(pop->transform().localPosition().y, startY) << "back in place for the next";
}

}  // namespace
