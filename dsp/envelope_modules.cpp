#include "dsp/envelope_modules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "plugin-framework/proc_data.h"
#include "dsp/time_constant.h"
#include "toolkit/foundation/exceptions.h"

CEnvelopeFollower::CEnvelopeFollower(CProcData* context) : CDSPModule(context) {
    std::fill(inputs_, inputs_ + kInputs, ZeroBuffer());
}

float* CEnvelopeFollower::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index < 0 || index >= kInputs) return effective;
    inputs_[index] = effective;
    inputCount_ = 0;
    for (long i = kInputs - 1; i >= 0; --i) {
        if (inputs_[i] != ZeroBuffer()) {
            inputCount_ = i + 1;
            break;
        }
    }
    return effective;
}

float* CEnvelopeFollower::SetOutput(long index, float* buffer) {
    if (index == 0) output_ = buffer;
    return buffer;
}

void CEnvelopeFollower::Update() { holdDecay_ = TimeConstant(20.0f, context_->GetSampleRate()); }

void CEnvelopeFollower::Reset() { hold_ = envelope_ = peak_ = 0.0f; }

void CEnvelopeFollower::SetAttack(float ms) { attack_ = TimeConstant(ms, context_->GetSampleRate()); }
void CEnvelopeFollower::SetRelease(float ms) { release_ = TimeConstant(ms, context_->GetSampleRate()); }

float CEnvelopeFollower::Level(long n) const {
    if (inputCount_ == 1) return std::fabs(inputs_[0][n]);
    if (inputCount_ == 2) return std::max(std::fabs(inputs_[0][n]), std::fabs(inputs_[1][n]));
    float level = 0.0f;
    for (long i = 0; i < inputCount_; ++i) level = std::max(level, std::fabs(inputs_[i][n]));
    return level;
}

void CEnvelopeFollower::Process() {
    if (!IsEnabled() || !output_) return;
    // The loop runs once per sample on every wah block: one or two inputs
    // (the common cases) get their level without a call or a count test.
    switch (inputCount_) {
        case 1: Follow([this](long n) { return std::fabs(inputs_[0][n]); }); break;
        case 2:
            Follow([this](long n) { return std::max(std::fabs(inputs_[0][n]), std::fabs(inputs_[1][n])); });
            break;
        default: Follow([this](long n) { return Level(n); }); break;
    }
}

template <typename LevelOf>
void CEnvelopeFollower::Follow(LevelOf levelOf) {
    const long frames = context_->GetBlockLength();
    const long C = context_->GetControlBlock();
    const long steps = context_->GetControlSteps(frames);
    TTrack t = Start();
    for (long j = 0; j < steps; ++j) {
        const long end = std::min(frames, (j + 1) * C);
        for (long n = j * C; n < end; ++n) t.Tick(levelOf(n));
        EndStep(t, j);
    }
    Finish(t);
}

CEnvelopeFollower::TTrack CEnvelopeFollower::Start() const {
    return {limit_, inputGain_, holdDecay_, attack_, release_, hold_, envelope_, 0.0f,
            1.0f - holdDecay_, 1.0f - attack_, 1.0f - release_};
}

void CEnvelopeFollower::EndStep(TTrack& t, long step) {
    output_[step] = t.envelope;
    t.peak = std::max(t.peak, t.envelope);
}

void CEnvelopeFollower::Finish(const TTrack& t) {
    hold_ = t.hold;
    envelope_ = t.envelope;
    peak_ = t.peak;
}

// Inline: it runs twice for every sample of a pair.
inline float CEnvelopeFollower::LevelOfOneOrTwo(long n) const {
    const float first = std::fabs(inputs_[0][n]);
    return inputCount_ == 1 ? first : std::max(first, std::fabs(inputs_[1][n]));
}

