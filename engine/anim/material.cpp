/*
 * Keeps the main texture in its own public field and the other named slots in a small list
 * searched in order; the calls here send the main name to the field.
 */
#include "engine/anim/material.h"

namespace engine {

void Material::SetTexture(const std::string& slot, const TextureDesc& texture) {
    if (slot == kMainTexture) {
        mainTexture = texture;
        return;
    }
    for (auto& [name, desc] : slots_) {
        if (name == slot) {
            desc = texture;
            return;
        }
    }
    // Reached only when no slot has this name, so names in the list stay unique.
    slots_.emplace_back(slot, texture);
}

TextureDesc Material::GetTexture(const std::string& slot) const {
    if (slot == kMainTexture) return mainTexture;
    for (const auto& [name, desc] : slots_)
        if (name == slot) return desc;
    return {};
}

bool Material::HasTexture(const std::string& slot) const {
    if (slot == kMainTexture) return mainTexture.textured();
    for (const auto& [name, desc] : slots_)
        if (name == slot) return true;
    return false;
}

}  // namespace engine
