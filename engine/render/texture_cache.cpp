/*
 * Keeps one GL texture for each distinct description and hands back the same name on later
 * requests. On a miss the pixels are painted, uploaded and stored, and the name is queued. The
 * later baking step empties that queue and switches those textures to mipmapped filtering.
 */
#include "engine/render/texture_cache.h"

#include "engine/render/gl_api.h"
#include "engine/render/texture_generator.h"

namespace engine {

// Defined here, like the destructor, because the header only declares LabelFont and the unique_ptr
// member needs the full type.
TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    for (const auto& [desc, id] : textures_) glDeleteTextures(1, &id);
}

unsigned int TextureCache::glTexture(const TextureDesc& desc) {
    if (const auto found = textures_.find(desc); found != textures_.end()) return found->second;
    const unsigned int id = create(desc);
    textures_.emplace(desc, id);
    return id;
}

const LabelFont* TextureCache::labelFont() {
    // Set before loading, so a failed load is not tried again and font_ simply stays null.
    if (!fontTried_) {
        fontTried_ = true;
        font_ = LabelFont::load(kLabelFontPath);
    }
    return font_.get();
}

unsigned int TextureCache::create(const TextureDesc& desc) {
    const bool lettered = desc.kind == TextureKind::Label || desc.kind == TextureKind::Sign;
    const Image image = generateTexture(desc, lettered ? labelFont() : nullptr);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    // A label wraps round in u only; clamping v keeps filtering at the top edge from mixing in the
    // bottom row.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, desc.kind == TextureKind::Label ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    // Complete without mipmaps until bakeMipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    unbaked_.push_back(id);
    return id;
}

void TextureCache::bakeMipmaps() {
    if (unbaked_.empty()) return;
    for (const unsigned int id : unbaked_) {
        glBindTexture(GL_TEXTURE_2D, id);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    unbaked_.clear();
}

}  // namespace engine
