/*
 * Draws a developer window in immediate mode: the widgets are rebuilt from live engine state at
 * each draw, and edits are written straight back. draw() pulls new log lines, then hands over to
 * the method of the open tab. Objects and static classes share one path: editField reads a
 * reflected field as JSON, editJson picks a widget by the value's shape, and the field's setter
 * receives the result. Exceptions from getters, setters and invoked methods are caught close to
 * the call, so that ImGui's paired push and pop calls stay balanced.
 */
#include "engine/render/inspector.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"

namespace engine {
namespace {

const ImVec4 kWarningColour{1.0f, 0.8f, 0.3f, 1.0f};
const ImVec4 kErrorColour{1.0f, 0.4f, 0.4f, 1.0f};
const ImVec4 kDimColour{0.6f, 0.6f, 0.6f, 1.0f};

// Searches for "colo" so that both "color" and "colour" match, in either case: "tintColour" is
// lowered to "tintcolour" and found. The lambda takes an unsigned char because tolower is
// undefined for negative values. The answer affects the choice of widget, not the stored value.
bool looksLikeColour(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("colo") != std::string::npos;
}

// Numbers of a JSON array of 2..4 numbers, or false.
bool readVector(const Json& value, float out[4], int& size) {
    if (!value.is_array() || value.size() < 2 || value.size() > 4) return false;
    size = static_cast<int>(value.size());
    for (int i = 0; i < size; ++i) {
        // A false return may leave the first numbers already copied to out, so callers must not
        // use out or size after a failure.
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

bool editVector(const char* label, float v[4], int size, bool colour) {
    // The colour hint counts for 3 or 4 numbers; a pair still gets plain drag fields.
    if (colour && size == 4) return ImGui::ColorEdit4(label, v);
    if (colour && size == 3) return ImGui::ColorEdit3(label, v);
    switch (size) {
        case 2: return ImGui::DragFloat2(label, v, 0.01f);
        case 3: return ImGui::DragFloat3(label, v, 0.01f);
        default: return ImGui::DragFloat4(label, v, 0.01f);
    }
}

// Lets the user change a JSON value in the widget its shape asks for; true when changed.
bool editJson(const char* label, const std::string& kind, bool colour, Json& value) {
    if (value.is_boolean()) {
        bool b = value.get<bool>();
        if (!ImGui::Checkbox(label, &b)) return false;
        value = b;
        return true;
    }
    // Must come before the general number test, which integers pass too. The kind lets a value
    // that is no integer in here as well: null starts at 0, and 2.7 in an "int" field is shown as
    // 2.
    if (value.is_number_integer() || kind == "int" || kind == "enum") {
        int i = value.is_number() ? value.get<int>() : 0;
        if (!ImGui::DragInt(label, &i, 0.2f)) return false;
        value = i;
        return true;
    }
    if (value.is_number()) {
        float f = value.get<float>();
        // Equal limits of 0 and 0 mean no limits to ImGui.
        if (!ImGui::DragFloat(label, &f, 0.01f, 0.0f, 0.0f, "%.3f")) return false;
        value = f;
        return true;
    }
    if (value.is_string() || kind == "string" || kind == "ref") {
        std::string text = value.is_string() ? value.get<std::string>() : "";
        // Reports a change on Enter, so half-typed text never reaches the setter.
        if (!ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue)) return false;
        // An emptied reference becomes null, while an emptied string stays an empty string.
        value = (kind == "ref" && text.empty()) ? Json(nullptr) : Json(text);
        return true;
    }
    float v[4] = {0, 0, 0, 0};
    int size = 0;
    if (readVector(value, v, size)) {
        if (!editVector(label, v, size, colour)) return false;
        // Rebuilt from floats, so whole numbers turn into floating ones: dragging the first part
        // of [1, 2, 3] may give [1.5, 2.0, 3.0].
        value = Json::array();
        for (int i = 0; i < size; ++i) value.push_back(v[i]);
        return true;
    }
    // Lists and the rest: edited as JSON text.
    std::string text = value.dump();
    if (!ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue)) return false;
    // The false argument turns off exceptions: bad text yields a discarded value, tested next, and
    // the old value is kept.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        Log::warning("inspector: not JSON: " + text);
        return false;
    }
    value = std::move(parsed);
    return true;
}

// Passes an empty argument list, so it suits methods without parameters, which are the ones
// methodButtons gives a button. A std::exception is logged here instead of unwinding through open
// ImGui scopes.
void invoke(const MethodInfo& method, void* self) {
    try {
        method.invoke(self, Json::array());
    } catch (const std::exception& e) {
        Log::warning("inspector: " + method.name + " failed: " + e.what());
    }
}

std::string signatureOf(const MethodInfo& method) {
    std::string s = method.name + "(";
    // The separator goes before all kinds but the first: a method Foo with kinds int and ref
    // becomes "Foo(int, ref)".
    for (std::size_t i = 0; i < method.argKinds.size(); ++i) s += (i ? ", " : "") + method.argKinds[i];
    return s + ")";
}

// Edits its own copy of the vector and calls apply when the widget reports a change, so an
// untouched transform is not rewritten. The callers' lambdas capture nothing, which lets them
// convert to the plain function pointer.
void editVec3(const char* label, glm::vec3 value, float speed, void (*apply)(Transform&, glm::vec3), Transform& t) {
    if (ImGui::DragFloat3(label, &value.x, speed)) apply(t, value);
}

}  // namespace

