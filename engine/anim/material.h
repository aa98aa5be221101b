#pragma once
// A surface look shared by every renderer that holds it (change the ball material, every ball
// changes): a colour, a main texture description and named extra texture slots ("_BumpMap").
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/animatable.h"
#include "engine/anim/texture_desc.h"

namespace engine {

class Material {
public:
    static constexpr const char* kMainTexture = "_MainTex";
    static constexpr const char* kNormalMap = "_BumpMap";

    Material() = default;
    explicit Material(std::string name, glm::vec4 colour = glm::vec4(1.0f), TextureDesc main = {})
        : name(std::move(name)), color(colour), mainTexture(main) {}

    std::string name;
    glm::vec4 color{1.0f};
    TextureDesc mainTexture;
    glm::vec2 mainTextureScale{1.0f};
    float glossiness = 0.25f;  // 0 matte .. 1 polished

    // "_MainTex" is mainTexture; other names are extra slots. An unset slot reads as kind None.
    void SetTexture(const std::string& slot, const TextureDesc& texture);
    TextureDesc GetTexture(const std::string& slot) const;
    bool HasTexture(const std::string& slot) const;
    TextureDesc normalMap() const { return GetTexture(kNormalMap); }

private:
    std::vector<std::pair<std::string, TextureDesc>> slots_;
};

using SharedMaterial = std::shared_ptr<Material>;

inline SharedMaterial MakeMaterial(std::string name, glm::vec4 colour = glm::vec4(1.0f), TextureDesc main = {}) {
    return std::make_shared<Material>(std::move(name), colour, main);
}

}  // namespace engine
