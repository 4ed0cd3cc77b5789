#include "dsp/ir_convolver.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/fast_log.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

using platform::quarrix::CDotAPI;

namespace {
std::unique_ptr<float[]> Floats(long count) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[count]()));
}

// Sum of h[i] x ring[(w + i) & mask] over `taps` taps, with the ring read
// in at most two contiguous pieces.
float PlainDot(const float* h, const float* ring, long w, long mask, long taps) {
    float sum = 0.0f;
    for (long i = 0; i < taps; ++i) sum += h[i] * ring[(w + i) & mask];
    return sum;
}

float VectorPiece(const float* h, const float* x, long count) {
    __m128 acc = _mm_setzero_ps();
    long i = 0;
    for (; i + 4 <= count; i += 4) acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(h + i), _mm_loadu_ps(x + i)));
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, acc);
    float sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    for (; i < count; ++i) sum += h[i] * x[i];
    return sum;
}

float VectorDot(const float* h, const float* ring, long w, long mask, long taps) {
    const long first = std::min(taps, mask + 1 - w);
    return VectorPiece(h, ring + w, first) + VectorPiece(h + first, ring, taps - first);
}
}  // namespace

CIRConvolver::CIRConvolver(CProcData* procData, long layout, long inputs, long outputs, long maxLength)
    : CDSPModule(procData),
      layout_(static_cast<int32_t>(layout)),
      outputCount_(static_cast<int32_t>(outputs)),
      inputCount_(static_cast<int32_t>(inputs)) {
    if (inputs > kMaxChannels || outputs > kMaxChannels || inputs < 0 || outputs < 0) throw GSysMemoryException();
    switch (layout) {
        case 0: pathCount_ = 1; break;
        case 1: pathCount_ = inputCount_; break;
        case 2: pathCount_ = inputCount_ * outputCount_; break;
        default: pathCount_ = 0; break;
    }
    ringOrder_ = 0;
    ringLength_ = 1;
    while (ringLength_ <= maxLength + procData->GetMaxBlock() - 1) {
        ringLength_ <<= 1;
        ++ringOrder_;
    }
    ringMask_ = ringLength_ - 1;
    capacity_ = ringLength_;
    allocLength_ = capacity_ + 4;
    const float rate = procData->GetSampleRate();
    updateInterval_ = static_cast<int32_t>(0.05f * rate);
    crossfadeLength_ = static_cast<int32_t>(0.005f * rate);
    for (int c = 0; c < kMaxChannels; ++c) {
        inputs_[c] = ZeroBuffer();
        outputs_[c] = ScratchBuffer();
    }
    paths_.reset(GCheckAlloc(new (std::nothrow) TPath[pathCount_ > 0 ? pathCount_ : 1]()));
}

CIRConvolver::~CIRConvolver() = default;

float* CIRConvolver::SetInput(long index, float* buffer) {
    if (index < 0 || index >= kMaxChannels) return buffer;
    inputs_[index] = buffer ? buffer : ZeroBuffer();
    return inputs_[index];
}

float* CIRConvolver::SetOutput(long index, float* buffer) {
    if (index < 0 || index >= kMaxChannels) return buffer;
    outputs_[index] = buffer ? buffer : ScratchBuffer();
    return outputs_[index];
}

void CIRConvolver::Update() {
    for (int c = 0; c < inputCount_; ++c) rings_[c] = Floats(ringLength_);
    storage_.reset(GCheckAlloc(new (std::nothrow) std::unique_ptr<float[]>[4 * (pathCount_ > 0 ? pathCount_ : 1)]));
    for (int p = 0; p < pathCount_; ++p) {
        TResponse* roles[4] = {&paths_[p].source, &paths_[p].pending, &paths_[p].active, &paths_[p].display};
        for (int r = 0; r < 4; ++r) {
            storage_[4 * p + r] = Floats(r == 0 ? capacity_ : allocLength_);
            roles[r]->data = storage_[4 * p + r].get();
        }
    }
    prepFft_.reset(GCheckAlloc(new (std::nothrow) CFFTSetup));
    displayFft_.reset(GCheckAlloc(new (std::nothrow) CFFTSetup));
    if (!prepFft_->Create(ringOrder_, false) || !displayFft_->Create(ringOrder_, false)) throw GSysMemoryException();
    prepSplitMemory_ = Floats(ringLength_);
    prepSplit_ = {prepSplitMemory_.get(), prepSplitMemory_.get() + ringLength_ / 2};
    prepWork_ = Floats(ringLength_);
    displaySplitMemory_ = Floats(ringLength_);
    displaySplit_ = {displaySplitMemory_.get(), displaySplitMemory_.get() + ringLength_ / 2};
    displayWork_ = Floats(ringLength_);
    cache_ = Floats(kCacheSize);
}

