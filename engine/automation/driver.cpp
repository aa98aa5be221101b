/*
 * Runs a text protocol in which each request line is a JSON object naming a command and each
 * answer is one line of JSON. Serve reads lines, HandleLine parses them, and Handle looks up the
 * handler, runs it and turns its result or its exception into an answer with an "ok" flag.
 * Handlers share the engine and find their targets through the Resolve methods, reporting bad
 * input by throwing. HandleLine also remembers the line in hand, so that a handler can recover the
 * written key order of an argument.
 */
#include "engine/automation/driver.h"

#include <climits>
#include <cmath>
#include <iostream>
#include <utility>

#include "engine/json/outside_json.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"

namespace engine {

AutomationDriver::AutomationDriver(Engine& engine) : engine_(engine) { addBuiltins(); }

// A second registration under the same name replaces the first, help text included. Callers that
// want to keep an existing handler must ask hasCommand first.
void AutomationDriver::addCommand(const std::string& name, const std::string& help, Handler handler) {
    commands_[name] = {help, std::move(handler)};
}

Json AutomationDriver::commandList() const {
    Json out = Json::array();
    for (const auto& [name, entry] : commands_) out.push_back({{"cmd", name}, {"help", entry.first}});
    return out;
}

// Only a missing key throws; an explicit null is returned like any other value. The result refers
// into the request and is valid only as long as that request lives.
const Json& AutomationDriver::Arg(const Json& request, const char* name) {
    if (!request.contains(name)) throw AutomationError(std::string("missing \"") + name + "\"");
    return request.at(name);
}

std::string AutomationDriver::HandleLine(const std::string& line) {
    // The length is tested before parsing, so an oversized line costs no parse.
    if (line.size() > kLineBytesMax)
        return answerText(failure("a request line may hold at most " + std::to_string(kLineBytesMax) + " bytes"));
    OutsideJson request = ParseOutsideJson(line);
    if (!request.ok()) return answerText(failure("malformed JSON: " + request.error));
    // The outer values are put back afterwards, so a handler that itself calls HandleLine still
    // finds its own line when it goes on. Handle turns what a handler throws into an answer, so
    // the restore is also reached after a failed command.
    const std::string* outerLine = std::exchange(line_, &line);
    const Json* outerRequest = std::exchange(lineRequest_, &request.value);
    std::string answer = answerText(Handle(request.value));
    line_ = outerLine;
    lineRequest_ = outerRequest;
    return answer;
}

// Returns an argument with its keys in the order in which they were written, where that can be
// known. The request's address is compared, not its content: only the very object parsed from the
// current line qualifies. A copy, or a request passed straight to Handle, takes the last line,
// which keeps just the order that Json itself holds.
nlohmann::ordered_json AutomationDriver::OrderedArg(const Json& request, const char* name) const {
    const Json& value = Arg(request, name);
    if (line_ && lineRequest_ == &request) {
        // Parsed again, in order, only for the few commands that care.
        OutsideOrderedJson written = ParseOutsideOrderedJson(*line_);
        // The second parse is a separate result, so it is checked again before use. Moving out of
        // it is fine because it is a local that ends here.
        if (written.ok() && written.value.is_object() && written.value.contains(name)) return std::move(written.value[name]);
    }
    return nlohmann::ordered_json::parse(value.dump());
}

Json AutomationDriver::failure(const std::string& message) { return {{"ok", false}, {"error", message}}; }

// Answers echo parts of the request, which may hold any bytes.
std::string AutomationDriver::answerText(const Json& answer) {
    try {
        // No indentation keeps the answer on one line, with line breaks inside texts escaped,
        // which the line protocol of Serve depends on. The replace mode swaps invalid UTF-8 for a
        // replacement character, where the default mode would throw.
        return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        return failure(std::string("the answer could not be written: ") + e.what()).dump();
    }
}

// Checks the shape of the request, then runs the handler under a net of catches, so a command that
// fails gives an answer and does not end the session. Arguments are left to the handlers, which
// may read them with plain get calls: a wrong type raises a Json exception that is reported here
// as a bad argument.
Json AutomationDriver::Handle(const Json& request) {
    if (!request.is_object()) return {{"ok", false}, {"error", "a request must be a JSON object"}};
    if (!request.contains("cmd") || !request["cmd"].is_string())
        return {{"ok", false}, {"error", "a request needs a \"cmd\" text"}};
    const std::string cmd = request["cmd"].get<std::string>();
    auto it = commands_.find(cmd);
    if (it == commands_.end()) return {{"ok", false}, {"error", "unknown command '" + ShownText(cmd) + "'"}};
    try {
        Json answer = it->second.second(request);
        // A handler may return a bare value: 5 becomes {"value":5,"ok":true}. "ok" is written last
        // and so overrides one that the handler set itself.
        if (!answer.is_object()) answer = Json{{"value", answer}};
        answer["ok"] = true;
        // The first matching catch wins, so the specific ones must stay above std::exception.
        // Json's exceptions derive from it and would otherwise lose their "bad argument" prefix.
        return answer;
    } catch (const AutomationError& e) {
        return {{"ok", false}, {"error", e.what()}};
    } catch (const ReflectionError& e) {
        return {{"ok", false}, {"error", std::string("bad value: ") + e.what()}};
    } catch (const Json::exception& e) {
        return {{"ok", false}, {"error", std::string("bad argument: ") + e.what()}};
    } catch (const std::exception& e) {
        return {{"ok", false}, {"error", e.what()}};
    } catch (...) {
        return failure("the command failed");
    }
}

void AutomationDriver::Serve(std::istream& in, std::ostream& out) {
    std::string line;
    // Quit is tested before the read, so after a quit command the loop ends without waiting for
    // another line. The command's own answer has been written by then.
    while (!engine_.quitRequested() && std::getline(in, line)) {
        // Blank lines get no answer, so a client must not count on one reply for each line sent.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << HandleLine(line) << '\n';
        // A client may wait for this answer before it sends more, so the text must not linger in
        // the buffer.
        out.flush();
    }
}

// A missing or null "object" gives null when it is optional, and throws when it is required. An
// object that is named but not found throws in both cases, so a mistyped path is never taken as
// "no object given".
GameObject* AutomationDriver::ResolveObject(const Json& request, bool required) const {
    if (!request.contains("object") || request["object"].is_null()) {
        if (required) throw AutomationError("missing \"object\" (an id or a path)");
        return nullptr;
    }
    const Json& ref = request["object"];
    GameObject* o = nullptr;
    if (ref.is_number_integer()) {
        o = engine_.world().FindById(ref.get<std::uint64_t>());
    } else if (ref.is_string()) {
        o = engine_.world().FindByPath(ref.get<std::string>());
    } else {
        throw AutomationError("\"object\" must be an id or a path");
    }
    if (!o) throw AutomationError("no object " + ShownJson(ref));
    return o;
}

// With an object, only that object is searched. Without one, the first match in the whole world is
// taken, inactive objects included. Where several components share the type, the request must name
// the object to be sure which one it reaches.
Component* AutomationDriver::ResolveComponent(const Json& request) const {
    const std::string type = Arg(request, "component").get<std::string>();
    if (GameObject* o = ResolveObject(request, false)) {
        Component* c = o->GetComponentByTypeName(type);
        if (!c) throw AutomationError("object '" + o->path() + "' has no component " + ShownText(type));
        return c;
    }
    auto all = engine_.world().FindComponentsByTypeName(type, true);
    if (all.empty()) throw AutomationError("no component " + ShownText(type) + " in the loaded scenes");
    return all.front();
}

// Builds the summary shared by the find and children commands. Components already marked for
// destruction are left out. "screen" appears only when a worldToScreen function is set and yields
// a point for this position, so clients must treat it as optional.
Json AutomationDriver::DescribeObject(const GameObject& o) const {
    const glm::vec3 p = o.transform().position();
    Json comps = Json::array();
    for (const auto& c : o.components())
        if (!c->pendingDestroy()) comps.push_back(c->typeName());
    Json d = {{"id", o.instanceId()},       {"name", o.name()},
              {"path", o.path()},           {"activeSelf", o.activeSelf()},
              {"activeInHierarchy", o.activeInHierarchy()},
              {"tag", o.tag()},             {"position", {p.x, p.y, p.z}},
              {"components", comps}};
    if (worldToScreen) {
        if (auto s = worldToScreen(p)) d["screen"] = {s->x, s->y};
    }
    return d;
}

namespace {

// A missing key gives null. The visit copies whichever type the preference holds, so an int comes
// back as a JSON integer and a text as a string.
Json prefValue(const Prefs& prefs, const std::string& key) {
    auto it = prefs.values().find(key);
    if (it == prefs.values().end()) return nullptr;
    Json out;
    std::visit([&](const auto& v) { out = v; }, it->second);
    return out;
}

}  // namespace

// Most handlers capture this, so the driver must stay at the same address for as long as they can
// be called. Handlers check what they need and throw; Handle does the reporting.
void AutomationDriver::addBuiltins() {
    addCommand("help", "lists the commands", [this](const Json&) { return Json{{"commands", commandList()}}; });

    addCommand("step", "{seconds:S} or {frames:N}: advances the game", [this](const Json& r) {
        // "frames" wins if both are given, and a request with neither advances a single frame.
        if (r.contains("frames")) {
            const Json& frames = r["frames"];
            // The range is tested on the wide type first; the narrower get<int> below then cannot
            // cut the number short.
            if (!frames.is_number_integer() || frames.get<long long>() < 0 || frames.get<long long>() > kStepFramesMax)
                throw AutomationError("\"frames\" must be a whole number 0 .. " + std::to_string(kStepFramesMax));
            engine_.StepFrames(frames.get<int>());
        } else if (r.contains("seconds")) {
            const Json& seconds = r["seconds"];
            // A value that is not a number becomes -1 and fails the same range test. Writing the
            // test as !(s >= 0.0) also refuses NaN, which s < 0.0 would let through.
            const double s = seconds.is_number() ? seconds.get<double>() : -1.0;
            if (!(s >= 0.0) || s > kStepSecondsMax)
                throw AutomationError("\"seconds\" must be a number 0 .. " + std::to_string(int(kStepSecondsMax)));
            // Zero seconds is accepted, advances nothing and just reports the clock.
            if (s > 0.0) engine_.StepSeconds(s);
        } else {
            engine_.StepFrames(1);
        }
        return Json{{"time", engine_.clock().time()},
                    {"realtime", engine_.clock().realtimeSinceStartup()},
                    {"frame", engine_.clock().frameCount()}};
    });

    addCommand("scene", "the active scene's name and index", [this](const Json&) {
        return Json{{"name", engine_.scenes().activeSceneName()},
                    {"index", engine_.scenes().activeSceneIndex()},
                    {"loading", engine_.scenes().loading()}};
    });

    addCommand("load_scene", "{index:I} or {name:N}: switches scene at the end of the frame", [this](const Json& r) {
        bool ok = false;
        if (r.contains("index")) {
            ok = engine_.scenes().LoadScene(r["index"].get<int>());
        } else {
            ok = engine_.scenes().LoadScene(Arg(r, "name").get<std::string>());
        }
        // A refused load throws before any frame is run, so the game does not advance.
        if (!ok) throw AutomationError("no such scene");
        // The switch happens at the end of a frame, so one frame is run here; without it the
        // answer would still describe the old scene.
        engine_.StepFrames(1);
        return Json{{"name", engine_.scenes().activeSceneName()}, {"index", engine_.scenes().activeSceneIndex()}};
    });

    // The first key present decides the search, in the order name, path, component. No match gives
    // an empty list and not an error. "inactive" applies to the name and component searches, and
    // defaults to false.
    addCommand("find", "{name}|{path}|{component}[,inactive:true]: matching objects", [this](const Json& r) {
        Json list = Json::array();
        auto& world = engine_.world();
        if (r.contains("name")) {
            const std::string name = r["name"].get<std::string>();
            const bool inactive = r.value("inactive", false);
            world.ForEachObject([&](GameObject& o) {
                if (o.name() == name) list.push_back(DescribeObject(o));
            }, inactive);
        } else if (r.contains("path")) {
            if (GameObject* o = world.FindByPath(r["path"].get<std::string>())) list.push_back(DescribeObject(*o));
        } else if (r.contains("component")) {
            const bool inactive = r.value("inactive", false);
            // The list follows components, not objects: an object with two components returned by
            // this search is listed twice.
            for (Component* c : world.FindComponentsByTypeName(r["component"].get<std::string>(), inactive))
                list.push_back(DescribeObject(*c->gameObject()));
        } else {
            throw AutomationError("find needs \"name\", \"path\" or \"component\"");
        }
        return Json{{"objects", list}};
    });

    addCommand("children", "{object}: the direct children of an object, or the scene roots", [this](const Json& r) {
        Json list = Json::array();
        // Without an object the scene roots are listed, so a client can walk the whole tree from
        // an empty request and then descend by the ids it gets back.
        if (GameObject* o = ResolveObject(r, false)) {
            for (const auto& ch : o->children()) list.push_back(DescribeObject(*ch));
        } else {
            for (GameObject* root : engine_.world().Roots()) list.push_back(DescribeObject(*root));
        }
        return Json{{"objects", list}};
    });

    addCommand("set_active", "{object, value:bool}", [this](const Json& r) {
        GameObject* o = ResolveObject(r);
        o->SetActive(Arg(r, "value").get<bool>());
        // Reports the state in the hierarchy, not an echo of the value that was asked for.
        return Json{{"activeInHierarchy", o->activeInHierarchy()}};
    });

    addCommand("fields", "{object?, component}: every reflected field and method", [this](const Json& r) {
        Component* c = ResolveComponent(r);
        Json fields = Json::object();
        // Each getter runs for real, so one that throws fails the whole command and no partial
        // list is returned.
        for (const auto& f : c->typeInfo().fields) fields[f.name] = f.get(c);
        Json methods = Json::array();
        for (const auto& m : c->typeInfo().methods) methods.push_back({{"name", m.name}, {"args", m.argKinds}});
        return Json{{"component", c->typeName()}, {"object", c->gameObject()->path()}, {"fields", fields},
                    {"methods", methods}};
    });

    addCommand("get", "{object?, component, field}", [this](const Json& r) {
        Component* c = ResolveComponent(r);
        const std::string name = Arg(r, "field").get<std::string>();
        const FieldInfo* f = c->typeInfo().field(name);
        if (!f) throw AutomationError(c->typeName() + " has no field " + ShownText(name));
        return Json{{"value", f->get(c)}};
    });

    addCommand("set", "{object?, component, field, value}", [this](const Json& r) {
        Component* c = ResolveComponent(r);
        const std::string name = Arg(r, "field").get<std::string>();
        const FieldInfo* f = c->typeInfo().field(name);
        if (!f) throw AutomationError(c->typeName() + " has no field " + ShownText(name));
        // A field without a setter counts as read-only. The test must come before the call, since
        // calling an empty setter would fail with a message that names no field.
        if (!f->set) throw AutomationError(c->typeName() + "." + name + " is read-only");
        f->set(c, Arg(r, "value"));
        // The field is read back after the write, so the answer shows what the component now
        // holds, which need not equal what was sent.
        return Json{{"value", f->get(c)}};
    });

    addCommand("call", "{object?, component, method, args:[...]}", [this](const Json& r) {
        Component* c = ResolveComponent(r);
        const std::string name = Arg(r, "method").get<std::string>();
        const MethodInfo* m = c->typeInfo().method(name);
        if (!m) throw AutomationError(c->typeName() + " has no method " + ShownText(name));
        // "args" may be left out for a method without parameters; the method then receives an
        // empty array.
        const Json args = r.value("args", Json::array());
        return Json{{"value", m->invoke(c, args)}};
    });

    // Shared by the three commands that address one static member. The split is at the last dot,
    // so "A.B.c" means member "c" of class "A.B". It captures nothing, and each handler holds its
    // own copy, because this local is gone once addBuiltins returns.
    auto splitStatic = [](const Json& r) {
        const std::string full = Arg(r, "name").get<std::string>();
        const auto dot = full.rfind('.');
        if (dot == std::string::npos) throw AutomationError("\"name\" must be Class.member");
        const TypeInfo* cls = StaticRegistry::instance().find(full.substr(0, dot));
        if (!cls) throw AutomationError("no static state listed for " + ShownText(full.substr(0, dot)));
        return std::make_pair(cls, full.substr(dot + 1));
    };

    addCommand("static_get", "{name:\"Class.field\"}", [splitStatic](const Json& r) {
        auto [cls, member] = splitStatic(r);
        const FieldInfo* f = cls->field(member);
        if (!f) throw AutomationError(cls->name + " has no static field " + ShownText(member));
        // Static members belong to no object, so the accessors get a null instance here and in the
        // other static commands.
        return Json{{"value", f->get(nullptr)}};
    });

    addCommand("static_set", "{name:\"Class.field\", value}", [splitStatic](const Json& r) {
        auto [cls, member] = splitStatic(r);
        const FieldInfo* f = cls->field(member);
        if (!f) throw AutomationError(cls->name + " has no static field " + ShownText(member));
        if (!f->set) throw AutomationError(cls->name + "." + member + " is read-only");
        f->set(nullptr, Arg(r, "value"));
        return Json{{"value", f->get(nullptr)}};
    });

    addCommand("static_call", "{name:\"Class.method\", args:[...]}", [splitStatic](const Json& r) {
        auto [cls, member] = splitStatic(r);
        const MethodInfo* m = cls->method(member);
        if (!m) throw AutomationError(cls->name + " has no static method " + ShownText(member));
        return Json{{"value", m->invoke(nullptr, r.value("args", Json::array()))}};
    });

    addCommand("statics", "every class with listed static state", [](const Json&) {
        Json out = Json::object();
        for (const auto& cls : StaticRegistry::instance().all()) {
            Json fields = Json::object();
            for (const auto& f : cls.fields) fields[f.name] = f.get(nullptr);
            out[cls.name] = fields;
        }
        return Json{{"classes", out}};
    });

    addCommand("prefs_get", "{key}", [this](const Json& r) {
        const std::string key = Arg(r, "key").get<std::string>();
        return Json{{"key", key}, {"exists", engine_.prefs().HasKey(key)}, {"value", prefValue(engine_.prefs(), key)}};
    });

    // Without "type" the JSON form decides: 3 is stored as an int and 3.0 as a float. With
    // "type":"float" a 3 is accepted as well, but "type":"int" refuses 3.0. An unknown type name
    // matches no branch and ends in the final error.
    addCommand("prefs_set", "{key, value, type?:int|float|string}", [this](const Json& r) {
        const std::string key = Arg(r, "key").get<std::string>();
        const Json& v = Arg(r, "value");
        const std::string type = r.value("type", std::string());
        auto& prefs = engine_.prefs();
        if (type == "float" || (type.empty() && v.is_number_float())) {
            // The test is made after narrowing to float, so a number such as 1e300, finite as a
            // double, is refused.
            if (!v.is_number() || !std::isfinite(v.get<float>()))
                throw AutomationError("value must be a number that fits a float");
            prefs.SetFloat(key, v.get<float>());
        } else if (type == "int" || (type.empty() && v.is_number_integer())) {
            // Large unsigned numbers need the extra test: 18446744073709551615 read as long long
            // is -1, which would pass both signed limits.
            if (!v.is_number_integer() || v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX ||
                (v.is_number_unsigned() && v.get<unsigned long long>() > INT_MAX))
                throw AutomationError("value must be a whole number that fits 32 bits");
            prefs.SetInt(key, v.get<int>());
        } else if (type == "string" || (type.empty() && v.is_string())) {
            if (!v.is_string()) throw AutomationError("value must be a text");
            prefs.SetString(key, v.get<std::string>());
        } else {
            throw AutomationError("value must be an int, a float or a text");
        }
        // Each change is written out at once, and a failed save becomes a failed answer, so "ok"
        // means that the save succeeded.
        if (!prefs.Save()) throw AutomationError(prefs.lastError());
        return Json{{"key", key}, {"value", prefValue(prefs, key)}};
    });

    addCommand("prefs_delete", "{key}", [this](const Json& r) {
        const std::string key = Arg(r, "key").get<std::string>();
        // Must be read before the deletion, after which the key would be gone in any case.
        const bool existed = engine_.prefs().HasKey(key);
        engine_.prefs().DeleteKey(key);
        if (!engine_.prefs().Save()) throw AutomationError(engine_.prefs().lastError());
        return Json{{"key", key}, {"existed", existed}};
    });

    addCommand("prefs_dump", "every stored preference", [this](const Json&) {
        return Json{{"prefs", engine_.prefs().Dump()}};
    });

    // "next" is meant to be sent back as the following "since". A client that starts at 0 and gets
    // "next" 12 asks from 12 and does not receive the earlier lines again.
    addCommand("log", "{since:N}: log lines with their index", [](const Json& r) {
        const std::size_t since = r.value("since", 0);
        Json lines = Json::array();
        for (const auto& l : Log::since(since))
            lines.push_back({{"index", l.index}, {"level", logLevelName(l.level)}, {"text", l.text}});
        return Json{{"lines", lines}, {"next", Log::count()}};
    });

    addCommand("time", "the clock", [this](const Json&) {
        const auto& c = engine_.clock();
        return Json{{"time", c.time()},           {"deltaTime", c.deltaTime()},
                    {"unscaledDeltaTime", c.unscaledDeltaTime()},
                    {"realtime", c.realtimeSinceStartup()},
                    {"timeScale", c.timeScale()}, {"fixedDeltaTime", c.fixedDeltaTime()},
                    {"frame", c.frameCount()}};
    });

    addCommand("quit", "ends the run after this answer", [this](const Json&) {
        // Only asks the engine to quit. Control still returns through Handle, which adds "ok" to
        // the empty object, and Serve writes that answer before it looks at the quit flag.
        engine_.Quit();
        return Json::object();
    });

    // The windowed game answers this one itself; without a window there is nothing to capture.
    addCommand("screenshot", "{file}: a PNG of the next drawn frame (windowed game only)",
               [](const Json&) -> Json { throw AutomationError("no window"); });
}

}  // namespace engine
