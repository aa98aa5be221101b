#pragma once
// GPU textures made from descriptions on first use and kept for the cache's lifetime.
// Needs the window's GL context to be current. A new texture is drawn at once from its full
// size; its smaller levels (mipmaps) are made by bakeMipmaps, between frames, so a frame that
// meets many new textures (the first) is not held up by them.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/texture_desc.h"

namespace engine {

class LabelFont;

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The OpenGL texture name for the description; kind None gives plain white.
    unsigned int glTexture(const TextureDesc& desc);
    std::size_t size() const { return textures_.size(); }
    // Gives the textures made since the last call their mipmaps.
    void bakeMipmaps();
    std::size_t unbakedCount() const { return unbaked_.size(); }

private:
    unsigned int create(const TextureDesc& desc);
    const LabelFont* labelFont();

    std::unordered_map<TextureDesc, unsigned int, TextureDescHash> textures_;
    std::vector<unsigned int> unbaked_;
    std::unique_ptr<LabelFont> font_;
    bool fontTried_ = false;
};

}  // namespace engine
