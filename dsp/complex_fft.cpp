#include "dsp/complex_fft.h"

#include <cmath>
#include <new>
#include <utility>

#include "toolkit/foundation/exceptions.h"

CComplexFFT::CComplexFFT() = default;
CComplexFFT::~CComplexFFT() = default;

bool CComplexFFT::Init(long n) {
    if (n < 1 || n > (1L << 24) || (n & (n - 1)) != 0) return false;
    const long n2 = 2 * n;
    swaps_.reset(GCheckAlloc(new (std::nothrow) int32_t[n2 + 1]()));
    size_ = n;
    long j = 1;
    for (long i = 1; i < n2; i += 2) {
        if (i < j) swaps_[i] = int32_t(j);
        long m = n2 / 2;
        while (m >= 2 && j > m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
    return true;
}

void CComplexFFT::Forward(float* data) {
    data_ = data;
    Transform(6.2831854820251465);
}

void CComplexFFT::Inverse(float* data) {
    data_ = data;
    Transform(-6.2831854820251465);
}

void CComplexFFT::Transform(double twoPi) {
    if (!swaps_ || !data_) return;
    float* d = data_;
    const long n2 = 2 * size_;
    for (long i = 1; i < n2; i += 2) {
        const long j = swaps_[i];
        if (i < j) {
            std::swap(d[j], d[i]);
            std::swap(d[j + 1], d[i + 1]);
        }
    }
    for (long mmax = 2; mmax < n2;) {
        const long istep = 2 * mmax;
        const float theta = float(twoPi / double(mmax));
        const float h = std::sin(0.5f * theta);
        const float alpha = -2.0f * h * h;
        const float beta = std::sin(theta);
        float c = 1.0f, s = 0.0f;
        for (long m = 1; m < mmax; m += 2) {
            for (long i = m; i <= n2; i += istep) {
                const long j = i + mmax;
                const float tr = c * d[j] - s * d[j + 1];
                const float ti = c * d[j + 1] + s * d[j];
                d[j] = d[i] - tr;
                d[j + 1] = d[i + 1] - ti;
                d[i] = d[i] + tr;
                d[i + 1] = d[i + 1] + ti;
            }
            const float t = c;
            c = c * alpha - s * beta + c;
            s = s * alpha + t * beta + s;
        }
        mmax = istep;
    }
}
