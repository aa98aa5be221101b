#pragma once
// One entry of the panel registry: a panel's name and its root object (open = active).
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/reflection.h"
#include "engine/object/reflector.h"

struct PopupInfo {
    std::string popupId;
    engine::Ref<engine::GameObject> popupGameObject;
};

// Listed as {"popupId": ..., "popupGameObject": path or null}.
template <>
struct engine::JsonCodec<PopupInfo> {
    static const char* kind() { return "PopupInfo"; }
    static Json encode(const PopupInfo& p) {
        return Json{{"popupId", p.popupId}, {"popupGameObject", JsonCodec<Ref<GameObject>>::encode(p.popupGameObject)}};
    }
    static PopupInfo decode(const Json& j) {
        if (!j.is_object()) throw ReflectionError("expected {popupId, popupGameObject}");
        PopupInfo p;
        if (j.contains("popupId")) p.popupId = JsonCodec<std::string>::decode(j["popupId"]);
        if (j.contains("popupGameObject"))
            p.popupGameObject = JsonCodec<Ref<GameObject>>::decode(j["popupGameObject"]);
        return p;
    }
};
