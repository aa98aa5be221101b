#pragma once
// A list of callbacks for one event: add returns an id to remove it by.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"

namespace sdk {

using ListenerId = std::uint64_t;

template <typename... Args>
class Listeners {
public:
    using Callback = std::function<void(const Args&...)>;

    ListenerId add(Callback callback) {
        const ListenerId id = nextId_++;
        entries_.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return id;
    }

    bool remove(ListenerId id) {
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }

    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

    // Listeners may add or remove listeners while being told: one added now hears the next
    // event, one removed now hears nothing more. A listener that throws is logged and the
    // others are still told.
    void notify(const Args&... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) {
            if (!contains(entry.id)) continue;
            try {
                (*entry.callback)(args...);
            } catch (const std::exception& e) {
                engine::Log::error(std::string("mediation: an ad event listener failed: ") + e.what());
            } catch (...) {
                engine::Log::error("mediation: an ad event listener failed");
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Callback> callback;
    };

    bool contains(ListenerId id) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace sdk
