#include "dsp/rate_converters.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

CIntegerRateConverter::CIntegerRateConverter(CProcData* fast, CProcData* slow, float* external, long sizeExponent,
                                             long /*mode*/)
    : CDSPModule(fast),
      fast_(fast),
      slow_(slow),
      factor_(std::max(1L, std::lround(fast->GetSampleRate() / slow->GetSampleRate()))),
      taps_(1L << std::clamp(sizeExponent, 2L, 10L)),
      input_(ZeroBuffer()),
      output_(external ? external : ScratchBuffer()) {}

float* CIntegerRateConverter::SetInput(long index, float* buffer) {
    if (index != 0) return buffer;
    return input_ = buffer ? buffer : ZeroBuffer();
}

float* CIntegerRateConverter::SetOutput(long index, float* buffer) {
    if (index != 0) return buffer;
    return output_ = buffer ? buffer : ScratchBuffer();
}

void CIntegerRateConverter::Update() {
    coefficients_.reset(GCheckAlloc(new (std::nothrow) float[taps_]()));
    history_.reset(GCheckAlloc(new (std::nothrow) float[2 * taps_]()));
    // Blackman-windowed sinc with its cut-off just below the reduced Nyquist.
    const double cutoff = 0.45 / static_cast<double>(factor_);
    const double centre = 0.5 * static_cast<double>(taps_ - 1);
    double sum = 0.0;
    for (long k = 0; k < taps_; ++k) {
        const double x = static_cast<double>(k) - centre;
        const double sinc = x == 0.0 ? 2.0 * cutoff : std::sin(2.0 * M_PI * cutoff * x) / (M_PI * x);
        const double phase = 2.0 * M_PI * static_cast<double>(k) / static_cast<double>(taps_ - 1);
        const double window = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
        coefficients_[k] = static_cast<float>(sinc * window);
        sum += sinc * window;
    }
    for (long k = 0; k < taps_; ++k) coefficients_[k] = static_cast<float>(coefficients_[k] / sum);
}

void CIntegerRateConverter::Reset() {
    if (history_) std::fill_n(history_.get(), 2 * taps_, 0.0f);
    write_ = 0;
    frame_ = 0;
}

float CIntegerRateConverter::Filter() const {
    // history_[write_ .. write_ + taps) holds the newest sample first.
    const float* x = history_.get() + write_;
    float sum = 0.0f;
    for (long k = 0; k < taps_; ++k) sum += coefficients_[k] * x[k];
    return sum;
}

namespace {
void Push(float* history, long taps, long& write, float value) {
    write = write == 0 ? taps - 1 : write - 1;
    history[write] = value;
    history[write + taps] = value;
}
}  // namespace

long CResampler::ProcessBlock() {
    if (!IsEnabled() || !history_) return 0;
    const long frames = fast_->GetBlockLength();
    long written = 0;
    for (long t = 0; t < frames; ++t, ++frame_) {
        Push(history_.get(), taps_, write_, input_[t]);
        if (frame_ % factor_ == factor_ - 1) output_[written++] = Filter();
    }
    return written;
}

long CUpSampler::ProcessBlock() {
    if (!IsEnabled() || !history_) return 0;
    const long frames = fast_->GetBlockLength();
    long read = 0;
    for (long t = 0; t < frames; ++t, ++frame_) {
        const bool take = frame_ % factor_ == factor_ - 1;
        Push(history_.get(), taps_, write_, take ? static_cast<float>(factor_) * input_[read++] : 0.0f);
        output_[t] = Filter();
    }
    return frames;
}
