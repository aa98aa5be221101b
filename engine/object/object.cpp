/*
 * Gives each object a process-wide id and a life token, through which every Ref to it learns that
 * it is gone.
 */
#include "engine/object/object.h"

#include <atomic>

namespace engine {
namespace {
std::uint64_t nextId() {
    static std::atomic<std::uint64_t> counter{1};
    return counter++;
}
}  // namespace

Object::Object() : id_(nextId()), token_(std::make_shared<LifeToken>()) { token_->object = this; }

// Only the name is copied; a shared token would tie the copy's Refs to the original's life.
Object::Object(const Object& other)
    : name_(other.name_), id_(nextId()), token_(std::make_shared<LifeToken>()) {
    token_->object = this;
}

Object::~Object() { releaseToken(); }

void Object::releaseToken() {
    if (token_) token_->object = nullptr;
}

}  // namespace engine
