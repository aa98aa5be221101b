#include "engine/ui/ui_event.h"

#include "engine/log/log.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"

namespace engine::ui {

void UiEventBase::BindMethod(Component* target, std::string method, Json argument) {
    Binding b;
    b.target = Ref<Component>(target);
    b.method = std::move(method);
    b.argument = std::move(argument);
    bindings_.push_back(std::move(b));
}

void UiEventBase::BindStatic(std::string className, std::string method, Json argument) {
    Binding b;
    b.className = std::move(className);
    b.method = std::move(method);
    b.argument = std::move(argument);
    b.isStatic = true;
    bindings_.push_back(std::move(b));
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
    for (const auto& b : bindings_) out.push_back({b.target.get(), b.isStatic, b.className, b.method, b.argument});
    return out;
}

void UiEventBase::reportListenerError(const std::exception& e) {
    Log::error(std::string("UI listener failed: ") + e.what());
}

void UiEventBase::invokeBindings(const Json& eventArgs) const {
    // A bound method may rewire the event: call the bindings present when it fired.
    const std::vector<Binding> snapshot = bindings_;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        call(snapshot[i], eventArgs);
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
    if (!m->argKinds.empty()) {
        if (!b.argument.is_null()) {
            args.push_back(b.argument);
        } else {
            args = eventArgs;
        }
    }
    try {
        m->invoke(self, args);
    } catch (const ReflectionError& e) {
        if (!b.warned) {
            b.warned = true;
            Log::warning("UI event: cannot call " + owner + "." + b.method + ": " + e.what());
        }
    } catch (const std::exception& e) {
        Log::error("UI event: " + owner + "." + b.method + " failed: " + e.what());
    }
}

}  // namespace engine::ui