void Inspector::draw() {
    if (!visible_) return;
    // Runs before Begin, so the log keeps filling while the window is collapsed or another tab is
    // open. A hidden inspector returns above and catches up when shown again.
    pullLog();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
    // Leaves 8 pixels on both sides of a narrow display: a width of 360 gives 344. FirstUseEver
    // keeps a size the user has chosen.
    ImGui::SetNextWindowSize(ImVec2(std::min(440.0f, display.x - 16.0f), display.y * 0.6f), ImGuiCond_FirstUseEver);
    // ImGui wants End even when Begin returns false, hence the call before the early return.
    // Passing visible_ adds the close button, which clears the flag.
    if (!ImGui::Begin("Inspector", &visible_)) {
        ImGui::End();
        return;
    }
    ImGui::Text("%s  %.1f ms  %d draws  %d items  %d particles", engine_.scenes().activeSceneName().c_str(),
                frame_.frameSeconds * 1000.0f, frame_.drawCalls, frame_.drawItems, frame_.particles);
    if (ImGui::BeginTabBar("tabs")) {
        if (beginTab("Scene", InspectorTab::Scene)) {
            drawSceneTab();
            ImGui::EndTabItem();
        }
        if (beginTab("Statics", InspectorTab::Statics)) {
            drawStaticsTab();
            ImGui::EndTabItem();
        }
        if (beginTab("Prefs", InspectorTab::Prefs)) {
            drawPrefsTab();
            ImGui::EndTabItem();
        }
        if (beginTab("Log", InspectorTab::Log)) {
            drawLogTab();
            ImGui::EndTabItem();
        }
        // Cleared after all four tabs have had the chance to match. Left set, it would force the
        // wanted tab at each draw and the user could not switch. A collapsed window returns
        // earlier, so the request waits until the tabs are drawn.
        wantTab_ = false;
        ImGui::EndTabBar();
    }
    ImGui::End();
}

bool Inspector::beginTab(const char* label, InspectorTab tab) {
    const ImGuiTabItemFlags flags = wantTab_ && wantedTab_ == tab ? ImGuiTabItemFlags_SetSelected : 0;
    return ImGui::BeginTabItem(label, nullptr, flags);
}

