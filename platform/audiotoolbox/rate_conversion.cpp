#include "platform/audiotoolbox/rate_conversion.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace platform::audiotoolbox {

namespace {

bool Fail(std::vector<float>& out, std::string* error, const char* why) {
    out.clear();
    if (error) *error = why;
    return false;
}

}  // namespace

bool ConvertSampleRate(const float* in, long frames, int channels, double fromRate, double toRate,
                       std::vector<float>& out, std::string* error) {
    if (!(fromRate > 0.0) || !(toRate > 0.0) || !std::isfinite(fromRate) || !std::isfinite(toRate))
        return Fail(out, error, "sample rates must be finite and positive");
    if (channels < 1 || frames < 0 || (frames > 0 && !in)) return Fail(out, error, "no signal to convert");
    if (fromRate == toRate) {
        out.assign(in, in + static_cast<size_t>(frames) * channels);
        return true;
    }
    const double wanted = std::round(static_cast<double>(frames) * toRate / fromRate);
    if (wanted > 1.0e9) return Fail(out, error, "the converted signal would be too long");
    const size_t outFrames = static_cast<size_t>(wanted);
    out.assign(outFrames * channels, 0.0f);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    size_t done = 0;
    const soxr_error_t failed = soxr_oneshot(fromRate, toRate, static_cast<unsigned>(channels), in,
                                             static_cast<size_t>(frames), nullptr, out.data(), outFrames, &done, &io,
                                             &quality, nullptr);
    if (failed) return Fail(out, error, failed);
    // The one-shot converter flushes its filter, so it fills the length asked
    // for; anything it left is the silence of the tail.
    return true;
}

}  // namespace platform::audiotoolbox
