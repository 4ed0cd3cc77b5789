#pragma once
// Hands a value that one thread builds (a gain table, a curve) to another
// thread that reads it, without locks and without either side waiting:
// the writer fills its back slot and publishes it; the reader picks up the
// newest published slot when it asks for its front. Three slots make sure
// the writer never writes into the slot the reader is reading.

#include <array>
#include <atomic>

template <typename T>
class CTripleBuffer {
public:
    CTripleBuffer() = default;
    explicit CTripleBuffer(const T& initial) { slots_.fill(initial); }

    // Sets every slot; only before the reader starts.
    void Fill(const T& value) { slots_.fill(value); }

    // Writer side.
    T& Back() { return slots_[back_]; }
    void Publish() { back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndex; }

    // Reader side: the newest published value, or the one read before.
    const T& Front() {
        if (middle_.load(std::memory_order_acquire) & kFresh)
            front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
        return slots_[front_];
    }

private:
    static constexpr int kIndex = 3;
    static constexpr int kFresh = 4;
    std::array<T, 3> slots_{};
    int back_ = 0;
    std::atomic<int> middle_{1};
    int front_ = 2;
};