void CIRConvolver::Reset() {
    for (int c = 0; c < inputCount_; ++c)
        if (rings_[c]) std::fill_n(rings_[c].get(), ringLength_, 0.0f);
    ramp_.Jump(ramp_.target);
    crossfadeRemaining_ = 0;
    holdOff_ = 0;
    takeAtOnce_ = true;
}

void CIRConvolver::SetNormalizationBand(float lowHz, float highHz) {
    const float nyquist = 0.5f * context_->GetSampleRate();
    bandLow_ = lowHz < 0.0f ? 0.0f : lowHz;
    bandHigh_ = highHz > nyquist ? nyquist : highHz;
}

void CIRConvolver::SetResponse(long input, long output, long count, long offset, const float* data, float gain) {
    long path;
    switch (layout_) {
        case 0: path = 0; break;
        case 1: path = input; break;
        case 2: path = input * outputCount_ + output; break;
        default: return;
    }
    if (input < 0 || input >= inputCount_ || output < 0 || output >= outputCount_ || !storage_) return;
    TResponse& source = paths_[path].source;
    std::fill_n(source.data, capacity_, 0.0f);
    if (data) {
        count = std::clamp(count, 1L, static_cast<long>(capacity_));
        std::copy_n(data, count, source.data);
        source.length = static_cast<int32_t>(count);
        source.offset = static_cast<int32_t>(std::clamp(offset, 0L, count - 1));
    } else {
        source.data[0] = 1.0f;
        source.length = 1;
        source.offset = 0;
    }
    if (gain != 1.0f)
        for (long i = 0; i < source.length; ++i) source.data[i] *= gain;
    paths_[path].pending.flag = true;
    paths_[path].display.flag = true;
}

void CIRConvolver::SetLength(float fraction) {
    lengthFraction_ = std::clamp(fraction, 0.0f, 1.0f);
    reprepareAll_ = displayStale_ = true;
}

void CIRConvolver::SetFade(float fraction) {
    fadeFraction_ = std::clamp(fraction, 0.0f, 1.0f);
    reprepareAll_ = displayStale_ = true;
}

void CIRConvolver::SetMix(float wet) {
    mix_ = std::clamp(wet, 0.0f, 1.0f);
    reprepareAll_ = displayStale_ = true;
}

float CIRConvolver::NormalisationGain(const TResponse& t, long order, CFFTSetup* fft, DSPSplitComplex* split,
                                      float* work) const {
    const long n = 1L << order;
    const long half = n / 2;
    for (long i = 0; i < n; ++i) work[i] = 0.5f * t.data[i];
    InterleavedToSplit(work, split, n);
    fft->Forward(split, static_cast<unsigned long>(order));
    PowerSpectrum(split, split, half);
    const float* power = split->realp;
    const float lo = std::exp2(-smoothingWidth_ / 24.0f), hi = std::exp2(smoothingWidth_ / 24.0f);
    auto smoothed = [&](long i) {
        const long from = std::max(0L, static_cast<long>(lo * i));
        const long to = std::min(half, static_cast<long>(hi * i) + 1);
        float sum = 0.0f;
        for (long k = from; k < to; ++k) sum += power[k];
        return to > from ? sum / static_cast<float>(to - from) : 0.0f;
    };
    if (normalisation_ == 1) {
        float largest = power[0];
        for (long i = 1; i < half; ++i) largest = std::max(largest, smoothed(i));
        return largest > 0.0f ? 1.0f / std::sqrt(largest) : 1.0f;
    }
    // Band average of the smoothed level, weighted by 1 / frequency.
    for (long i = 0; i < half; ++i) work[i] = FastPowerDb(power[i]);
    const float rate = context_->GetSampleRate();
    double sum = 0.0, weight = 0.0;
    for (long i = 1; i < half; ++i) {
        const double hz = static_cast<double>(i) * rate / n;
        if (!(hz > bandLow_ && hz < bandHigh_)) continue;
        const long from = std::max(0L, static_cast<long>(lo * i));
        const long to = std::min(half, static_cast<long>(hi * i) + 1);
        double level = 0.0;
        for (long k = from; k < to; ++k) level += work[k];
        level /= static_cast<double>(to - from);
        sum += level / hz;
        weight += 1.0 / hz;
    }
    const double level = weight > 0.0 ? sum / weight : sum;
    return static_cast<float>(std::pow(10.0, -level / 20.0));
}

