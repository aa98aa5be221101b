/*
 * Writes small images as PNG, decodes one again with stb_image as an independent reader, and
 * checks how reads and writes behave at their limits. Image rows count from the bottom while PNG
 * rows count from the top, so the round trip pins down that flip as well as size and alpha. Failed
 * writes must return false and log an error.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/image.h"

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {

// The process id keeps test runs side by side apart; within one process the same name gives the
// same path again.
std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".png");
}

TEST(ImageTest, PngFilesStartWithTheTopRow) {
    Image image(3, 2, {0, 0, 255, 255});  // bottom row blue
    for (int x = 0; x < 3; ++x) image.set(x, 1, {255, 0, 0, 255});  // top row red
    image.set(0, 0, {0, 255, 0, 128});
    const auto path = tempFile("tintoss_image_test");
    ASSERT_TRUE(writePng(image, path.string()));

    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(pixels[0], 255) << "first row in the file is the top: red";
    EXPECT_EQ(pixels[2], 0);
    // Skips one file row, 3 pixels of 4 bytes, to byte 12: image row 0, whose first pixel is the
    // green one with alpha 128.
    const unsigned char* bottomLeft = pixels + 3 * 4;
    EXPECT_EQ(bottomLeft[1], 255);
    EXPECT_EQ(bottomLeft[3], 128);
    stbi_image_free(pixels);
    std::filesystem::remove(path);
}

TEST(ImageTest, UnwritablePathsAndEmptyImagesAreReportedNotThrown) {
    Log::setEcho(false);
    // Remembers where the log stood, so only lines from the two failing writes are counted.
    const std::size_t before = Log::count();
    EXPECT_FALSE(writePng(Image(2, 2), "/nonexistent-dir/shot.png"));
    EXPECT_FALSE(writePng(Image(), tempFile("tintoss_empty").string()));
    const auto lines = Log::since(before);
    Log::setEcho(true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("/nonexistent-dir/shot.png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(tempFile("tintoss_empty")));
}

TEST(ImageTest, ReadsOutsideTheImageGiveTheNearestEdge) {
    Image image(2, 2, {1, 1, 1, 255});
    image.set(1, 1, {9, 9, 9, 255});
    EXPECT_EQ(image.at(5, 7), (Rgba8{9, 9, 9, 255}));
    EXPECT_EQ(image.at(-3, -1), (Rgba8{1, 1, 1, 255}));
    EXPECT_EQ(Image().at(0, 0), Rgba8{});
}

}  // namespace
}  // namespace engine
