#pragma once
// A screen as assets/ui/ describes it, checked and with its styles and templates applied:
// a tree of widgets, each with its placement, look, components, animations, the fields it
// fills in and, for buttons, the calls a click makes. assets/ui/README.md is the format.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/ui/sprite.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_types.h"

namespace game::content {

enum class WidgetKind { Panel, Image, Text, Button, FillBar, Canvas };

// A call a button makes: the method of the first component of `type` found on the button,
// its parents or (failing both) in the loaded scenes, or on the object at `on`.
struct CallSpec {
    std::string type;
    std::string method;
    nlohmann::json argument;  // null: none
    std::string on;           // object path in the loaded scenes; empty: found as above
    std::string place;        // where the file says it, for messages
};

// "Type.field" of the nearest component of that type is set to this widget (an object field)
// or its component of the field's type; a list field gets it added.
struct FillSpec {
    std::string type;
    std::string field;
    std::string place;
};

struct ComponentSpec {
    std::string type;
    // Field values; a ref field's value is a path below the screen ("." is the screen itself).
    std::vector<std::pair<std::string, nlohmann::json>> fields;
    std::vector<std::string> refFields;  // which of them are refs
    std::string place;
};

struct AnimationSpec {
    std::string clip;
    bool play = false;       // starts playing when built
    bool automatic = false;  // plays by itself each time the widget shows
};

struct WidgetSpec {
    std::string name;
    WidgetKind kind = WidgetKind::Panel;
    std::string place;
    engine::ui::Placement placement = engine::ui::Placement::Fill();
    bool active = true;
    glm::vec4 colour{0.0f};
    glm::vec4 fillColour{0.0f};
    float radius = 0.0f;
    std::optional<engine::Sprite> picture;
    std::optional<bool> raycast;
    std::string text;
    float fontSize = 48.0f;
    bool bold = false;
    std::optional<glm::vec4> outline;
    std::optional<bool> wrap;
    bool bestFit = false;
    engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter;
    std::optional<bool> interactable;
    int sortingOrder = 0;
    std::vector<ComponentSpec> components;
    std::vector<AnimationSpec> animations;
    std::vector<FillSpec> fills;
    std::vector<CallSpec> onClick;
    std::vector<WidgetSpec> children;
};

}  // namespace game::content
