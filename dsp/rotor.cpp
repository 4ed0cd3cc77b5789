#include "dsp/rotor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

#include "dsp/filter_module.h"
#include "dsp/state_variable_block.h"
#include "dsp/time_constant.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {
std::unique_ptr<float[]> Floats(long count) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[count > 0 ? count : 1]()));
}

// The rings take their input in order, sample by sample, but where each
// sample lands and with what weights depends only on the modulation: that
// part is worked out a chunk ahead, in loops free of sample-to-sample
// dependencies, with the same operations as the plain per-sample form.
constexpr long kChunk = 64;

// Per sample of a chunk: the first of four ring cells and the amounts added
// to them, v times the clipped weights of a linear-interpolation kernel
// whose width follows the speed of the position (factor w).
struct TKernelChunk {
    float amount[4][kChunk];
    int32_t cell[kChunk];

    void Prepare(long j, float f, float w, float v) {
        amount[0][j] = v * std::max(0.0f, 1.0f - w * (1.0f + f));
        amount[1][j] = v * std::max(0.0f, 1.0f - w * f);
        amount[2][j] = v * std::max(0.0f, 1.0f - w * (1.0f - f));
        amount[3][j] = v * std::max(0.0f, 1.0f - w * (2.0f - f));
    }

    // `at` lies below two ring lengths: the four cells wrap at most once,
    // and most of the time not at all.
    void AddInto(float* ring, long length, long at, long j) const {
        if (at >= length) at -= length;
        if (at + 3 < length) {
            for (int q = 0; q < 4; ++q) ring[at + q] += amount[q][j];
            return;
        }
        for (int q = 0; q < 4; ++q) {
            const long c = at + q;
            ring[c < length ? c : c - length] += amount[q][j];
        }
    }
};

// The phase less 1 once it has reached 1, without a branch, so that a chunk's
// cosines run side by side: for every float from +0 upwards the bit
// patterns compare as the values do, and a negative pattern (a negative
// phase) stays as it was, like any phase below 1; taking 0 away changes
// nothing.
inline float WrapOnce(float phase) {
    constexpr int32_t kOne = std::bit_cast<int32_t>(1.0f);
    const int32_t reached = -static_cast<int32_t>(std::bit_cast<int32_t>(phase) >= kOne);
    return phase - std::bit_cast<float>(reached & kOne);
}

// A position is clamped to at least 0, so truncation is its floor (at -0 the
// fraction comes out +0 instead of -0, which no weight can tell apart).
inline int32_t Whole(float position) { return static_cast<int32_t>(position); }

}  // namespace

// ---- motor

CRotorMotor::CRotorMotor(CProcData* context)
    : CDSPModule(context), control_(ZeroBuffer()), stopTolerance_(0.2f * context->GetSampleRateReciprocal()) {
    outputs_[0] = outputs_[1] = ScratchBuffer();
}

float* CRotorMotor::SetOutput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    outputs_[index] = buffer ? buffer : ScratchBuffer();
    return outputs_[index];
}

float* CRotorMotor::SetControlInput(long index, float* buffer) {
    if (index == 0) control_ = buffer ? buffer : ZeroBuffer();
    return buffer;
}

void CRotorMotor::Reset() {
    phase_ = stopPosition_;
    speed_ = target_;
}

void CRotorMotor::SetSpeed(float hz) { speed_ = target_ = hz * context_->GetSampleRateReciprocal(); }

float CRotorMotor::TimeCoefficient(float seconds) const {
    return TimeConstant(1000.0f * seconds * timeScale_, context_->GetSampleRate());
}

void CRotorMotor::SetMode(long mode) {
    const float rate = context_->GetSampleRate();
    if (mode == kFast) {
        coefficient_ = TimeCoefficient(accelerationTime_);
        target_ = fastHz_ / rate;
    } else if (mode == kSlow) {
        target_ = slowHz_ / rate;
        coefficient_ = TimeCoefficient(speed_ <= target_ ? accelerationTime_ : brakingTime_);
    } else {
        coefficient_ = TimeCoefficient(brakingTime_);
        target_ = 0.0f;
    }
    mode_ = static_cast<int32_t>(mode);
}

void CRotorMotor::SetSlowSpeed(float hz) {
    slowHz_ = hz;
    if (mode_ == kSlow) SetMode(kSlow);
}

