#pragma once
// Storage for records the step walks over one after another (Bullet's rigid bodies, the body
// slots). Side by side in memory those walks stay in cache; one allocation each scatters them
// among the objects and components created in between. Addresses never move.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class SlotPool {
public:
    class Release {
    public:
        Release() = default;
        explicit Release(SlotPool* pool) : pool_(pool) {}
        void operator()(T* item) const {
            if (pool_ && item) pool_->release(item);
        }

    private:
        SlotPool* pool_ = nullptr;
    };
    using Handle = std::unique_ptr<T, Release>;

    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    template <class... Args>
    Handle make(Args&&... args) {
        if (free_.empty()) grow();
        Cell* cell = free_.back();
        free_.pop_back();
        T* item = ::new (static_cast<void*>(cell->bytes)) T(std::forward<Args>(args)...);
        return Handle(item, Release(this));
    }

private:
    static constexpr std::size_t kChunkItems = 64;
    struct alignas(alignof(T) > 16 ? alignof(T) : 16) Cell {
        std::byte bytes[sizeof(T)];
    };

    void release(T* item) {
        item->~T();
        free_.push_back(reinterpret_cast<Cell*>(item));
    }

    void grow() {
        chunks_.push_back(std::make_unique<Cell[]>(kChunkItems));
        Cell* chunk = chunks_.back().get();
        free_.reserve(free_.size() + kChunkItems);
        // Handed out from the back: a fresh chunk goes out in address order.
        for (std::size_t i = kChunkItems; i-- > 0;) free_.push_back(chunk + i);
    }

    std::vector<std::unique_ptr<Cell[]>> chunks_;
    std::vector<Cell*> free_;
};

}  // namespace engine
