#pragma once
// A button: a press and a release over it (with nothing on top taking the press) clicks it.
// Listeners: onClick.AddListener(fn) / RemoveListener(handle) / RemoveAllListeners(), or the
// scene's wiring onClick.BindMethod(component, "MethodName", argument).
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable {
    TT_COMPONENT(Button)
public:
    UiEvent<> onClick;

    // Runs the click listeners as a click would, when the button is interactable; returns
    // whether it did.
    bool Click();
    // Runs the click listeners whatever the button's state.
    void Invoke() { onClick.Invoke(); }

    void OnPointerUp(const PointerData& p, bool inside) override;

    // Convenience for scene builders: onClick.BindMethod(target, method, argument).
    void BindMethod(Component* target, std::string method) { onClick.BindMethod(target, std::move(method)); }
    void BindMethod(Component* target, std::string method, const Json& argument) {
        onClick.BindMethod(target, std::move(method), argument);
    }

    static void reflect(Reflector<Button>& r);
};

}  // namespace engine::ui
