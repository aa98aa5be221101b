/*
 * Reads the flag as a static field, so the getter is given a null object.
 */
#include "game/core/remote_setting.h"

#include <nlohmann/json.hpp>

#include "engine/object/reflection.h"

namespace progress {

bool RemoteFlag(const std::string& name, bool fallback) {
    const engine::TypeInfo* fetcher = engine::StaticRegistry::instance().find("FirebaseDataFetcher");
    const engine::FieldInfo* field = fetcher ? fetcher->field(name) : nullptr;
    if (!field || !field->get) return fallback;
    const engine::Json value = field->get(nullptr);
    // Only a real JSON boolean counts: a number 1 or the text "true" gives the fallback.
    return value.is_boolean() ? value.get<bool>() : fallback;
}

}  // namespace progress