void CRotorMotor::SetFastSpeed(float hz) {
    fastHz_ = hz;
    if (mode_ == kFast) SetMode(kFast);
}

void CRotorMotor::SetStopTolerance(float hz) { stopTolerance_ = hz * context_->GetSampleRateReciprocal(); }

// The phase and speed of a motor through a block, one sample at a time.
struct CRotorMotor::TMotion {
    float phase, speed, target, coefficient;
    // The speed's step leaves it as it is, bit for bit: so will every
    // step of the block, which can then leave out that recursion.
    bool steady;

    TMotion(float phase, float speed, float target, float coefficient)
        : phase(phase), speed(speed), target(target), coefficient(coefficient),
          steady(std::bit_cast<int32_t>(Step(speed)) == std::bit_cast<int32_t>(speed)) {}

    float Step(float from) const { return from + (target - from) * coefficient; }

    // The phase at this sample, then on to the next.
    float Next() {
        const float now = phase;
        if (!steady) speed = Step(speed);
        phase += speed;
        if (phase >= 1.0f) phase -= 1.0f;
        return now;
    }
};

CRotorMotor::TMotion CRotorMotor::Motion() const { return TMotion(phase_, speed_, target_, coefficient_); }

void CRotorMotor::Keep(const TMotion& motion) {
    phase_ = motion.phase;
    speed_ = motion.speed;
}

// Crawling to a stop position is rare and brief: the plain form covers it.
bool CRotorMotor::Crawls() const { return stopAtPosition_ && stopTolerance_ > target_; }

void CRotorMotor::WriteOutputs(const float* phases, long start, long n) {
    float* out0 = outputs_[0] + start;
    float* out1 = outputs_[1] + start;
    const float depth = depth_;
    for (long j = 0; j < n; ++j) {
        const float cosine = Cosine(phases[j]) * depth;
        const float sine = Cosine(WrapOnce(phases[j] + 0.25f)) * depth;
        out1[j] = cosine;
        out0[j] = sine;
    }
}

// The phases follow one another; the cosines of a chunk of them then run
// side by side.
void CRotorMotor::Process() {
    if (!IsEnabled()) return;
    if (Crawls()) {
        ProcessPerSample();
        return;
    }
    const long frames = context_->GetBlockLength();
    TMotion motion = Motion();
    float phases[kChunk];
    for (long start = 0; start < frames; start += kChunk) {
        const long n = std::min(kChunk, frames - start);
        for (long j = 0; j < n; ++j) phases[j] = motion.Next();
        WriteOutputs(phases, start, n);
    }
    Keep(motion);
}

// Two motors' phases in one loop, so that their sample-to-sample chains
// overlap. Neither reads a buffer, so the outputs are those of the two in
// turn whatever buffers they share.
void CRotorMotor::ProcessPair(CRotorMotor& first, CRotorMotor& second) {
    const long frames = first.context_->GetBlockLength();
    if (!first.IsEnabled() || !second.IsEnabled() || first.Crawls() || second.Crawls() ||
        second.context_->GetBlockLength() != frames) {
        first.Process();
        second.Process();
        return;
    }
    TMotion one = first.Motion(), two = second.Motion();
    float phasesOne[kChunk], phasesTwo[kChunk];
    for (long start = 0; start < frames; start += kChunk) {
        const long n = std::min(kChunk, frames - start);
        for (long j = 0; j < n; ++j) {
            phasesOne[j] = one.Next();
            phasesTwo[j] = two.Next();
        }
        first.WriteOutputs(phasesOne, start, n);
        second.WriteOutputs(phasesTwo, start, n);
    }
    first.Keep(one);
    second.Keep(two);
}

// ---- Doppler delay

CDopplerDelay::CDopplerDelay(CProcData* context, long length) : CDSPModule(context) {
    int32_t ring = 1;
    while (ring < length) ring <<= 1;
    ringLength_ = ring;
    input_ = ZeroBuffer();
    output_ = ScratchBuffer();
    modulationInputs_[0] = modulationInputs_[1] = ZeroBuffer();
}

CDopplerDelay::~CDopplerDelay() = default;

float* CDopplerDelay::SetInput(long index, float* buffer) {
    if (index != 0) return buffer;
    input_ = buffer ? buffer : ZeroBuffer();
    return input_;
}

