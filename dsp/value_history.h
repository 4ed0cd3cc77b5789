#pragma once
// A small ring of values with running statistics; the pitch tracker keeps
// two of them to judge how steady a detected pitch is.

#include <cstdint>
#include <memory>

class CValueHistory {
public:
    explicit CValueHistory(long capacity);
    virtual ~CValueHistory() = default;

    void Clear();
    // Stores the value and returns how full the ring has been since the
    // last clear (0 for the first value, 1 once it has wrapped).
    float Push(float value);
    float Mean() const;
    float StdDev() const;
    float Median();
    float Range() const;
    float LastDifference() const;
    long GetLength() const { return length_; }
    long GetCapacity() const { return capacity_; }
    // Limited to the capacity; slots added to a used history take its mean.
    void Resize(long length);

private:
    long Active() const { return count_ < length_ ? count_ : length_; }

    std::unique_ptr<float[]> values_;
    std::unique_ptr<float[]> sorted_;
    float fill_ = 0.0f;
    int32_t capacity_;
    int32_t length_;
    int32_t position_ = 0;
    int32_t count_ = 0;
};
