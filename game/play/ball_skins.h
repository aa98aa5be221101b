#pragma once
// The ball catalogue in shop order ("Ball" + index): each ball's generated look and how it is
// unlocked, from assets/balls/ball_skins.json; checked at start-up. Index 0 is the starter,
// 1-7 the common range, 8-15 the special, 16-23 the rare one.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/anim/material.h"
#include "engine/anim/texture_desc.h"

namespace game::play {

// The values match the shop tile's `InfoManager`.
enum class BallUnlock { Unlocked = 0, ByPrice = 1, ByWatchAd = 2, ByInapp = 3 };

struct BallSkin {
    std::string name;
    engine::TextureDesc texture;
    // A finer grain of the same look, for the "_BumpMap" slot.
    engine::TextureDesc normalMap;
    BallUnlock unlock = BallUnlock::ByPrice;
    int price = 0;          // coins, for ByPrice
    int ads = 0;            // rewarded videos, for ByWatchAd
    float inappPrice = 0;   // shown on an in-app tile
};

class BallSkins {
public:
    // Every index "CurrentBall" can hold.
    static constexpr std::size_t kCount = 24;
    static constexpr int kCommonBegin = 1, kSpecialBegin = 8, kRareBegin = 16, kEnd = 24;

    // Throws game::content::LevelContentError listing every fault.
    static BallSkins Parse(std::string_view jsonText, const std::string& fileLabel);
    static BallSkins LoadFile(const std::filesystem::path& path);
    static const BallSkins& Default();

    const std::vector<BallSkin>& skins() const { return skins_; }
    // The skin at index, the starter for an index outside the catalogue.
    const BallSkin& at(int index) const;
    static bool validIndex(int index) { return index >= 0 && index < static_cast<int>(kCount); }

    // The shop's shared ball material (`ballMaterial`): every ball the level builds wears it, so
    // a change of ball shows on the ready, table and thrown balls at once.
    static engine::SharedMaterial SharedMaterial();
    static void ApplyTo(engine::Material& material, int index);

private:
    std::vector<BallSkin> skins_;
};

}  // namespace game::play
