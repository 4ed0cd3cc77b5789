#pragma once
// A small in-place radix-2 complex FFT on interleaved (re, im) pairs with
// 1-based indexing: callers pass the address one float before their first
// real part. Forward uses e^(+2 pi i jk / n), Inverse e^(-2 pi i jk / n);
// neither scales.

#include <cstdint>
#include <memory>

class CComplexFFT {
public:
    CComplexFFT();
    virtual ~CComplexFFT();

    // n complex points, a power of two from 1 up; other sizes are refused
    // (false) and the object stays unusable.
    bool Init(long n);
    void Forward(float* data);
    void Inverse(float* data);
    void Transform(double twoPi);
    long GetSize() const { return size_; }

private:
    long size_ = 0;
    float* data_ = nullptr;
    std::unique_ptr<int32_t[]> swaps_;
};
