/*
 * Keeps an event's bound methods and calls them by name when it fires. UiEvent::Invoke passes
 * pointers to its values with the matching packEventArgs; invokeBindings packs them once into a
 * JSON array and hands that to call() for each binding. The method is looked up at every call, so
 * nothing is checked at binding time. A missing method, or a std::exception thrown by the method,
 * ends in the log instead of reaching the code that fired the event.
 */
#include "engine/ui/ui_event.h"

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

namespace engine::ui {

// The comma fold runs left to right, so i keeps step with Args; with no Args the result is []. The
// body is only here, so firing an event whose types have no line below fails to link.
template <class... Args>
void packEventArgs(Json& out, const void* const* values) {
    out = Json::array();
    [[maybe_unused]] std::size_t i = 0;
    (out.push_back(JsonCodec<Args>::encode(*static_cast<const Args*>(values[i++]))), ...);
}

// The value types events carry.
template void packEventArgs<>(Json&, const void* const*);
template void packEventArgs<float>(Json&, const void* const*);
template void packEventArgs<glm::vec2>(Json&, const void* const*);

void UiEventBase::bind(Binding b, const Json* argument) {
    // Always a valid pointer, holding JSON null when there is no argument, so call() can
    // dereference it unchecked.
    b.argument = std::make_shared<const Json>(argument ? *argument : Json());
    bindings_.push_back(std::move(b));
}

// nullptr converts to a JSON null, so binding null explicitly means the same as no argument.
void UiEventBase::BindMethod(Component* target, std::string method) { BindMethod(target, std::move(method), nullptr); }

void UiEventBase::BindMethod(Component* target, std::string method, const Json& argument) {
    Binding b;
    b.target = Ref<Component>(target);
    b.method = std::move(method);
    bind(std::move(b), &argument);
}

void UiEventBase::BindStatic(std::string className, std::string method) {
    BindStatic(std::move(className), std::move(method), nullptr);
}

void UiEventBase::BindStatic(std::string className, std::string method, const Json& argument) {
    Binding b;
    b.className = std::move(className);
    b.method = std::move(method);
    b.isStatic = true;
    bind(std::move(b), &argument);
}

std::vector<std::string> UiEventBase::describeBindings() const {
    std::vector<std::string> out;
    for (const auto& b : bindings_) {
        if (b.isStatic) {
            out.push_back(b.className + "." + b.method);
        } else if (Component* c = b.target.get()) {
            out.push_back(c->typeName() + "." + b.method);
        } else {
            out.push_back("(gone)." + b.method);
        }
    }
    return out;
}

std::vector<UiEventBase::BindingView> UiEventBase::bindingViews() const {
    std::vector<BindingView> out;
    // The view holds a raw target pointer, good only while that component lives; the argument is
    // shared, not copied.
    for (const auto& b : bindings_) out.push_back({b.target.get(), b.isStatic, b.className, b.method, b.argument});
    return out;
}

void UiEventBase::reportListenerError(const std::exception& e) {
    Log::error(std::string("UI listener failed: ") + e.what());
}

void UiEventBase::invokeBindings(PackArgs pack, const void* const* values) const {
    Json eventArgs;
    pack(eventArgs, values);
    // A bound method may rewire the event: call the bindings present when it fired.
    const std::vector<Binding> snapshot = bindings_;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        call(snapshot[i], eventArgs);
        // call() marks the copy, so the flag is carried back, or the warning would repeat at every
        // event. The size test covers a method that removed bindings.
        if (i < bindings_.size() && snapshot[i].warned) bindings_[i].warned = true;
    }
}

void UiEventBase::call(const Binding& b, const Json& eventArgs) const {
    const MethodInfo* m = nullptr;
    void* self = nullptr;
    std::string owner;
    if (b.isStatic) {
        const TypeInfo* info = StaticRegistry::instance().find(b.className);
        m = info ? info->method(b.method) : nullptr;
        owner = b.className;
    } else {
        Component* c = b.target.get();
        if (!c) return;  // the target was destroyed: nothing to call
        m = c->typeInfo().method(b.method);
        self = c;
        owner = c->typeName() + " on '" + c->objectName() + "'";
    }
    if (!m) {
        if (!b.warned) {
            b.warned = true;
            Log::warning("UI event: no method '" + b.method + "' on " + owner);
        }
        return;
    }
    Json args = Json::array();
    // When a slider fires 0.25, a binding without an argument passes [0.25] and one bound with
    // "shop" passes ["shop"]; a method without parameters gets [].
    if (!m->argKinds.empty()) {
        if (!b.argument->is_null()) {
            args.push_back(*b.argument);
        } else {
            args = eventArgs;
        }
    }
    try {
        m->invoke(self, args);
    } catch (const ReflectionError& e) {
        // Warned once per binding, unlike other exceptions below, which are logged each time.
        if (!b.warned) {
            b.warned = true;
            Log::warning("UI event: cannot call " + owner + "." + b.method + ": " + e.what());
        }
    } catch (const std::exception& e) {
        Log::error("UI event: " + owner + "." + b.method + " failed: " + e.what());
    }
}

}  // namespace engine::ui
