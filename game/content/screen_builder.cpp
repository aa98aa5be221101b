/*
 * Turns a tree of widget specs into live UI objects under one root. Both entry points hand an
 * existing root to a short-lived `Builder`, which dresses it and then goes down the tree, creating
 * each widget and finishing its whole subtree before the next sibling. Plain component fields are
 * set on the spot, while references by name, fills and click calls are only recorded in a
 * `ScreenWiring` component that also holds the root.
 */
#include "game/content/screen_builder.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/ui/ui_builder.h"
#include "game/content/screen_wiring.h"

namespace game::content {
namespace {

namespace ui = engine::ui;
using engine::GameObject;

class Builder {
public:
    Builder(const ScreenParts& parts, GameObject& screen) : parts_(parts), screen_(screen) {}

    // The root already exists, so it is placed rather than created, and `make` with its per-kind
    // options is skipped. Only a panel with a visible colour gets a background, and an `Image`
    // already on the object is kept with its own colour.
    void into(GameObject& object, const WidgetSpec& spec) {
        ui::Place(object, spec.placement);
        if (spec.kind == WidgetKind::Panel && spec.colour.a > 0.0f && !object.GetComponent<ui::Image>())
            object.AddComponent<ui::Image>(spec.colour);
        finish(object, spec);
    }

    GameObject& child(GameObject& parent, const WidgetSpec& spec) {
        GameObject& object = make(parent, spec);
        finish(object, spec);
        return object;
    }

private:
    // Creates the bare widget and returns the object that `finish` will dress. Optional fields are
    // written only when the spec sets them, so otherwise the defaults of the `ui` helpers stand.
    GameObject& make(GameObject& parent, const WidgetSpec& spec) {
        switch (spec.kind) {
            case WidgetKind::Image: {
                ui::Image& image = ui::CreateImage(parent, spec.name, spec.colour, spec.placement, spec.radius);
                if (spec.picture) image.sprite = *spec.picture;
                if (spec.raycast) image.raycastTarget = *spec.raycast;
                return *image.gameObject();
            }
            case WidgetKind::Text: {
                ui::Text& text = ui::CreateText(parent, spec.name, spec.text, spec.fontSize, spec.placement, spec.colour, spec.align);
                style(text, spec);
                if (spec.raycast) text.raycastTarget = *spec.raycast;
                return *text.gameObject();
            }
            case WidgetKind::Button: {
                ui::Button& button = ui::CreateButton(parent, spec.name, spec.text, spec.placement, spec.colour, spec.fontSize);
                // A radius of 0 means "not given" and keeps the corners `CreateButton` chose.
                if (spec.radius > 0.0f) button.GetComponent<ui::Image>()->cornerRadius = spec.radius;
                if (spec.interactable) button.interactable = *spec.interactable;
                // The label is a child object named "Text"; without one the wrap setting has
                // nothing to act on and is dropped.
                if (spec.wrap)
                    if (GameObject* label = button.gameObject()->FindChild("Text"))
                        label->GetComponent<ui::Text>()->wrap = *spec.wrap;
                return *button.gameObject();
            }
            case WidgetKind::FillBar: {
                // `CreateFillBar` hands back the inner fill, but children and components belong on
                // the bar, so its parent is returned. `finish` finds the fill again by name.
                ui::Image& fill = ui::CreateFillBar(parent, spec.name, spec.placement, spec.colour, spec.fillColour);
                return *fill.gameObject()->parent();
            }
            // A canvas nested inside a screen is built as an ordinary panel.
            case WidgetKind::Canvas:
            case WidgetKind::Panel: break;
        }
        GameObject& panel = ui::CreatePanel(parent, spec.name, spec.colour, spec.placement);
        // The panel may have no `Image`, in which case there is nothing that could take raycasts.
        if (spec.raycast)
            if (auto* image = panel.GetComponent<ui::Image>()) image->raycastTarget = *spec.raycast;
        return panel;
    }

    static void style(ui::Text& text, const WidgetSpec& spec) {
        text.bold = spec.bold;
        text.bestFit = spec.bestFit;
        if (spec.wrap) text.wrap = *spec.wrap;
        if (spec.outline) text.outlineColor = *spec.outline;
    }