void Inspector::drawSceneTab() {
    World& world = engine_.world();
    ImGui::BeginChild("tree", ImVec2(0.0f, ImGui::GetContentRegionAvail().y * 0.45f), true);
    for (Scene* scene : {&world.activeScene(), &world.persistentScene()}) {
        // The scene's address keeps the two tree nodes apart even if their titles are equal.
        ImGui::PushID(scene);
        const std::string title = scene->persistent ? std::string("(kept across loads)") : scene->name;
        if (ImGui::TreeNodeEx(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (std::size_t i = 0; i < scene->roots.size(); ++i) drawObjectNode(*scene->roots[i]);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
    ImGui::BeginChild("selected", ImVec2(0.0f, 0.0f), true);
    if (GameObject* object = selected()) {
        drawSelected(*object);
    } else {
        ImGui::TextColored(kDimColour, "click an object in the tree");
    }
    ImGui::EndChild();
}

void Inspector::drawObjectNode(GameObject& object) {
    // Hides the whole subtree, since the children are reached through this call.
    if (object.pendingDestroy()) return;
    // The labels "##active" and "node" are the same for all objects; the pushed id is what tells
    // their widgets apart.
    ImGui::PushID(static_cast<int>(object.instanceId()));
    bool active = object.activeSelf();
    if (ImGui::Checkbox("##active", &active)) object.SetActive(active);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    // The switch above has already taken effect here, and only the node is drawn before the
    // matching test below, so both tests agree and push and pop stay paired.
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kDimColour);
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", object.name().c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    // A click that opens or closes the node through its arrow does not change the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) select(&object);
    if (open) {
        // By index: a switch flipped above may add or remove children under us.
        for (std::size_t i = 0; i < object.childCount(); ++i) drawObjectNode(*object.child(i));
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Inspector::drawSelected(GameObject& object) {
    ImGui::Text("%s", object.path().c_str());
    ImGui::TextColored(kDimColour, "id %llu  tag %s  layer %d", static_cast<unsigned long long>(object.instanceId()),
                       object.tag().c_str(), object.layer());
    Transform& t = object.transform();
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        editVec3("position", t.localPosition(), 0.01f, [](Transform& x, glm::vec3 v) { x.setLocalPosition(v); }, t);
        editVec3("rotation", t.localEulerAngles(), 0.5f, [](Transform& x, glm::vec3 v) { x.setLocalEulerAngles(v); }, t);
        editVec3("scale", t.localScale(), 0.01f, [](Transform& x, glm::vec3 v) { x.setLocalScale(v); }, t);
    }
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        // A skipped component still uses up its index, so the ids of those after it do not shift.
        if (!components[i]->pendingDestroy()) drawComponent(*components[i], i);
    }
}

void Inspector::drawComponent(Component& component, std::size_t index) {
    // The index, not the type name, is the id, so two components of one type on an object keep
    // separate widgets.
    ImGui::PushID(static_cast<int>(index));
    const TypeInfo& type = component.typeInfo();
    if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const FieldInfo& field : type.fields) editField(field, &component);
        methodButtons(type, &component);
    }
    ImGui::PopID();
}

// Works on a JSON copy of the field, fetched anew at each draw. Static fields pass a null self. A
// field whose getter throws shows the error in place of a widget, and returns before PushID, so no
// pop is owed.
void Inspector::editField(const FieldInfo& field, void* self) {
    Json value;
    try {
        value = field.get(self);
    } catch (const std::exception& e) {
        ImGui::TextColored(kErrorColour, "%s: %s", field.name.c_str(), e.what());
        return;
    }
    ImGui::PushID(field.name.c_str());
    // A field without a setter is shown as text and cannot be edited.
    if (!field.set) {
        ImGui::Text("%s: %s", field.name.c_str(), value.dump().c_str());
    } else if (editJson(field.name.c_str(), field.kind, looksLikeColour(field.name), value)) {
        try {
            // A setter may reject the value by throwing. Catching it here still reaches PopID, and
            // the next draw reads the field again, so the widget goes back to what the object
            // really holds.
            field.set(self, value);
        } catch (const std::exception& e) {
            Log::warning("inspector: " + field.name + " refused " + value.dump() + ": " + e.what());
        }
    }
    ImGui::PopID();
}

void Inspector::methodButtons(const TypeInfo& type, void* self) {
    bool first = true;
    for (const MethodInfo& method : type.methods) {
        ImGui::PushID(method.name.c_str());
        if (method.argKinds.empty()) {
            // Tracks the first button rather than the first method: a method with parameters ahead
            // of it draws no button, and SameLine would then attach to an unrelated widget.
            if (!first) ImGui::SameLine();
            if (ImGui::SmallButton(method.name.c_str())) invoke(method, self);
            first = false;
        }
        ImGui::PopID();
    }
    for (const MethodInfo& method : type.methods)
        if (!method.argKinds.empty()) ImGui::TextColored(kDimColour, "%s", signatureOf(method).c_str());
}

