/*
 * Keeps pending actions in a map sorted by due time and then by a running number, so the first
 * entry is the next to run and equal times keep their scheduling order.
 */
#include "sdk/mediation/due_queue.h"

#include <utility>

namespace sdk {

void DueQueue::schedule(double due, Action action) {
    entries_.emplace(Key{due, nextOrder_++}, std::move(action));
}

std::size_t DueQueue::runDue(double now) {
    const std::uint64_t scheduledBefore = nextOrder_;
    std::size_t ran = 0;
    for (;;) {
        auto it = entries_.begin();
        // Skips due entries added during this call; they stay queued for the next one.
        while (it != entries_.end() && it->first.due <= now && it->first.order >= scheduledBefore) {
            ++it;
        }
        if (it == entries_.end() || it->first.due > now) break;
        // Taken out of the map before the call, because the action may itself change the queue.
        Action action = std::move(it->second);
        entries_.erase(it);
        action();
        ++ran;
    }
    return ran;
}

void DueQueue::shift(double offset) {
    std::map<Key, Action> moved;
    for (auto& [key, action] : entries_) {
        moved.emplace(Key{key.due + offset, key.order}, std::move(action));
    }
    entries_ = std::move(moved);
}

std::optional<double> DueQueue::nextDue() const {
    if (entries_.empty()) return std::nullopt;
    return entries_.begin()->first.due;
}

}  // namespace sdk
