#pragma once
// Actions waiting for a moment on the caller's clock, run in time order.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace sdk {

class DueQueue {
public:
    using Action = std::function<void()>;

    void schedule(double due, Action action);

    // Runs the actions whose time has come, earliest first and, at the same time, in the
    // order they were scheduled. Actions scheduled while this runs wait for the next call,
    // so a chain of zero-delay reactions cannot spin inside one frame.
    std::size_t runDue(double now);

    // Moves every pending action later by offset (used once the caller's clock is known).
    void shift(double offset);

    std::size_t size() const { return entries_.size(); }
    std::optional<double> nextDue() const;

private:
    struct Key {
        double due;
        std::uint64_t order;
        bool operator<(const Key& other) const {
            return due != other.due ? due < other.due : order < other.order;
        }
    };

    std::map<Key, Action> entries_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace sdk
