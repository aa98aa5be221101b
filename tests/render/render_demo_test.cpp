/*
 * Runs the render demo once on real GL and decodes the PNG it saves. The picture is judged by its
 * size and variety of colours, not by exact pixels, which may differ between drivers.
 */
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/render/render_demo.h"
#include "tests/render/gl_test_context.h"

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine::testing {
namespace {

class RenderDemoTest : public GlTest {};

TEST_F(RenderDemoTest, DrawsAFrameAndSavesItsScreenshot) {
    // Keep only what found GL (an Xvfb, say); the demo opens its own window.
    gl->ui.reset();
    // The renderer goes before the window, whose GL context it draws with.
    gl->renderer.reset();
    gl->window.reset();
    const auto path = std::filesystem::temp_directory_path() / ("tintoss_demo_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(runRenderDemo(0.0, path.string()));

    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    std::set<int> colours;
    for (int i = 0; i < w * h; i += 7) {
        const unsigned char* p = pixels + 3 * i;
        // Keeps the top four bits of each channel, so tiny differences do not count as new
        // colours: (255, 128, 16) becomes 0xF81.
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
    stbi_image_free(pixels);
    std::filesystem::remove(path);
    EXPECT_GT(colours.size(), 100u) << "a scene, not a flat fill";
}

}  // namespace
}  // namespace engine::testing
