/*
 * Builds an opponent's avatar sprite from its index alone, and finds the same sprite again from
 * its name. AvatarSprite derives the pattern, colours, repeat and seed from the index, so equal
 * indices give equal pictures. AvatarByName parses the number after the prefix and hands it to
 * AvatarSprite, with the grey placeholder for text it rejects.
 */
#include "game/match/opponent_avatars.h"

#include <array>
#include <charconv>

#include <glm/vec4.hpp>

namespace game::match {
namespace {

constexpr const char* kPrefix = "avatar";

constexpr std::array<glm::vec4, kAvatarCount> kBackdrops = {{
    {0.95f, 0.45f, 0.35f, 1.0f}, {0.30f, 0.65f, 0.95f, 1.0f}, {0.40f, 0.80f, 0.45f, 1.0f}, {0.95f, 0.75f, 0.25f, 1.0f},
    {0.70f, 0.45f, 0.90f, 1.0f}, {0.25f, 0.80f, 0.80f, 1.0f}, {0.95f, 0.50f, 0.75f, 1.0f}, {0.60f, 0.60f, 0.65f, 1.0f},
}};

}  // namespace

engine::Sprite AvatarSprite(int index) {
    // In C++ the remainder keeps the sign of the dividend, so a negative index needs the second
    // step: -1 gives -1, then 7, while 9 gives 1.
    const int i = ((index % kAvatarCount) + kAvatarCount) % kAvatarCount;
    engine::Sprite s;
    s.name.assign(std::string(kPrefix) + std::to_string(i));
    s.texture.kind = (i % 2 == 0) ? engine::TextureKind::Gradient : engine::TextureKind::Checker;
    s.texture.primary = kBackdrops[static_cast<std::size_t>(i)];
    // The second colour wraps round the table: avatar 6 pairs backdrop 6 with backdrop 1.
    s.texture.secondary = kBackdrops[static_cast<std::size_t>((i + 3) % kAvatarCount)];
    s.texture.repeat = 2 + i % 3;
    s.texture.seed = static_cast<std::uint32_t>(i + 11);
    s.cornerRadius = 40.0f;
    return s;
}

engine::Sprite PlaceholderAvatar() {
    engine::Sprite s;
    s.name = "avatar?";
    s.texture.kind = engine::TextureKind::Gradient;
    s.texture.primary = {0.35f, 0.35f, 0.40f, 1.0f};
    s.texture.secondary = {0.55f, 0.55f, 0.60f, 1.0f};
    s.cornerRadius = 40.0f;
    return s;
}

engine::Sprite AvatarByName(const std::string& name) {
    const std::string prefix = kPrefix;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return PlaceholderAvatar();
    int index = -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, index);
    // The whole tail must be a number in range: "avatar3x" and "avatar8" get the placeholder and
    // are not wrapped.
    if (error != std::errc() || end != last || index < 0 || index >= kAvatarCount) return PlaceholderAvatar();
    return AvatarSprite(index);
}

}  // namespace game::match
