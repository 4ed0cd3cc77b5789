#include "platform/audiotoolbox/stream_converter.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace platform::audiotoolbox {

namespace {

// What the resampler's input function needs of one Fill call.
struct TPull {
    TInputProc proc;
    void* user;
    bool failed = false;
};

// The largest request passed on to the input procedure at once.
constexpr size_t kMaxRequest = 4096;

size_t PullInput(void* state, soxr_in_t* data, size_t requested) {
    auto& pull = *static_cast<TPull*>(state);
    TAudioBufferList list;
    uint32_t packets = static_cast<uint32_t>(std::min(requested, kMaxRequest));
    if (pull.proc(packets, list, pull.user) != 0 || (packets > 0 && !list.buffers[0].data)) {
        pull.failed = true;
        *data = nullptr;
        return 0;
    }
    static const float kNothing = 0.0f;
    *data = packets > 0 ? list.buffers[0].data : &kNothing;
    return std::min<size_t>(packets, requested);
}

}  // namespace

CStreamConverter::CStreamConverter(double fromRate, double toRate) {
    const bool usable = fromRate > 0.0 && toRate > 0.0 && std::isfinite(fromRate) && std::isfinite(toRate);
    if (!usable) return;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    soxr_error_t error = nullptr;
    soxr_t resampler = soxr_create(fromRate, toRate, 1, &error, &io, &quality, nullptr);
    if (error) {
        soxr_delete(resampler);
        return;
    }
    resampler_ = resampler;
}

CStreamConverter::~CStreamConverter() { soxr_delete(static_cast<soxr_t>(resampler_)); }

void CStreamConverter::Reset() {
    failed_ = false;
    if (resampler_) soxr_clear(static_cast<soxr_t>(resampler_));
}

long CStreamConverter::Fill(float* out, long frames, TInputProc proc, void* user) {
    if (!resampler_ || !out || frames <= 0 || !proc || failed_) return 0;
    auto* resampler = static_cast<soxr_t>(resampler_);
    TPull pull{proc, user};
    // The input function is set for every call: its state lives on this stack.
    if (soxr_set_input_fn(resampler, PullInput, &pull, kMaxRequest)) {
        failed_ = true;
        return 0;
    }
    const size_t done = soxr_output(resampler, out, static_cast<size_t>(frames));
    failed_ = pull.failed || soxr_error(resampler) != nullptr;
    return static_cast<long>(done);
}

}  // namespace platform::audiotoolbox
