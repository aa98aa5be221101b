/*
 * Connects built screens to the rest of the world: it writes object paths into the component
 * fields that fills and refs name, and binds button clicks to component methods. ScanScreens walks
 * the world once and gathers the wirings, the buttons and the first component of each type name.
 * WireScreens then fills the wirings not filled before, applies the list additions they queued,
 * logs their faults and binds the clicks last. A single wiring can do the same by itself through
 * Wire, which then searches the world directly and writes lists at once.
 */
#include "game/content/screen_wiring.h"

#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/ui/button.h"

namespace game::content {

// The widget's own object is tried first, then each parent up to the root, so a component on the
// screen wins over one of the same type elsewhere.
engine::Component* ScreenWiring::nearest(const std::string& type) const {
    for (const engine::GameObject* o = gameObject(); o; o = o->parent())
        if (engine::Component* c = o->GetComponentByTypeName(type)) return c;
    // Else the first anywhere in the world, inactive ones too, without listing every match.
    if (firstOfType_) {
        // While a WireScreens pass runs, the scan answers for the whole world, so a type it lacks
        // gives null without another walk.
        const auto it = firstOfType_->find(type);
        return it != firstOfType_->end() ? it->second : nullptr;
    }
    engine::Component* first = nullptr;
    gameObject()->world().ForEachObjectUntil([&](engine::GameObject& o) {
        first = o.GetComponentByTypeName(type);
        return first != nullptr;
    });
    return first;
}

// A call with a path looks only at the object there: if that lacks the type, the result is null,
// with no fallback to the nearest one.
engine::Component* ScreenWiring::callTarget(const CallSpec& call) const {
    if (call.on.empty()) return nearest(call.type);
    engine::GameObject* object = gameObject()->world().FindByPath(call.on);
    return object ? object->GetComponentByTypeName(call.type) : nullptr;
}

// Gathers the additions to list fields over a whole pass, so that each list is read and written
// once. If three widgets add to a list of 10, there is one get and one set of 13 entries, not
// three of each.
class ScreenWiring::ListAdditions {
public:
    void add(ScreenWiring& from, const FillSpec& fill, engine::Component& target, const engine::FieldInfo& field,
             const std::string& path) {
        for (Pending& p : pending_)
            if (p.target == &target && p.field == &field) {
                p.paths.push_back(path);
                p.from.push_back({&from, &fill});
                return;
            }
        pending_.push_back({&target, &field, {path}, {{&from, &fill}}});
    }