void Inspector::drawStaticsTab() {
    for (const TypeInfo& type : StaticRegistry::instance().all()) {
        ImGui::PushID(type.name.c_str());
        if (ImGui::TreeNode(type.name.c_str())) {
            // Static state belongs to no object, so the null self stands for the class.
            for (const FieldInfo& field : type.fields) editField(field, nullptr);
            methodButtons(type, nullptr);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
}

void Inspector::drawPrefsTab() {
    Prefs& prefs = engine_.prefs();
    std::vector<std::string> doomed;
    // A copy: writes below must not disturb the walk.
    const auto values = prefs.values();
    for (const auto& [key, value] : values) {
        ImGui::PushID(key.c_str());
        if (ImGui::SmallButton("x")) doomed.push_back(key);
        ImGui::SameLine();
        // The stored type picks the widget and the setter, so an edit here never changes a
        // preference's type.
        if (const int* i = std::get_if<int>(&value)) {
            int v = *i;
            if (ImGui::InputInt(key.c_str(), &v, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) prefs.SetInt(key, v);
        } else if (const float* f = std::get_if<float>(&value)) {
            float v = *f;
            // Zero steps hide the plus and minus buttons that the integer field has.
            if (ImGui::InputFloat(key.c_str(), &v, 0.0f, 0.0f, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue))
                prefs.SetFloat(key, v);
        } else if (const std::string* s = std::get_if<std::string>(&value)) {
            std::string v = *s;
            if (ImGui::InputText(key.c_str(), &v, ImGuiInputTextFlags_EnterReturnsTrue)) prefs.SetString(key, v);
        }
        ImGui::PopID();
    }
    for (const auto& key : doomed) prefs.DeleteKey(key);

    ImGui::Separator();
    ImGui::InputText("key", &newPrefKey_);
    ImGui::InputText("value", &newPrefValue_);
    // Items are separated by zero characters, and the literal's own terminator ends the list. The
    // order must match the 0, 1 and 2 tested below.
    ImGui::Combo("type", &newPrefType_, "int\0float\0string\0");
    if (ImGui::Button("set") && !newPrefKey_.empty()) {
        // stoi and stof throw before the setter is called, so text that cannot be converted leaves
        // the store as it was.
        try {
            if (newPrefType_ == 0) prefs.SetInt(newPrefKey_, std::stoi(newPrefValue_));
            if (newPrefType_ == 1) prefs.SetFloat(newPrefKey_, std::stof(newPrefValue_));
            if (newPrefType_ == 2) prefs.SetString(newPrefKey_, newPrefValue_);
        } catch (const std::exception&) {
            Log::warning("inspector: '" + newPrefValue_ + "' is not a number");
        }
    }
    ImGui::SameLine();
    if (ImGui::Button("save now")) prefs.Save();
}

void Inspector::pullLog() {
    for (auto& line : Log::since(logNext_)) {
        logNext_ = line.index + 1;
        log_.push_back(std::move(line));
    }
    while (log_.size() > kLogLinesKept) log_.pop_front();
}

void Inspector::drawLogTab() {
    ImGui::Checkbox("follow", &logFollow_);
    ImGui::BeginChild("log", ImVec2(0.0f, 0.0f), true, ImGuiWindowFlags_HorizontalScrollbar);
    for (const LogLine& line : log_) {
        if (line.level == LogLevel::Info) {
            // Log text may contain percent signs, so it is never used as the format string; the
            // coloured branch passes it through "%s" for the same reason.
            ImGui::TextUnformatted(line.text.c_str());
        } else {
            ImGui::TextColored(line.level == LogLevel::Error ? kErrorColour : kWarningColour, "%s", line.text.c_str());
        }
    }
    // Has to follow the last line, because it scrolls to the current cursor position. While
    // "follow" is ticked, this happens at each draw and overrides scrolling by hand.
    if (logFollow_) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

}  // namespace engine
