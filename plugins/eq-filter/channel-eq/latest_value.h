#pragma once
// Hands the newest version of a small record from the thread that changes
// parameters to the audio thread without a lock: three slots, one being
// written, one being read, and one in the middle that the two exchange
// atomically. The reader never waits and always sees a whole record; a
// record replaced before it was read is skipped. Writers are serialised
// among themselves (the editor and the host may both change parameters);
// the reader takes no lock.

#include <atomic>
#include <mutex>

template <typename T>
class TLatestValue {
public:
    explicit TLatestValue(const T& initial) {
        for (T& slot : slots_) slot = initial;
    }

    // Any thread but the reader's.
    void Publish(const T& value) {
        std::lock_guard<std::mutex> lock(writers_);
        slots_[back_] = value;
        const int previous = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel);
        back_ = previous & kIndexMask;
    }

    // The reader's thread only: true and the newest record when one arrived
    // since the last call.
    bool Take(T& out) {
        if ((middle_.load(std::memory_order_acquire) & kFresh) == 0) return false;
        const int previous = middle_.exchange(front_, std::memory_order_acq_rel);
        front_ = previous & kIndexMask;
        out = slots_[front_];
        return true;
    }

private:
    static constexpr int kFresh = 4;
    static constexpr int kIndexMask = 3;

    T slots_[3];
    std::mutex writers_;
    int back_ = 0;
    std::atomic<int> middle_{1};
    int front_ = 2;
};