float* CDopplerDelay::SetOutput(long index, float* buffer) {
    if (index != 0) return buffer;
    output_ = buffer ? buffer : ScratchBuffer();
    return output_;
}

float* CDopplerDelay::SetControlInput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    modulationInputs_[index] = buffer ? buffer : ZeroBuffer();
    return modulationInputs_[index];
}

void CDopplerDelay::Update() {
    modulation_ = Floats(context_->GetMaxBlock());
    ring_ = Floats(ringLength_);
}

void CDopplerDelay::Reset() {
    if (ring_) std::fill_n(ring_.get(), ringLength_, 0.0f);
    readIndex_ = 0;
    previousPosition_ = 0.0f;
}

void CDopplerDelay::SetDelay(float samples) {
    baseDelay_ = std::clamp(samples, 0.0f, static_cast<float>(ringLength_ - 1));
}

void CDopplerDelay::Process() {
    if (!IsEnabled() || !ring_) return;
    const long frames = context_->GetBlockLength();
    const float top = static_cast<float>(ringLength_ - 3);
    float* modulation = modulation_.get();
    const float* mod0 = modulationInputs_[0];
    const float* mod1 = modulationInputs_[1];
    const float w0 = weight0, w1 = weight1;
    for (long i = 0; i < frames; ++i) modulation[i] = mod0[i] * w0 + mod1[i] * w1;
    const float* in = input_;
    float* out = output_;
    float* ring = ring_.get();
    const long length = ringLength_;
    const float span = depth, base = baseDelay_, shape = amplitudeShape, curve = amplitudeDepth, gain = inputGain;
    long readIndex = readIndex_;
    float position[kChunk + 1];
    position[0] = previousPosition_;
    TKernelChunk kernel;
    for (long start = 0; start < frames; start += kChunk) {
        const long n = std::min(kChunk, frames - start);
        const float* m = modulation + start;
        for (long j = 0; j < n; ++j) position[j + 1] = std::clamp(span * m[j] + base, 0.0f, top);
        for (long j = 0; j < n; ++j) {
            const float p = position[j + 1];
            const float a = 1.0f - (m[j] + 1.0f) * (m[j] + 1.0f) * (m[j] + 1.0f) * curve;
            // The gain is applied here, never to the input buffer: other
            // modules (the second Doppler path of a cabinet) read the same buffer.
            const float v = (1.0f - (1.0f - a) * shape) * a * (in[start + j] * gain + 1e-10f);
            const float w = 1.0f / (p - position[j] + 1.0f);
            const int32_t k = Whole(p);
            kernel.cell[j] = k;
            kernel.Prepare(j, p - static_cast<float>(k), w, v);
        }
        for (long j = 0; j < n; ++j) {
            kernel.AddInto(ring, length, kernel.cell[j] + readIndex, j);
            out[start + j] += ring[readIndex];
            ring[readIndex] = 0.0f;
            if (++readIndex >= length) readIndex = 0;
        }
        position[0] = position[n];
    }
    readIndex_ = static_cast<int32_t>(readIndex);
    previousPosition_ = position[0];
}

// ---- waveguide

CRotorWaveguide::CRotorWaveguide(CProcData* context)
    : CDSPModule(context),
      filterA_(GCheckAlloc(new (std::nothrow) CFilterModule(context))),
      filterB_(GCheckAlloc(new (std::nothrow) CFilterModule(context))),
      input_(ZeroBuffer()),
      ringMemory_(Floats(2 * kMaxLength)) {
    outputs_[0] = outputs_[1] = ScratchBuffer();
    modulationInputs_[0] = modulationInputs_[1] = ZeroBuffer();
    forward_ = ringMemory_.get();
    backward_ = ringMemory_.get() + kMaxLength;
    Reset();
}

CRotorWaveguide::~CRotorWaveguide() = default;

float* CRotorWaveguide::SetInput(long index, float* buffer) {
    if (index != 0) return buffer;
    input_ = buffer ? buffer : ZeroBuffer();
    return input_;
}

float* CRotorWaveguide::SetOutput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    outputs_[index] = buffer ? buffer : ScratchBuffer();
    return outputs_[index];
}

float* CRotorWaveguide::SetControlInput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    modulationInputs_[index] = buffer ? buffer : ZeroBuffer();
    return modulationInputs_[index];
}

void CRotorWaveguide::CopyCoefficients() {
    filterA_->GetCoefficients(coefA_);
    filterB_->GetCoefficients(coefB_);
}

