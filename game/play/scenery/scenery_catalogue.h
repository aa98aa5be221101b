#pragma once
// The look of the four sceneries, as assets/scenery/sceneries.json describes it: sky, ground,
// the walls and props around the stand area, the shelf variants and the two side slides.
// Loaded and checked at start-up; a bad file names the file, the place and the fault.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/texture_desc.h"

namespace game::play {

enum class PropShapeKind { Box, Cylinder, Sphere };

struct SceneryProp {
    std::string name;
    PropShapeKind shape = PropShapeKind::Box;
    glm::vec3 position{0.0f};  // level-local metres
    glm::vec3 size{1.0f};
    glm::vec3 rotation{0.0f};  // degrees
    glm::vec4 colour{1.0f};
    engine::TextureDesc texture;
    bool solid = true;  // has a collider: balls and cans bounce off it
};

struct ShelfVariant {
    std::vector<SceneryProp> props;
    std::optional<SceneryProp> firstShelf;
    std::optional<SceneryProp> secondShelf;
};

struct SceneryLook {
    std::string name;  // "factory", "shipyard", "train", "beach"
    glm::vec4 sky{0.5f, 0.7f, 0.95f, 1.0f};
    glm::vec4 groundColour{1.0f};
    engine::TextureDesc groundTexture;
    std::vector<SceneryProp> props;
    std::vector<ShelfVariant> shelves;
    SceneryProp leftSlide;
    SceneryProp rightSlide;
};

class SceneryCatalogue {
public:
    static constexpr std::array<std::string_view, 4> kNames = {"factory", "shipyard", "train", "beach"};

    // Throws game::content::LevelContentError listing every fault.
    static SceneryCatalogue Parse(std::string_view jsonText, const std::string& fileLabel);
    static SceneryCatalogue LoadFile(const std::filesystem::path& path);
    static std::filesystem::path DefaultPath();
    // Read once per run.
    static const SceneryCatalogue& Default();

    const SceneryLook* find(std::string_view name) const;
    const std::vector<SceneryLook>& looks() const { return looks_; }

private:
    std::vector<SceneryLook> looks_;
};

}  // namespace game::play
