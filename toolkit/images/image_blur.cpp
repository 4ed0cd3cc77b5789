// The separable blur: a kernel of bytes that falls to about 1 at the
// radius, run along every column and then every row of each chosen channel.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "toolkit/images/image.h"

namespace {

struct BlurKernel {
    int half = 0;
    std::vector<int32_t> taps;  // K[-half .. half] at taps[t + half]
    int32_t divisor = 1;        // K[-half] + ... + K[half - 1]
};

// In single precision, as the levels of every picture were tuned with it.
BlurKernel MakeKernel(float radius) {
    const float q = logf(0.003921569f);
    const float s = sqrtf(radius * radius / (-2 * q));
    const float f = s * (s + s);
    int n = static_cast<int>(std::floor(2 * ceilf(sqrtf(-f * q)) + 0.5f));
    if (n % 2 == 0) ++n;
    BlurKernel kernel;
    kernel.half = n / 2;
    kernel.taps.resize(static_cast<size_t>(2 * kernel.half + 1));
    for (int t = -kernel.half; t <= kernel.half; ++t)
        kernel.taps[static_cast<size_t>(t + kernel.half)] =
            t == 0 ? 255 : static_cast<int32_t>(255 * expf(-static_cast<float>(t * t) / f));
    int32_t sum = 0;
    for (int t = -kernel.half; t < kernel.half; ++t) sum += kernel.taps[static_cast<size_t>(t + kernel.half)];
    kernel.divisor = sum > 0 ? sum : 1;
    return kernel;
}

// One line: values outside repeat the first or last. The last tap takes no part.
void BlurLine(const BlurKernel& kernel, const uint8_t* in, uint8_t* out, long n) {
    for (long l = 0; l < n; ++l) {
        int64_t sum = 0;
        for (int t = -kernel.half; t < kernel.half; ++t)
            sum += int64_t{kernel.taps[static_cast<size_t>(t + kernel.half)]} * in[std::clamp<long>(l + t, 0, n - 1)];
        out[l] = static_cast<uint8_t>(sum / kernel.divisor);
    }
}

}  // namespace

void GImage::GaussianBlur(float radius, uint8_t channels) {
    if (radius == 0 || !std::isfinite(radius) || data_ == nullptr) return;
    std::vector<uint8_t> masks;
    if (format_ == kPixelFormatARGB) {
        if (channels == 7) masks = {1, 2, 4};
        else if (channels == 15) masks = {1, 2, 4, 8};
        else if (channels == 1 || channels == 2 || channels == 4 || channels == 8) masks = {channels};
    } else if (format_ == kPixelFormatGray && (channels == 16 || channels == 15)) {
        masks = {16};
    }
    const long longer = std::max(width_, height_);
    // Wider kernels than the image are outside what the blur serves.
    if (masks.empty() || std::fabs(radius) > static_cast<float>(longer)) return;

    const BlurKernel kernel = MakeKernel(radius);
    std::vector<uint8_t> line(static_cast<size_t>(longer)), blurred(static_cast<size_t>(longer));
    for (uint8_t mask : masks) {
        for (long x = 0; x < width_; ++x) {
            GetChannelColumn(x, 0, line.data(), height_, mask);
            BlurLine(kernel, line.data(), blurred.data(), height_);
            SetChannelColumn(x, 0, blurred.data(), height_, mask);
        }
        for (long y = 0; y < height_; ++y) {
            GetChannelRow(0, y, line.data(), width_, mask);
            BlurLine(kernel, line.data(), blurred.data(), width_);
            SetChannelRow(0, y, blurred.data(), width_, mask);
        }
    }
}