void CRotorWaveguide::Update() {
    CopyCoefficients();
    forward_ = ringMemory_.get();
    backward_ = ringMemory_.get() + kMaxLength;
    const long maxBlock = context_->GetMaxBlock();
    work_ = Floats(maxBlock);
    pickupWork_[0] = Floats(maxBlock);
    pickupWork_[1] = Floats(maxBlock);
}

void CRotorWaveguide::Reset() {
    if (ringMemory_) std::fill_n(ringMemory_.get(), 2 * kMaxLength, 0.0f);
    previousPosition_ = 0.0f;
    stateA_[0] = stateA_[1] = stateB_[0] = stateB_[1] = 0.0f;
    forwardIndex_ = backwardIndex_ = 0;
}

void CRotorWaveguide::SetLength(long samples) {
    samples = std::clamp(samples, 0L, kMaxLength);
    float position = 0.0f, pick[2] = {0.0f, 0.0f};
    if (length_ > 1) {
        const float span = static_cast<float>(length_ - 1);
        position = basePosition_ / span;
        pick[0] = static_cast<float>(pickup_[0]) / span;
        pick[1] = static_cast<float>(pickup_[1]) / span;
    }
    length_ = static_cast<int32_t>(samples);
    backward_ = ringMemory_.get() + samples;
    const float span = static_cast<float>(std::max<long>(samples - 1, 0));
    basePosition_ = position * span;
    for (int k = 0; k < 2; ++k) pickup_[k] = static_cast<int32_t>(pick[k] * span + 0.5f);
    Reset();
}

void CRotorWaveguide::SetPosition(float fraction) { basePosition_ = static_cast<float>(length_ - 1) * fraction; }

void CRotorWaveguide::SetPickup(long index, float fraction) {
    // Kept on the path, so that a reading never leaves the rings.
    const float span = static_cast<float>(std::max(length_ - 1, 0));
    const int32_t offset = static_cast<int32_t>(std::clamp(span * fraction + 0.5f, 0.0f, span));
    if (index != 1) pickup_[0] = offset;
    if (index != 0) pickup_[1] = offset;
}

template <typename Fn>
void CRotorWaveguide::ForFilters(long index, Fn fn) {
    if (index != 1) fn(*filterA_);
    if (index != 0) fn(*filterB_);
    CopyCoefficients();
}

void CRotorWaveguide::SetFilterType(long index, long type) {
    ForFilters(index, [&](CFilterModule& f) { f.SetType(type); });
}
void CRotorWaveguide::SetFilterOutputMode(long index, long mode) {
    ForFilters(index, [&](CFilterModule& f) { f.SetOutputMode(mode); });
}
void CRotorWaveguide::SetFilterPrototype(long index, float a, float b) {
    ForFilters(index, [&](CFilterModule& f) { f.SetPrototype(a, b); });
}
void CRotorWaveguide::SetFilterFrequency(long index, float hz) {
    ForFilters(index, [&](CFilterModule& f) { f.SetFrequency(hz); });
}
void CRotorWaveguide::SetFilterQ(long index, float q) {
    ForFilters(index, [&](CFilterModule& f) { f.SetQ(q); });
}
void CRotorWaveguide::SetFilterLevel(long index, float gain) {
    ForFilters(index, [&](CFilterModule& f) { f.SetLevel(gain); });
}
void CRotorWaveguide::SetFilterGain(long index, float dB) {
    ForFilters(index, [&](CFilterModule& f) { f.SetGain(dB); });
}

void CRotorWaveguide::SetAngle(float degrees) {
    weights_[0] = std::sin(degrees * 0.017453292f);
    weights_[1] = std::cos(degrees * 0.017453292f);
}

void CRotorWaveguide::SetOutputGain(long index, float gain) {
    if (index == 0 || index == 1) outputGains_[index] = gain;
}

namespace {

// One coupling filter at the junction, its coefficients and state held
// in registers for a block.
struct TJunction {
    float c[6];
    float s0, s1;

    float Step(float x) {
        const float u = x - c[4] * s0 - c[3] * s1;
        const float y = c[0] * u + c[1] * s0 + c[2] * s1 + c[5] * x;
        s1 = s0;
        s0 = u;
        return y;
    }
};

}  // namespace

void CRotorWaveguide::Process() {
    RunRings([](long) {});
}

