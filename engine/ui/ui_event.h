#pragma once
// A widget event (a button's onClick, a slider's onValueChanged). Two kinds of listener:
//  - code listeners: AddListener(fn) returns a handle for RemoveListener(handle);
//  - bound methods, the scene's wiring: BindMethod(component, "ShowPanelOnButtonClick", "shop")
//    resolves the reflected method by name at the time of the event and passes the argument
//    (null: the event's own value, if the method takes one). A name that matches nothing logs
//    one warning and does nothing.
// Bound methods run first, then code listeners, in the order they were added. A copy of an event
// (a cloned object) keeps the bound methods but not the code listeners, which belong to their adder.
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/ref.h"

namespace engine {
class Component;
}

namespace engine::ui {

using Json = nlohmann::json;
using ListenerHandle = int;

class UiEventBase {
public:
    // target must be a live component; its type's reflection lists the method. No argument: null.
    void BindMethod(Component* target, std::string method);
    void BindMethod(Component* target, std::string method, const Json& argument);
    // A static operation of a class listed in the StaticRegistry ("MyConstants", "SetTotalScore").
    void BindStatic(std::string className, std::string method);
    void BindStatic(std::string className, std::string method, const Json& argument);
    void ClearBindings() { bindings_.clear(); }
    int bindingCount() const { return static_cast<int>(bindings_.size()); }
    // "Type.method" for each bound method, for the inspector and the automation driver.
    std::vector<std::string> describeBindings() const;
    // Each bound method as bound, for checks that every binding resolves.
    struct BindingView {
        const Component* target = nullptr;  // null for a static binding or a destroyed target
        bool isStatic = false;
        std::string className;  // static bindings only
        std::string method;
        std::shared_ptr<const Json> argument;  // never null; a JSON null when none was bound
    };
    std::vector<BindingView> bindingViews() const;

protected:
    // Writes the JSON array of an event's own values.
    using PackArgs = void (*)(Json& out, const void* const* values);
    // Calls every bound method with the event's values (values[i] points at the i-th).
    void invokeBindings(PackArgs pack, const void* const* values) const;
    bool hasBindings() const { return !bindings_.empty(); }
    // A throwing listener is logged; the others still run.
    static void reportListenerError(const std::exception& e);

private:
    struct Binding {
        Ref<Component> target;  // empty for a static binding
        std::string className;  // static bindings only
        std::string method;
        std::shared_ptr<const Json> argument;  // shared by copies of the event: it never changes
        bool isStatic = false;
        mutable bool warned = false;
    };
    void call(const Binding& b, const Json& eventArgs) const;
    void bind(Binding b, const Json* argument);
    std::vector<Binding> bindings_;
};

// The JSON array of an event's values, for its bound methods; instantiated in ui_event.cpp for
// the value types events carry (a new one is added there).
template <class... Args>
void packEventArgs(Json& out, const void* const* values);

template <class... Args>
class UiEvent : public UiEventBase {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : UiEventBase(other) {}
    UiEvent& operator=(const UiEvent& other) {
        UiEventBase::operator=(other);
        listeners_.clear();
        return *this;
    }

    ListenerHandle AddListener(Listener fn) {
        const ListenerHandle h = ++lastHandle_;
        listeners_.push_back({h, std::move(fn)});
        return h;
    }
    // False when the handle is not (or no longer) listening.
    bool RemoveListener(ListenerHandle handle) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->handle == handle) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    // Removes the code listeners; bound methods stay (use ClearBindings).
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        if (hasBindings()) {
            const void* values[] = {static_cast<const void*>(&args)..., nullptr};
            invokeBindings(&packEventArgs<std::decay_t<Args>...>, values);
        }
        if (listeners_.empty()) return;
        // A listener may add or remove listeners: call the ones present when the event fired.
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) {
            if (!l.fn) continue;
            try {
                l.fn(args...);
            } catch (const std::exception& e) {
                reportListenerError(e);
            }
        }
    }

private:
    struct Entry {
        ListenerHandle handle;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    ListenerHandle lastHandle_ = 0;
};

}  // namespace engine::ui