void CIRConvolver::PrepareResponse(const TResponse* s, TResponse* t, CFFTSetup* fft, DSPSplitComplex* split,
                                   float* work) {
    const float m = lengthFraction_, f = fadeFraction_, g = mix_;
    t->offset = static_cast<int32_t>(static_cast<float>(s->offset) * m);
    std::fill_n(t->data, allocLength_, 0.0f);
    if (g != 0.0f) {
        t->length = static_cast<int32_t>(static_cast<float>(s->length - 1) * m) + 1;
        const long from = s->offset - t->offset;
        const long a = static_cast<long>(static_cast<float>(s->offset) * m * f);
        const long e = t->length - static_cast<long>(f * m * static_cast<float>(s->length - s->offset));
        for (long n = 0; n < t->length; ++n) {
            const long src = from + n;
            const float x = src >= 0 && src < capacity_ ? s->data[src] : 0.0f;
            float w = 1.0f;
            if (n < a) {
                w = static_cast<float>(n + 1) / static_cast<float>(a);
            } else if (n >= e) {
                // Down to 0 at the last sample over the fade-out's span.
                w = static_cast<float>(t->length - 1 - n) / static_cast<float>(t->length - e);
            }
            t->data[n] = x * w * g;
        }
        t->data[t->offset] += 1.0f - g;
    } else {
        t->length = t->offset + 1;
        t->data[t->offset] = 1.0f;
    }
    if (normalisation_ == 1 || normalisation_ == 2) {
        long order = 8;
        while ((1L << order) < t->length && order < ringOrder_) ++order;
        order = std::min<long>(order, ringOrder_);
        const float gain = NormalisationGain(*t, order, fft, split, work);
        for (long i = 0; i < t->length; ++i) t->data[i] *= gain;
    }
    t->flag = false;
}

void CIRConvolver::SwapMarkedPaths() {
    for (int p = 0; p < pathCount_; ++p) {
        TPath& path = paths_[p];
        if (!path.active.flag) continue;
        std::swap(path.active.data, path.pending.data);
        path.active.length = path.pending.length;
        path.active.offset = path.pending.offset;
        path.active.flag = false;
    }
}

void CIRConvolver::TakeNewResponses(long frames) {
    const bool atOnce = takeAtOnce_;
    takeAtOnce_ = false;
    if (crossfadeRemaining_ < 1 && holdOff_ < 1) {
        if (reprepareAll_) {
            for (int p = 0; p < pathCount_; ++p) {
                PrepareResponse(&paths_[p].source, &paths_[p].pending, prepFft_.get(), &prepSplit_, prepWork_.get());
                paths_[p].active.flag = true;
            }
            reprepareAll_ = false;
            holdOff_ = updateInterval_;
            crossfadeRemaining_ = crossfadeLength_;
        } else {
            bool any = false;
            for (int p = 0; p < pathCount_; ++p) {
                if (!paths_[p].pending.flag) continue;
                PrepareResponse(&paths_[p].source, &paths_[p].pending, prepFft_.get(), &prepSplit_, prepWork_.get());
                paths_[p].active.flag = true;
                any = true;
            }
            if (any) {
                if (atOnce) {
                    SwapMarkedPaths();
                    holdOff_ = crossfadeRemaining_ = 0;
                } else {
                    holdOff_ = updateInterval_;
                    crossfadeRemaining_ = crossfadeLength_;
                }
            }
        }
    }
    if (holdOff_ > 0) holdOff_ -= static_cast<int32_t>(frames);
    if (crossfadeRemaining_ > 0 && crossfadeRemaining_ == crossfadeLength_) {
        ramp_.Jump(0.0f);
        ramp_.SetValue(1.0f, crossfadeRemaining_);
    }
    if (crossfadeRemaining_ > 0 && frames > crossfadeRemaining_) {
        ramp_.SetValue(1.0f, frames);
    }
}

long CIRConvolver::BuildRoutes(Route* routes) const {
    long count = 0;
    const int32_t in = inputCount_, out = outputCount_;
    if (in == 1 && out == 1) {
        routes[count++] = {0, 0, 0};
    } else if (in == 1 && out == 2) {
        if (layout_ == 2) {
            routes[count++] = {0, 0, 0};
            routes[count++] = {1, 0, 1};
        }
    } else if (layout_ == 0) {
        for (int32_t c = 0; c < in && c < out; ++c) routes[count++] = {c, c, 0};
    } else if (layout_ == 1) {
        for (int32_t c = 0; c < in && c < out; ++c) routes[count++] = {c, c, c};
    } else if (layout_ == 2) {
        for (int32_t o = 0; o < out; ++o)
            for (int32_t c = 0; c < in; ++c) routes[count++] = {o, c, c * out + o};
    }
    return count;
}