void CRotorWaveguide::ProcessAlongside(CStateVariableFilter& filter) {
    filter.ProcessDrivenBy(context_->GetBlockLength(), [this](auto&& step) { RunRings(step); });
}

template <typename Companion>
void CRotorWaveguide::RunRings(Companion&& companion) {
    const long frames = context_->GetBlockLength();
    if (!IsEnabled() || !ringMemory_ || !work_ || length_ < 4) {
        for (long i = 0; i < frames; ++i) companion(i);
        return;
    }
    const long L = length_;
    const float* mod0 = modulationInputs_[0];
    const float* mod1 = modulationInputs_[1];
    const float* in = input_;
    float* work = work_.get();
    const float weight0 = weights_[0], weight1 = weights_[1], amplitudeDepth = amplitudeDepth_;
    for (long i = 0; i < frames; ++i) {
        const float m = mod0[i] * weight0 + mod1[i] * weight1;
        work[i] = in[i] * (1.0f - amplitudeDepth * m * m);
    }
    TJunction a{{coefA_[0], coefA_[1], coefA_[2], coefA_[3], coefA_[4], coefA_[5]}, stateA_[0], stateA_[1]};
    TJunction b{{coefB_[0], coefB_[1], coefB_[2], coefB_[3], coefB_[4], coefB_[5]}, stateB_[0], stateB_[1]};
    float* forward = forward_;
    float* backward = backward_;
    float* out0 = outputs_[0];
    float* out1 = outputs_[1];
    const float gain0 = outputGains_[0], gain1 = outputGains_[1];
    // The pickups' places on both rings move with the indexes, wrapping as
    // they do.
    auto wrap = [L](long at) { return at >= L ? at - L : at; };
    auto stepForward = [L](long& at) { at = at + 1 >= L ? 0 : at + 1; };
    auto stepBack = [L](long& at) { at = at - 1 < 0 ? L - 1 : at - 1; };
    const float base = basePosition_, depth = depth_, top = static_cast<float>(L - 3);
    long forwardIndex = forwardIndex_, backwardIndex = backwardIndex_;
    long forward0 = wrap(forwardIndex + pickup_[0]), backward0 = wrap(backwardIndex + pickup_[0]);
    long forward1 = wrap(forwardIndex + pickup_[1]), backward1 = wrap(backwardIndex + pickup_[1]);
    float position[kChunk + 1];
    position[0] = previousPosition_;
    TKernelChunk ahead, behind;
    for (long start = 0; start < frames; start += kChunk) {
        const long n = std::min(kChunk, frames - start);
        for (long j = 0; j < n; ++j) position[j + 1] = std::clamp(base + depth * mod0[start + j], 0.0f, top);
        for (long j = 0; j < n; ++j) {
            const float p = position[j + 1];
            const float motion = p - position[j];
            const float v = work[start + j] + 1e-10f;
            const int32_t k = Whole(p);
            const float f = p - static_cast<float>(k);
            ahead.cell[j] = k;
            ahead.Prepare(j, f, 1.0f / (motion + 1.0f), v);
            behind.Prepare(j, f, 1.0f / (1.0f - motion), v);
        }
        for (long j = 0; j < n; ++j) {
            const long k = ahead.cell[j];
            ahead.AddInto(forward, L, forwardIndex + k, j);
            behind.AddInto(backward, L, backwardIndex + 1 + k, j);
            const float x1 = forward[forwardIndex];
            const float x2 = backward[backwardIndex];
            backward[backwardIndex] = a.Step(x1);
            forward[forwardIndex] = b.Step(x2);
            out0[start + j] += (forward[forward0] + backward[backward0]) * gain0;
            out1[start + j] += (forward[forward1] + backward[backward1]) * gain1;
            stepForward(forwardIndex);
            stepForward(forward0);
            stepForward(forward1);
            stepBack(backwardIndex);
            stepBack(backward0);
            stepBack(backward1);
            companion(start + j);
        }
        position[0] = position[n];
    }
    stateA_[0] = a.s0;
    stateA_[1] = a.s1;
    stateB_[0] = b.s0;
    stateB_[1] = b.s1;
    forwardIndex_ = static_cast<int32_t>(forwardIndex);
    backwardIndex_ = static_cast<int32_t>(backwardIndex);
    previousPosition_ = position[0];
}
