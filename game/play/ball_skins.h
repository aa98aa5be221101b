#pragma once
// The looks of the balls the player can own, in shop order ("Ball" + index), from
// assets/balls/ball_skins.json; checked at start-up.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/anim/texture_desc.h"

namespace game::play {

struct BallSkin {
    std::string name;
    engine::TextureDesc texture;
};

class BallSkins {
public:
    // Every index "CurrentBall" can hold.
    static constexpr std::size_t kCount = 16;

    // Throws game::content::LevelContentError listing every fault.
    static BallSkins Parse(std::string_view jsonText, const std::string& fileLabel);
    static BallSkins LoadFile(const std::filesystem::path& path);
    static const BallSkins& Default();

    const std::vector<BallSkin>& skins() const { return skins_; }

private:
    std::vector<BallSkin> skins_;
};

}  // namespace game::play