    // In the order the widgets asked; a list that refuses is a fault of every widget that added.
    void apply() {
        for (Pending& p : pending_) {
            try {
                engine::Json list = p.field->get(p.target);
                for (auto& path : p.paths) list.push_back(std::move(path));
                p.field->set(p.target, list);
            } catch (const std::exception& e) {
                // The list is set as a whole, so a failure can't be pinned on one path and goes to
                // each wiring that asked.
                for (const auto& [wiring, fill] : p.from)
                    wiring->faults_.push_back(fill->place + ": " + fill->type + "." + fill->field + ": " + e.what());
            }
        }
        pending_.clear();
    }

private:
    struct Pending {
        engine::Component* target;
        const engine::FieldInfo* field;
        std::vector<std::string> paths;
        std::vector<std::pair<ScreenWiring*, const FillSpec*>> from;
    };
    std::vector<Pending> pending_;
};

// Fills and refs are done once in a wiring's life. The flag is set before the work, so a failed
// fill is reported but not tried again. Without additions, lists are written and faults logged
// here; with them, both are left to the caller.
void ScreenWiring::fillOnce(ListAdditions* additions) {
    if (filled_) return;
    filled_ = true;
    const std::string selfPath = fills.empty() ? std::string() : gameObject()->path();
    for (const FillSpec& fill : fills) {
        engine::Component* target = nearest(fill.type);
        const engine::FieldInfo* field = target ? target->typeInfo().field(fill.field) : nullptr;
        // A missing component, an unknown field and a field without a setter all end here, and the
        // remaining fills still run.
        if (!field || !field->set) {
            faults_.push_back(fill.place + ": no " + fill.type + " to fill in");
            continue;
        }
        try {
            if (field->kind == "list" && additions) {
                additions->add(*this, fill, *target, *field, selfPath);
            } else if (field->kind == "list") {
                engine::Json list = field->get(target);
                list.push_back(selfPath);
                field->set(target, list);
            } else {
                field->set(target, selfPath);
            }
        } catch (const std::exception& e) {
            faults_.push_back(fill.place + ": " + fill.type + "." + fill.field + ": " + e.what());
        }
    }
    for (const RefValue& ref : refs) {
        engine::Component* component = ref.component.get();
        const engine::FieldInfo* field = component ? component->typeInfo().field(ref.field) : nullptr;
        engine::GameObject* root = screen.get();
        // "." gives the screen's root and any other path is looked up below it; a root that is
        // gone gives null and so a fault.
        engine::GameObject* object = root && ref.path == "." ? root : root ? root->FindChild(ref.path) : nullptr;
        if (!field || !object) {
            faults_.push_back(ref.place + ": nothing at \"" + ref.path + "\" below the screen");
            continue;
        }
        try {
            field->set(component, object->path());
        } catch (const std::exception& e) {
            faults_.push_back(ref.place + ": " + ref.field + ": " + e.what());
        }
    }
    // Queued lists can still add faults when they are applied, so in a shared pass logging waits
    // until after that.
    if (!additions) logFaults();
}

void ScreenWiring::logFaults() const {
    for (const auto& fault : faults_) engine::Log::error("screen wiring: " + fault);
}

// May be called again: the fills are skipped, while the unbound list and the click bindings are
// rebuilt from the calls.
void ScreenWiring::Wire() {
    fillOnce();
    unbound_.clear();
    auto* button = GetComponent<engine::ui::Button>();
    // A button the data does not bind is left to the code that binds it.
    if (!button || calls.empty()) return;
    // Without this, each further Wire would make a click run its calls once more.
    button->onClick.ClearBindings();
    for (const CallSpec& call : calls) {
        if (engine::Component* target = callTarget(call)) {
            button->BindMethod(target, call.method, call.argument);
        } else {
            unbound_.push_back(call.type + "." + call.method + " (" + call.place + ")");
        }
    }
}

void ScreenWiring::reflect(engine::Reflector<ScreenWiring>& r) {
    r.property<std::vector<std::string>>("unbound", [](const ScreenWiring& w) { return w.unbound(); })
        .method("Wire", &ScreenWiring::Wire);
}

ScreenScan ScanScreens(const engine::World& world) {
    ScreenScan scan;
    scan.structureVersion = world.structureVersion();
    // By type first (a pointer is quicker to hash than a name), remembering which came first.
    // Components of one reflected type are of one class, so whether they are wirings or
    // buttons is asked once a type, not once a component.
    struct First {
        engine::Component* component;
        std::size_t order;
        bool wiring;
        bool button;
    };
    std::unordered_map<const engine::TypeInfo*, First> byType;
    std::size_t order = 0;
    world.ForEachObject([&](engine::GameObject& o) {
        for (const auto& c : o.components()) {
            if (c->pendingDestroy()) continue;
            engine::Component* component = c.get();
            // The order is a rank by first sight, counted in types, not components: the second
            // type met gets 1 however many components came before it.
            auto [it, added] = byType.try_emplace(&component->typeInfo(), First{component, order, false, false});
            if (added) {
                ++order;
                it->second.wiring = component->as<ScreenWiring>() != nullptr;
                it->second.button = component->as<engine::ui::Button>() != nullptr;
            }
            if (it->second.wiring) scan.wirings.push_back(static_cast<ScreenWiring*>(component));
            if (it->second.button) scan.buttons.push_back(static_cast<engine::ui::Button*>(component));
        }
    });
    std::unordered_map<std::string_view, std::size_t> orderOf;
    for (const auto& [info, first] : byType) {
        // Two type records may share a name, and the map yields them in no set order. With ranks 0
        // and 2 for one name, the component of rank 0 is kept whichever comes up first.
        auto [it, added] = orderOf.try_emplace(info->name, first.order);
        if (added || first.order < it->second) {
            it->second = first.order;
            scan.firstOfType[info->name] = first.component;
        }
    }
    return scan;
}

void WireScreens(engine::World& world) { WireScreens(ScanScreens(world)); }

void WireScreens(const ScreenScan& scan) {
    const auto& wirings = scan.wirings;
    // The wirings only borrow the scan's map for this pass; it is taken back at the end, as the
    // scan may be a temporary.
    for (ScreenWiring* wiring : wirings) wiring->firstOfType_ = &scan.firstOfType;
    ScreenWiring::ListAdditions additions;
    std::vector<ScreenWiring*> fresh;
    for (ScreenWiring* wiring : wirings)
        if (!wiring->filled_) {
            wiring->fillOnce(&additions);
            fresh.push_back(wiring);
        }
    additions.apply();
    for (ScreenWiring* wiring : fresh) wiring->logFaults();
    // Runs for old wirings too, so their buttons are bound afresh to what this scan found.
    for (ScreenWiring* wiring : wirings) wiring->Wire();
    for (ScreenWiring* wiring : wirings) wiring->firstOfType_ = nullptr;
}

}  // namespace game::content
