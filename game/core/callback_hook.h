#pragma once
// A multicast notification the ad layer raises: subscribers add and remove themselves.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <typename... Args>
class CallbackHook {
public:
    using Callback = std::function<void(Args...)>;
    using Handle = std::uint64_t;

    Handle add(Callback callback) {
        const Handle handle = nextHandle_++;
        entries_.push_back({handle, std::make_shared<Callback>(std::move(callback))});
        return handle;
    }

    bool remove(Handle handle) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->handle == handle) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    // Drops every subscriber and leaves only this one.
    Handle replaceWith(Callback callback) {
        entries_.clear();
        return add(std::move(callback));
    }

    void clear() { entries_.clear(); }
    bool hasSubscribers() const { return !entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // A subscriber may add or remove subscribers while being called; one removed on the way
    // is not called any more, one added is called from the next invoke on.
    void invoke(Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) {
            if (contains(entry.handle)) (*entry.callback)(args...);
        }
    }

private:
    struct Entry {
        Handle handle;
        std::shared_ptr<Callback> callback;
    };

    bool contains(Handle handle) const {
        for (const Entry& e : entries_)
            if (e.handle == handle) return true;
        return false;
    }

    std::vector<Entry> entries_;
    Handle nextHandle_ = 1;
};