float CIRConvolver::Filter(const float* ring, const TPath& path, bool blend, float x, bool vector) const {
    const long w = writePosition_;
    if (!blend) {
        return vector ? VectorDot(path.active.data, ring, w, ringMask_, path.active.length)
                      : PlainDot(path.active.data, ring, w, ringMask_, path.active.length);
    }
    const long taps = std::max(path.active.length, path.pending.length);
    if (vector) {
        // The blend is linear: mix the two sums instead of the taps.
        return (1.0f - x) * VectorDot(path.active.data, ring, w, ringMask_, taps) +
               x * VectorDot(path.pending.data, ring, w, ringMask_, taps);
    }
    float sum = 0.0f;
    for (long i = 0; i < taps; ++i)
        sum += ((1.0f - x) * path.active.data[i] + x * path.pending.data[i]) * ring[(w + i) & ringMask_];
    return sum;
}

void CIRConvolver::Process() { ProcessGroup(1, 0, nullptr); }

void CIRConvolver::ProcessGroup(long channels, long index, CDSPModule** group) {
    if (group)
        for (long k = 1; k < index; ++k) group[k]->ProcessGroup(channels, k, nullptr);
    if (group) index = 0;
    if (!IsEnabled() || inputCount_ < 1 || outputCount_ < 1 || !storage_) return;
    const long frames = context_->GetBlockLength();
    TakeNewResponses(frames);

    Route routes[kMaxChannels * kMaxChannels];
    const long routeCount = BuildRoutes(routes);
    const bool vector = !plainOnly_ && CDotAPI::ID() != CDotAPI::kNoVectorUnit;
    const bool crossfading = crossfadeRemaining_ > 0;
    for (long t = 0; t < frames; ++t) {
        const long at = index + t * channels;
        for (int32_t c = 0; c < inputCount_; ++c) rings_[c][writePosition_] = inputs_[c][at];
        float x = 0.0f;
        if (crossfading) {
            ramp_.Advance();
            x = ramp_.current;
        }
        bool written[kMaxChannels] = {};
        for (long r = 0; r < routeCount; ++r) {
            const Route& route = routes[r];
            const TPath& path = paths_[route.path];
            const float y = Filter(rings_[route.input].get(), path, crossfading && path.active.flag, x, vector);
            float& out = outputs_[route.output][at];
            out = written[route.output] ? out + y : y;
            written[route.output] = true;
        }
        writePosition_ = (writePosition_ - 1) & ringMask_;
    }
    if (crossfading) {
        crossfadeRemaining_ -= static_cast<int32_t>(frames);
        if (crossfadeRemaining_ < 1) {
            crossfadeRemaining_ = 0;
            SwapMarkedPaths();
        }
    }
}

void CIRConvolver::ApplyResponse(const float* in, float* out, const float* frequencies, long count) {
    if (layout_ != 0 || !IsEnabled() || !storage_ || pathCount_ < 1) {
        if (in != out) std::copy_n(in, count, out);
        return;
    }
    TPath& path = paths_[0];
    if (displayStale_ || path.display.flag) {
        PrepareResponse(&path.source, &path.display, displayFft_.get(), &displaySplit_, displayWork_.get());
        cachedCount_ = -1;
        displayStale_ = false;
    }
    if (count == cachedCount_ && count <= kCacheSize) {
        for (long i = 0; i < count; ++i) out[i] = in[i] * cache_[i];
        return;
    }
    const long half = capacity_ / 2;
    for (long i = 0; i < capacity_; ++i) displayWork_[i] = 0.5f * path.display.data[i];
    InterleavedToSplit(displayWork_.get(), &displaySplit_, capacity_);
    displayFft_->Forward(&displaySplit_, static_cast<unsigned long>(ringOrder_));
    PowerSpectrum(&displaySplit_, &displaySplit_, half);
    // Bins 0 .. half - 1 in the real half, Nyquist just after them.
    const float* power = displaySplit_.realp;
    const float binsPerHz = static_cast<float>(capacity_) / context_->GetSampleRate();
    auto position = [&](long i) {
        return i + 1 == count ? static_cast<float>(half) : binsPerHz * frequencies[i];
    };
    auto bin = [&](long i) { return i < 0 ? 0L : std::clamp(static_cast<long>(position(i)), 0L, half); };
    for (long i = 0; i < count; ++i) {
        const long k = bin(i), before = bin(i - 1), after = i + 1 < count ? bin(i + 1) : k;
        float magnitude;
        if (k - before > 1 || after - k > 1) {
            const long from = (before + k) / 2;
            const long to = std::max(from + 1, (k + after) / 2);
            float largest = 0.0f;
            for (long b = from; b < to && b <= half; ++b) largest = std::max(largest, power[b]);
            magnitude = std::sqrt(largest);
        } else {
            const float frac = position(i) - static_cast<float>(k);
            const long next = std::min(k + 1, half);
            magnitude = (1.0f - frac) * std::sqrt(power[k]) + frac * std::sqrt(power[next]);
        }
        out[i] = magnitude * in[i];
        if (count <= kCacheSize) cache_[i] = magnitude;
    }
    if (count <= kCacheSize) cachedCount_ = count;
}