// Like the filters' pairs: the two followers' chains interleave. Each gives
// exactly what its own Process gives.
void CEnvelopeFollower::ProcessPair(CEnvelopeFollower& a, CEnvelopeFollower& b) {
    const auto plain = [](const CEnvelopeFollower& f) {
        return f.IsEnabled() && f.output_ && (f.inputCount_ == 1 || f.inputCount_ == 2);
    };
    if (!plain(a) || !plain(b) || a.context_ != b.context_) {
        a.Process();
        b.Process();
        return;
    }
    const long frames = a.context_->GetBlockLength();
    const long C = a.context_->GetControlBlock();
    const long steps = a.context_->GetControlSteps(frames);
    TTrack ta = a.Start(), tb = b.Start();
    for (long j = 0; j < steps; ++j) {
        const long end = std::min(frames, (j + 1) * C);
        for (long n = j * C; n < end; ++n) {
            ta.Tick(a.LevelOfOneOrTwo(n));
            tb.Tick(b.LevelOfOneOrTwo(n));
        }
        a.EndStep(ta, j);
        b.EndStep(tb, j);
    }
    a.Finish(ta);
    b.Finish(tb);
}

CGainModule::CGainModule(CProcData* context) : CDSPModule(context) {
    inputs_[0] = inputs_[1] = ZeroBuffer();
    outputs_[0] = outputs_[1] = ScratchBuffer();
}

float* CGainModule::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0 || index == 1) inputs_[index] = effective;
    return effective;
}

float* CGainModule::SetOutput(long index, float* buffer) {
    float* effective = buffer ? buffer : ScratchBuffer();
    if (index == 0) outputs_[0] = effective;
    if (index == 1) {
        outputs_[1] = effective;
        channels_ = buffer ? 2 : 1;
    }
    return effective;
}

float* CGainModule::SetControlInput(long index, float* buffer) {
    if (index == 0) gainControl_ = buffer;
    if (index == 1) divisorControl_ = buffer;
    if (index == 2) multiplierControl_ = buffer;
    return buffer;
}

void CGainModule::SetExponent(float exponent) {
    exponent_ = exponent;
    useExponent_ = exponent != 1.0f;
}

void CGainModule::Process() {
    if (!IsEnabled()) return;
    const long frames = context_->GetBlockLength();
    const long C = context_->GetControlBlock();
    const long steps = context_->GetControlSteps(frames);
    float h = 1.0f, k = 1.0f, gain = gain_;
    for (long j = 0; j < steps; ++j) {
        if (gainControl_) h = gainControl_[j];
        if (divisorControl_) k = 1.0f / (1e-10f + divisorControl_[j]);
        float base = h * k;
        if (useExponent_) base = std::pow(base, exponent_);
        if (multiplierControl_) base *= multiplierControl_[j];
        const long begin = j * C;
        const long length = std::min(frames, C * (j + 1)) - begin;
        const float increment = (base - gain) / float(length);
        Ramp(begin, length, gain, increment);
        gain += float(length) * increment;
    }
    gain_ = gain;
}

// The ramp's k-th gain is start + k increment, worked out for each sample
// rather than summed up: no sample waits on the one before, so the loop
// runs on vectors.
void CGainModule::Ramp(long begin, long length, float start, float increment) {
    const float* in0 = inputs_[0] + begin;
    float* out0 = outputs_[0] + begin;
    // In place, out is in: each sample reads only its own input, so the
    // vectoriser need not fall back to the scalar loop for the overlap. The
    // count is 32 bits wide because the vector unit converts only those to
    // float (a block is at most a few thousand samples).
    if (channels_ != 2) {
#pragma GCC ivdep
        for (int32_t k = 0; k < int32_t(length); ++k) out0[k] = (start + float(k + 1) * increment) * in0[k];
        return;
    }
    const float* in1 = inputs_[1] + begin;
    float* out1 = outputs_[1] + begin;
#pragma GCC ivdep
    for (int32_t k = 0; k < int32_t(length); ++k) {
        const float gain = start + float(k + 1) * increment;
        out0[k] = gain * in0[k];
        out1[k] = gain * in1[k];
    }
}

namespace {

std::unique_ptr<float[]> NewFloats(long count) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[count]));
}

}  // namespace

