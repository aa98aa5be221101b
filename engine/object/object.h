#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared by every Ref to one object; cleared when the object really leaves the world.
struct LifeToken {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) {
        name_ = std::move(name);
        OnRenamed();
    }
    std::uint64_t instanceId() const { return id_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // False once destruction has been requested (the object stays usable until the frame ends).
    bool pendingDestroy() const { return pendingDestroy_; }

protected:
    void markPendingDestroy() { pendingDestroy_ = true; }
    // Lookups by name or path that cache their answers learn of it through this.
    virtual void OnRenamed() {}
    void releaseToken();

private:
    friend class World;
    std::string name_;
    std::uint64_t id_;
    std::shared_ptr<LifeToken> token_;
    bool pendingDestroy_ = false;
};

}  // namespace engine