    // A hidden widget is hidden before its components come, so they first wake when it shows.
    void finish(GameObject& object, const WidgetSpec& spec) {
        if (!spec.active) object.SetActive(false);
        for (const WidgetSpec& childSpec : spec.children) child(object, childSpec);
        // A fill bar's animations drive its fill.
        GameObject& animated = spec.kind == WidgetKind::FillBar ? *object.FindChild("Fill") : object;
        // Created on first use, so a widget without references, fills or click calls carries no
        // `ScreenWiring`, and one with several of them shares a single one.
        ScreenWiring* wiring = nullptr;
        // Fields filled with a fill bar get its fill.
        auto wiringOf = [&]() -> ScreenWiring& {
            if (!wiring) {
                wiring = animated.AddComponent<ScreenWiring>();
                wiring->screen = &screen_;
            }
            return *wiring;
        };
        for (const ComponentSpec& c : spec.components) {
            const auto* entry = parts_.catalogue.find(c.type);
            if (!entry) continue;  // the library refused the file already
            engine::Component* component = entry->add(object);
            for (const auto& [name, value] : c.fields) {
                const bool isRef = std::find(c.refFields.begin(), c.refFields.end(), name) != c.refFields.end();
                if (isRef) {
                    // A reference may name a widget that is built later in the tree, so only its
                    // name is kept here, with the component and field waiting for it.
                    wiringOf().refs.push_back({engine::Ref<engine::Component>(component), name, value.get<std::string>(), c.place});
                } else if (const engine::FieldInfo* field = component->typeInfo().field(name)) {
                    // A field name the component type does not know is passed over.
                    setField(*field, *component, value, c.place);
                }
            }
        }
        // Comes after the components, so an `Animation` listed among them is found and reused by
        // `animate`, except on a fill bar, where components sit on the bar and clips on the fill.
        for (const AnimationSpec& a : spec.animations) animate(animated, a);
        if (!spec.fills.empty()) wiringOf().fills = spec.fills;
        if (!spec.onClick.empty()) wiringOf().calls = spec.onClick;
    }

    // The library checked the value's kind; what only the field itself can refuse (a list's
    // items) is reported and left at its default.
    static void setField(const engine::FieldInfo& field, engine::Component& component, const nlohmann::json& value,
                         const std::string& place) {
        // One refused value costs only that field; the build goes on with the next. Exceptions
        // other than `ReflectionError` still pass through and end the build.
        try {
            field.set(&component, value);
        } catch (const engine::ReflectionError& e) {
            engine::Log::error(place + ": " + component.typeName() + "." + field.name + ": " + e.what());
        }
    }

    // All clips of a widget share one `Animation`. If several are automatic, the last one listed
    // becomes the default clip, and the earlier ones stay added.
    void animate(GameObject& object, const AnimationSpec& spec) {
        auto* animation = object.GetComponent<engine::Animation>();
        if (!animation) animation = object.AddComponent<engine::Animation>();
        animation->AddClip(parts_.clip(spec.clip));
        if (spec.automatic) {
            animation->playAutomatically = true;
            animation->clip = spec.clip;
        }
        if (spec.play) animation->Play(spec.clip);
    }

    const ScreenParts& parts_;
    // The root of the whole screen, not the widget in hand. Each `ScreenWiring` keeps its address
    // after the `Builder` is gone.
    GameObject& screen_;
};

}  // namespace

// `parts` is used by reference during the call only.
void BuildScreenInto(engine::GameObject& target, const WidgetSpec& screen, const ScreenParts& parts) {
    Builder(parts, target).into(target, screen);
}

// Name and sorting order go in when the canvas is created, because `into` does not apply them.
engine::GameObject& BuildCanvasScreen(engine::World& world, const WidgetSpec& screen, const ScreenParts& parts) {
    ui::Canvas& canvas = ui::CreateCanvas(world, screen.name, screen.sortingOrder);
    GameObject& root = *canvas.gameObject();
    Builder(parts, root).into(root, screen);
    return root;
}

}  // namespace game::content