CBreakpointTable::CBreakpointTable(CProcData* context, long outputs, long breakpoints)
    : CDSPModule(context),
      outputCount_(std::clamp(outputs, 1L, kMaxOutputs)),
      breakpointCount_(breakpoints),
      activeCount_(breakpoints),
      input_(ZeroBuffer()) {
    // Fewer than two breakpoints leave no segment to interpolate in.
    if (breakpoints < 2) GCheckAlloc(nullptr);
    positions_ = NewFloats(breakpoints);
    values_ = NewFloats(breakpoints * outputCount_);
    spans_ = NewFloats(breakpoints);
    std::fill(values_.get(), values_.get() + breakpoints * outputCount_, 1.0f);
    float x = 0.0f;
    for (long r = 0; r < breakpoints; ++r) {
        positions_[r] = x;
        spans_[r] = float(breakpoints);
        x += 1.0f / float(breakpoints);
    }
    for (long o = 0; o < outputCount_; ++o) outputs_[o] = ScratchBuffer();
}

CBreakpointTable::~CBreakpointTable() = default;

float* CBreakpointTable::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0) input_ = effective;
    return effective;
}

float* CBreakpointTable::SetOutput(long index, float* buffer) {
    float* effective = buffer ? buffer : ScratchBuffer();
    if (index >= 0 && index < outputCount_) outputs_[index] = effective;
    return effective;
}

void CBreakpointTable::Process() {
    if (!IsEnabled()) return;
    float* outs[kMaxOutputs];
    std::copy(outputs_, outputs_ + kMaxOutputs, outs);
    ProcessValues(input_, outs, context_->GetControlSteps(context_->GetBlockLength()));
}

void CBreakpointTable::ProcessValues(const float* in, float** outputs, long count) {
    const long n = activeCount_;
    const long last = n - 1;
    for (long i = 0; i < count; ++i) {
        const float v = in[i];
        if (!(v >= positions_[0])) {
            for (long o = 0; o < outputCount_; ++o) outputs[o][i] = values_[o];
            continue;
        }
        if (v >= positions_[last]) {
            for (long o = 0; o < outputCount_; ++o) outputs[o][i] = values_[o + last * outputCount_];
            continue;
        }
        long s = 0;
        if (uniform_) {
            s = std::clamp(long((v - positions_[0]) * spans_[0]), 0L, last - 1);
        } else {
            while (s < last - 1 && !(v < positions_[s + 1])) ++s;
        }
        const float f = (v - positions_[s]) * spans_[s];
        for (long o = 0; o < outputCount_; ++o) {
            outputs[o][i] = (1.0f - f) * values_[o + s * outputCount_] + f * values_[o + (s + 1) * outputCount_];
        }
    }
}

void CBreakpointTable::SetUniformBreakpoints(float start, float step, bool active) {
    if (step == 0.0f || !std::isfinite(step)) return;  // no usable spacing: keep the table
    uniform_ = true;
    const long count = active ? activeCount_ : breakpointCount_;
    float x = start;
    for (long r = 0; r < count; ++r) {
        positions_[r] = x;
        spans_[r] = 1.0f / step;
        x += step;
    }
}

void CBreakpointTable::SetBreakpoints(const float* positions, bool active) {
    const long count = active ? activeCount_ : breakpointCount_;
    if (!positions || count < 2) return;
    uniform_ = false;
    std::copy(positions, positions + count, positions_.get());
    for (long r = 0; r + 1 < count; ++r) {
        const float span = positions[r + 1] - positions[r];
        spans_[r] = span != 0.0f ? 1.0f / span : 0.0f;  // coincident breakpoints make a step
    }
    spans_[count - 1] = spans_[count - 2];
}

void CBreakpointTable::SetActiveCount(long count) {
    // At least one segment, never more breakpoints than exist.
    if (count >= 2 && count <= breakpointCount_) activeCount_ = count;
}

void CBreakpointTable::SetValue(long output, long breakpoint, float value) {
    if (output < 0 || output >= outputCount_ || breakpoint < 0 || breakpoint >= breakpointCount_) return;
    values_[output + breakpoint * outputCount_] = value;
}

void CBreakpointTable::SetColumn(long output, const float* values, bool active) {
    if (output < 0 || output >= outputCount_ || !values) return;
    const long count = active ? activeCount_ : breakpointCount_;
    for (long r = 0; r < count; ++r) values_[output + r * outputCount_] = values[r];
}
