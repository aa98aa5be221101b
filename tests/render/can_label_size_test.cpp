// The special cans' labels as a player sees them at 540 x 960: the letters of every label on a
// can of a real level stand tall enough on screen to read, and stay on the side of the can that
// faces the camera.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/mesh_renderer.h"
#include "engine/render/texture_generator.h"
#include "game/content/level_layout.h"
#include "tests/game/play/level_scene_fixture.h"

namespace {

namespace layout = game::content::layout;

constexpr float kScreenHeight = 960.0f;
// Cap height in screen pixels; the old painter gave the green and danger cans about 5.
constexpr float kMinimumLetterPixels = 8.5f;
// The label's letters stay within this angle either side of the can's front.
constexpr float kFrontDegrees = 70.0f;

struct Lettering {
    int tallestLine = 0;  // texture rows of the tallest run of inked rows
    float left = 1.0f;    // u of the ink in the front copy
    float right = 0.0f;
};

bool inked(engine::Rgba8 c, const glm::vec4& accent) {
    const auto near = [](std::uint8_t v, float want) { return std::abs(v - want * 255.0f) < 40.0f; };
    return near(c.r, accent.r) && near(c.g, accent.g) && near(c.b, accent.b);
}

Lettering letteringOf(const engine::Image& image, const glm::vec4& accent) {
    Lettering l;
    int run = 0;
    // Between the thin accent bands that edge the rims.
    for (int y = image.height * 14 / 100; y < image.height * 86 / 100; ++y) {
        bool any = false;
        for (int x = 0; x < image.width / 2; ++x) {
            if (!inked(image.at(x, y), accent)) continue;
            any = true;
            const float u = (x + 0.5f) / static_cast<float>(image.width);
            l.left = std::min(l.left, u);
            l.right = std::max(l.right, u);
        }
        run = any ? run + 1 : 0;
        l.tallestLine = std::max(l.tallestLine, run);
    }
    return l;
}

class CanLabelSizeTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        font = engine::LabelFont::load(engine::kLabelFontPath);
        if (!font) GTEST_SKIP() << "no label font installed";
    }
    std::unique_ptr<engine::LabelFont> font;
};

TEST_F(CanLabelSizeTest, SpecialCanLabelsReadAtPhoneSize) {
    // A danger level with a green can, a red can and the danger can.
    GameManager& gm = loadLevel(MyConstants::kDangerMode, 5);
    const glm::vec3 eye{layout::kCameraPosition.x, layout::kCameraPosition.y, layout::kCameraPosition.z};
    const glm::vec3 target{layout::kCameraLookAt.x, layout::kCameraLookAt.y, layout::kCameraLookAt.z};
    const glm::vec3 forward = glm::normalize(target - eye);
    const float focal = kScreenHeight * 0.5f / std::tan(glm::radians(layout::kCameraVerticalFovDegrees) * 0.5f);

    std::vector<std::string> checked;
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        for (const char* kind : {"greenCan", "dangerCan", "redCan"}) {
            if (o.name().rfind(kind, 0) != 0) continue;
            const auto& texture = o.GetComponent<engine::MeshRenderer>()->sharedMaterial->mainTexture;
            ASSERT_EQ(texture.kind, engine::TextureKind::Label) << o.name();
            const engine::Image image = engine::generateTexture(texture, font.get());
            const Lettering letters = letteringOf(image, texture.accent);
            const float depth = glm::dot(o.transform().position() - eye, forward);
            const float canPixels = o.transform().lossyScale().y * focal / depth;
            const float letterPixels = canPixels * static_cast<float>(letters.tallestLine) / static_cast<float>(image.height);
            EXPECT_GE(letterPixels, kMinimumLetterPixels) << o.name() << " \"" << texture.label.view() << "\"";
            const float reach = kFrontDegrees / 360.0f;
            EXPECT_GE(letters.left, 0.25f - reach) << o.name() << ": the letters turn away round the side";
            EXPECT_LE(letters.right, 0.25f + reach) << o.name() << ": the letters turn away round the side";
            checked.emplace_back(texture.label.view());
        }
        for (const auto& child : o.children()) walk(*child);
    };
    walk(*gm.temptable);
    for (const char* label : {"+1 BALL", "DANGER", "BOOM"})
        EXPECT_NE(std::find(checked.begin(), checked.end(), label), checked.end()) << label << " is on a can of the level";
}

}  // namespace
