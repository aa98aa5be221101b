#pragma once
// JSON-lines driver: one request object per line in, one answer object per line out.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "engine/runtime/engine_module.h"

namespace engine {

class Engine;
class GameObject;
class Component;
using Json = nlohmann::json;

// A handler throws this for a request it cannot serve; the message is sent back as the error.
struct AutomationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AutomationDriver : public EngineModule {
public:
    using Handler = std::function<Json(const Json& request)>;

    // One step may not block the driver for long; a longer run is many steps.
    static constexpr long long kStepFramesMax = 36'000;
    static constexpr double kStepSecondsMax = 600.0;
    static constexpr std::size_t kLineBytesMax = 1 << 20;

    explicit AutomationDriver(Engine& engine);
    const char* moduleName() const override { return "automation"; }

    void addCommand(const std::string& name, const std::string& help, Handler handler);
    bool hasCommand(const std::string& name) const { return commands_.count(name) > 0; }
    Json commandList() const;

    // Answers one request line; never throws.
    std::string HandleLine(const std::string& line);
    Json Handle(const Json& request);

    // Reads requests from in and answers on out until quit or end of input.
    void Serve(std::istream& in, std::ostream& out);

    // World position to screen pixels, installed by the camera service.
    std::function<std::optional<glm::vec2>(const glm::vec3&)> worldToScreen;

    // Helpers for handlers.
    GameObject* ResolveObject(const Json& request, bool required = true) const;
    Component* ResolveComponent(const Json& request) const;
    Json DescribeObject(const GameObject& o) const;
    static const Json& Arg(const Json& request, const char* name);
    // The same member with the keys of its objects in the order the request line wrote them (a
    // request handed in as Json has them sorted already).
    nlohmann::ordered_json OrderedArg(const Json& request, const char* name) const;
    static Json failure(const std::string& message);
    static std::string answerText(const Json& answer);

private:
    void addBuiltins();
    Engine& engine_;
    // The line being answered, and the request parsed from it.
    const std::string* line_ = nullptr;
    const Json* lineRequest_ = nullptr;
    std::map<std::string, std::pair<std::string, Handler>> commands_;
};

}  // namespace engine
