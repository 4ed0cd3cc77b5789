#include "dsp/gonio_meter_dsp.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <thread>

#include "toolkit/foundation/exceptions.h"

namespace {
constexpr double kDegrees = 0.017453292519944444;
constexpr long kMask = CGonioMeterDSP::kRing - 1;

float* NewFloats(long count) { return GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(count)]()); }
}  // namespace

CGonioMeterDSP::CGonioMeterDSP(float sampleRate, long channels, long maxBlock, long capacity)
    : CDSPObject(CDSPObject::RateWord(sampleRate), channels, channels, nullptr, maxBlock),
      channels_(channels),
      capacity_(capacity),
      maxBlock_(maxBlock) {
    if (channels < 2 || channels > kMaxChannels || maxBlock < 1 || capacity < 1 || !(sampleRate > 0.0f))
        throw GSysMemoryException();
    for (auto& on : active_) on.store(false);
    SetChannelAngle(0, -45.0f);
    SetChannelAngle(1, 45.0f);
    SetChannelActive(0, true);
    SetChannelActive(1, true);
    ringX_.reset(NewFloats(kRing));
    ringY_.reset(NewFloats(kRing));
    exchange_.reset(NewFloats(2 * capacity));
    clean_.reset(NewFloats(channels * maxBlock));

    context_ = std::make_unique<CProcData>(maxBlock);
    context_->SetSampleRate(sampleRate);
    context_->SetControlInterval(0.0004f);
    envelopeValues_.reset(NewFloats(context_->GetControlSteps(maxBlock) + 1));
    envelope_ = std::make_unique<CEnvelopeFollower>(context_.get());
    envelope_->SetAttack(1.0f);
    envelope_->SetRelease(500.0f);
    envelope_->SetOutput(0, envelopeValues_.get());
    envelope_->Update();
    envelope_->Reset();
}

CGonioMeterDSP::~CGonioMeterDSP() = default;

void CGonioMeterDSP::SetChannelAngle(long channel, float degrees) {
    if (channel < 0 || channel >= channels_) return;
    sin_[channel] = static_cast<float>(std::sin(degrees * kDegrees));
    cos_[channel] = static_cast<float>(std::cos(degrees * kDegrees));
}

void CGonioMeterDSP::SetChannelActive(long channel, bool on) {
    if (channel >= 0 && channel < channels_) {
        active_[channel].store(on, std::memory_order_relaxed);
        return;
    }
    for (long c = 0; c < channels_; ++c) active_[c].store(on, std::memory_order_relaxed);
}

void CGonioMeterDSP::Reset() {
    while (ringTaken_.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    envelope_->Reset();
    framesCounted_.store(0);
    pointsStored_.store(0);
    write_ = read_ = 0;
    ringTaken_.store(false, std::memory_order_release);
}

long CGonioMeterDSP::ProcessList(TBufferList& list) {
    const long frames = std::min<long>(list.frameCount, maxBlock_);
    if (frames > 0 && list.inputs && !ringTaken_.exchange(true, std::memory_order_acquire)) {
        Analyse(list, frames);
        ringTaken_.store(false, std::memory_order_release);
    }
    BypassCopy(list, -1);
    return list.frameCount;
}

void CGonioMeterDSP::Analyse(const TBufferList& list, long frames) {
    context_->BeginBlock(frames, GetBlockPosition());
    bool on[kMaxChannels];
    for (long c = 0; c < channels_; ++c) {
        float* copy = clean_.get() + c * maxBlock_;
        on[c] = active_[c].load(std::memory_order_relaxed) && list.inputs[c];
        if (on[c])
            for (long i = 0; i < frames; ++i) copy[i] = std::isfinite(list.inputs[c][i]) ? list.inputs[c][i] : 0.0f;
        envelope_->SetInput(c, on[c] ? copy : nullptr);
    }
    envelope_->Process();

    const float autoGain = autoGain_.load(std::memory_order_relaxed);
    const float threshold = threshold_.load(std::memory_order_relaxed);
    const float limit = threshold * threshold;
    const long control = context_->GetControlBlock();
    const long before = pointsStored_.load(std::memory_order_relaxed);
    long stored = 0;
    for (long j = 0, start = 0; start < frames; ++j, start += control) {
        float u = 0.5f * scale_.load(std::memory_order_relaxed);
        if (autoGain != 0.0f) u *= std::pow(envelopeValues_[j] + 1e-10f, -autoGain);
        const long end = std::min(frames, start + control);
        for (long i = start; i < end; ++i) {
            float x = 0.0f, y = 0.0f;
            for (long c = 0; c < channels_; ++c) {
                if (!on[c]) continue;
                const float s = u * clean_[c * maxBlock_ + i];
                x += s * sin_[c];
                y += s * cos_[c];
            }
            const float dx = x - lastX_, dy = y - lastY_;
            if (dx * dx + dy * dy > limit * (x * x + y * y + 1e-4f)) {
                Store(x, y);
                ++stored;
            }
        }
    }
    framesCounted_.fetch_add(frames, std::memory_order_relaxed);
    pointsStored_.store(before + stored, std::memory_order_relaxed);
}

void CGonioMeterDSP::Store(float x, float y) {
    ringX_[write_] = x;
    ringY_[write_] = y;
    write_ = (write_ + 1) & kMask;
    if (write_ == read_) read_ = (read_ + 1) & kMask;  // the oldest point goes
    lastX_ = x;
    lastY_ = y;
}

long CGonioMeterDSP::GetAvailablePoints() const {
    while (ringTaken_.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    const long waiting = (write_ - read_) & kMask;
    ringTaken_.store(false, std::memory_order_release);
    return std::min(capacity_, waiting);
}

long CGonioMeterDSP::GetPoints(long count, float* x, float* y) {
    if (count <= 0 || !x || !y) return 0;
    while (ringTaken_.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    count = std::min(count, (write_ - read_) & kMask);
    for (long k = 0; k < count; ++k) {
        const long at = (write_ - count + k) & kMask;
        x[k] = ringX_[at] * 0.5f + 0.5f;
        y[k] = ringY_[at] * 0.5f + 0.5f;
    }
    read_ = (read_ + count) & kMask;
    ringTaken_.store(false, std::memory_order_release);
    return count;
}

const float* CGonioMeterDSP::FillExchangeBuffer(long count, long* copied) {
    count = std::clamp(count, 0L, capacity_);
    const long n = GetPoints(count, exchange_.get(), exchange_.get() + count);
    if (copied) *copied = n;
    return exchange_.get();
}
