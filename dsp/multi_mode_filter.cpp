#include "dsp/multi_mode_filter.h"
#include "dsp/state_variable_block.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <type_traits>

#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"

using platform::quarrix::CDotAPI;

namespace {

constexpr double kPi = 3.14159265359;

std::shared_ptr<const std::vector<float>> BuildFrequencyTable(float rate) {
    auto table = std::make_shared<std::vector<float>>(CMultiModeFilter::kTableSize);
    for (long i = 0; i < 128; ++i) {
        const double hz = std::min(0.45 * rate, 20.0 * std::pow(10.0, 3.0 * double(i) / 127.0));
        (*table)[i] = float(2.0 * std::sin(kPi * hz / rate));
    }
    (*table)[128] = (*table)[127];
    return table;
}

// One table per sample rate for the filters that share; made once under the
// lock on the thread that builds DSP objects, then only read.
struct SharedTable {
    std::mutex lock;
    std::weak_ptr<const std::vector<float>> table;
    float rate = 0.0f;
};

SharedTable& Shared() {
    static SharedTable shared;
    return shared;
}

}  // namespace

CMultiModeFilter::CMultiModeFilter(CProcData* context, bool ownTable)
    : CDSPModule(context), input_(ZeroBuffer()), output_(ScratchBuffer()), gainControl_(ZeroBuffer()),
      frequencyControl_(ZeroBuffer()), resonanceControl_(ZeroBuffer()) {
    const float rate = context->GetSampleRate();
    if (rate == 0.0f) return;
    if (ownTable) {
        table_ = BuildFrequencyTable(rate);
        return;
    }
    SharedTable& shared = Shared();
    std::lock_guard<std::mutex> guard(shared.lock);
    auto existing = shared.table.lock();
    if (existing && shared.rate == rate) {
        table_ = existing;
    } else if (existing) {
        table_ = BuildFrequencyTable(rate);
    } else {
        table_ = BuildFrequencyTable(rate);
        shared.table = table_;
        shared.rate = rate;
    }
}

CMultiModeFilter::~CMultiModeFilter() {
    SharedTable& shared = Shared();
    std::lock_guard<std::mutex> guard(shared.lock);
    table_.reset();
}

float* CMultiModeFilter::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0) input_ = effective;
    return effective;
}

float* CMultiModeFilter::SetOutput(long index, float* buffer) {
    if (index == 0) output_ = buffer;
    return buffer;
}

float* CMultiModeFilter::SetControlInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0) frequencyControl_ = effective;
    if (index == 1) resonanceControl_ = effective;
    if (index == 2) gainControl_ = effective;
    return effective;
}

void CMultiModeFilter::Reset() {
    band_ = low_ = 0.0f;
    firstBlock_ = true;
}

void CMultiModeFilter::Trigger() {
    band_ = low_ = 0.7f;
    firstBlock_ = true;
}

void CMultiModeFilter::Excite() {
    band_ = 0.7f;
    low_ = 0.0f;
    firstBlock_ = true;
}

void CMultiModeFilter::UpdateDamping() {
    if (mode_ >= 6 && mode_ <= 9) {
        dampingBase_ = 1.0f / q_;
    } else if (mode_ == 10 || mode_ == 11) {
        dampingBase_ = 1.41f;
    } else {
        dampingBase_ = q_;
    }
}

void CMultiModeFilter::SetMode(long mode) {
    mode_ = mode;
    UpdateDamping();
    std::fill(std::begin(mix_), std::end(mix_), 0.0f);
    enum { kHigh, kHighD, kBand, kBandD, kLow, kLowD, kInput };
    const float G = modeGain_;
    switch (mode) {
        case 0: case 10: mix_[kLow] = 1.0f; break;
        case 1: case 11: mix_[kHigh] = 1.0f; break;
        case 2: mix_[kHigh] = 1.0f; mix_[kLow] = -1.0f; break;
        case 3: mix_[kInput] = 1.0f; mix_[kBandD] = -1.0f; break;
        case 4: mix_[kBand] = 1.0f; break;
        case 5: mix_[kInput] = 1.0f; mix_[kBand] = 1.0f; break;
        case 6: mix_[kInput] = 1.0f; mix_[kBandD] = G; break;
        case 7: mix_[kBandD] = G; break;
        case 8: mix_[kLowD] = G; break;
        case 9: mix_[kHighD] = G; break;
        case 12: mix_[kBand] = 1.0f; mix_[kLow] = 1.0f; break;
        case 13: mix_[kInput] = 1.0f; break;
        default: break;
    }
}

void CMultiModeFilter::SetQ(float q) {
    q_ = q;
    UpdateDamping();
}

void CMultiModeFilter::SetModeGain(float linear) {
    modeGain_ = linear;
    SetMode(mode_);
}

void CMultiModeFilter::SetModeGainDb(float dB) { SetModeGain(std::pow(10.0f, dB / 20.0f)); }

void CMultiModeFilter::SetStabilityCompensation(long on) {
    if (on == 0) stability_ = 0.0f;
    if (on == 1) stability_ = 0.207f;
}

void CMultiModeFilter::SetLayout(unsigned long layout) {
    audioContiguous_ = layout < 2;
    controlsContiguous_ = layout == 0 || layout == 2;
}

bool CMultiModeFilter::IsRinging() const {
    return IsEnabled() && double(std::fabs(band_)) + double(std::fabs(low_)) > 2e-10;
}

inline CMultiModeFilter::Step CMultiModeFilter::StepCoefficients(float frequencyControl, float resonanceControl,
                                                          bool channelForm) const {
    const float* table = table_ ? table_->data() : nullptr;
    float T = 0.0f;
    if (table) {
        float P = (frequency_ + frequencyControl) * 127.0f;
        if (!(P >= 0.0f)) P = 0.0f;
        if (P > 127.0f) P = channelForm ? 126.99f : 127.0f;
        const long i = long(P);
        T = table[i] + (table[i + 1] - table[i]) * (P - float(i));
    }
    const float b = dampingBase_, r = resonanceControl;
    float J;
    switch (law_) {
        case 0: J = std::min(1.4f, 1.4f - 1.39f * (b + r) * (b + r)); break;
        case 1: J = std::min(1.4f, (1.0f - r) * b); break;
        case 2: J = b + r <= 0.0f ? 10.0f : 1.0f / (b + r); break;
        default: J = std::min(1.4f, 1.4f - 1.39f * (b + r)); break;
    }
    const float q = std::max(J, 0.01f);
    const float F = std::max(0.0f, std::min(T, (2.0f - q + stability_ * q * q) * frequencyLimit_));
    return {F, q};
}

inline CMultiModeFilter::Segment CMultiModeFilter::BeginStep(const float* controls[3], long at, bool channelForm,
                                                      bool steppedGain, float& gain) const {
    const Step s = StepCoefficients(controls[0][at], controls[1][at], channelForm);
    const float* m = mix_;
    Segment g = Segment::Make(s.q, s.F, m[0] + m[1] * s.q, m[2] + m[3] * s.q, m[4] + m[5] * s.q, m[6]);
    if (controls[2] == ZeroBuffer()) {
        gain = gainOffset_;
    } else if (steppedGain) {
        gain = gainOffset_ + controls[2][at];
    } else {
        g.increment = (gainOffset_ + controls[2][at] - gain) * context_->GetControlBlockReciprocal();
    }
    return g;
}

float CMultiModeFilter::StartGain(const float* gainControl) const {
    return (gainControl != ZeroBuffer() && firstBlock_) ? gainOffset_ + gainControl[0] : smoothedGain_;
}

void CMultiModeFilter::Run(const float* in, long inStride, float* out, long outStride, const float* controls[3],
                           long controlStride, bool channelForm, bool steppedGain) {
    const long L = context_->GetBlockLength();
    const long C = context_->GetControlBlock();
    const long steps = context_->GetControlSteps(L);
    float gain = StartGain(controls[2]);
    float band = band_, low = low_;
    for (long j = 0; j < steps; ++j) {
        const Segment g = BeginStep(controls, j * controlStride, channelForm, steppedGain, gain);
        const long end = std::min(L, (j + 1) * C);
        float ramp = gain;
        for (long n = j * C; n < end; ++n) out[n * outStride] = g.Tick(in[n * inStride], band, low, ramp);
        gain = ramp;
    }
    band_ = band;
    low_ = low;
    smoothedGain_ = gain;
    firstBlock_ = false;
}

void CMultiModeFilter::Process() {
    if (!IsEnabled() || !Connected()) return;
    const float* controls[3] = {frequencyControl_, resonanceControl_, gainControl_};
    Run(input_, 1, output_, 1, controls, 1, false, false);
}

// Two filters' coefficients side by side, one filter per vector lane (the
// upper two lanes idle).
struct CMultiModeFilter::TLanes {
    TFloat4 q, F, ch, cb, cl, cx, increment, bandFromBand, lowFromLow, lowFromBand, lowFromInput;
    TLanes(const Segment& a, const Segment& b)
        : q{a.q, b.q}, F{a.F, b.F}, ch{a.ch, b.ch}, cb{a.cb, b.cb}, cl{a.cl, b.cl}, cx{a.cx, b.cx},
          increment{a.increment, b.increment}, bandFromBand{a.bandFromBand, b.bandFromBand},
          lowFromLow{a.lowFromLow, b.lowFromLow}, lowFromBand{a.lowFromBand, b.lowFromBand},
          lowFromInput{a.lowFromInput, b.lowFromInput} {}
};

// Each filter's recursion is a chain of dependent multiplies and adds. The
// two filters run in two lanes of one vector: one instruction steps both,
// and each lane's arithmetic is exactly that of Process.
void CMultiModeFilter::ProcessPair(CMultiModeFilter& a, CMultiModeFilter& b) {
    const bool aRuns = a.IsEnabled() && a.Connected(), bRuns = b.IsEnabled() && b.Connected();
    if (!aRuns || !bRuns || a.context_ != b.context_) {
        a.Process();
        b.Process();
        return;
    }
    const long L = a.context_->GetBlockLength();
    const long C = a.context_->GetControlBlock();
    const long steps = a.context_->GetControlSteps(L);
    const float* controlsA[3] = {a.frequencyControl_, a.resonanceControl_, a.gainControl_};
    const float* controlsB[3] = {b.frequencyControl_, b.resonanceControl_, b.gainControl_};
    const float *inA = a.input_, *inB = b.input_;
    float *outA = a.output_, *outB = b.output_;
    float gainA = a.StartGain(a.gainControl_), gainB = b.StartGain(b.gainControl_);
    TFloat4 band{a.band_, b.band_}, low{a.low_, b.low_};
    for (long j = 0; j < steps; ++j) {
        const Segment ga = a.BeginStep(controlsA, j, false, false, gainA);
        const Segment gb = b.BeginStep(controlsB, j, false, false, gainB);
        const TLanes lanes(ga, gb);
        const long end = std::min(L, (j + 1) * C);
        TFloat4 gain{gainA, gainB};
        for (long n = j * C; n < end; ++n) {
            const TFloat4 y = Segment::Step(lanes, TFloat4{inA[n], inB[n]}, band, low, gain);
            outA[n] = y[0];
            outB[n] = y[1];
        }
        gainA = gain[0], gainB = gain[1];
    }
    a.band_ = band[0], a.low_ = low[0], a.smoothedGain_ = gainA, a.firstBlock_ = false;
    b.band_ = band[1], b.low_ = low[1], b.smoothedGain_ = gainB, b.firstBlock_ = false;
}

void CMultiModeFilter::ProcessChannel(long channels, long channel) {
    if (!IsEnabled() || !Connected()) return;
    const long N = channels > 0 ? channels : 1;
    const float* in = audioContiguous_ ? input_ : input_ + channel;
    const long controlOffset = controlsContiguous_ ? 0 : channel;
    const float* controls[3] = {frequencyControl_ + controlOffset, resonanceControl_ + controlOffset,
                                gainControl_ + controlOffset};
    Run(in, audioContiguous_ ? 1 : N, output_ + channel, N, controls, controlsContiguous_ ? 1 : N, true, false);
}

// Four filters of a group run side by side with the gain held for each
// control step; each gives what ProcessChannel gives for its channel.
void CMultiModeFilter::ProcessGroup(long channels, long index, CDSPModule** group) {
    if (!group) {
        ProcessChannel(channels, 0);
        return;
    }
    const bool vector = CDotAPI::ID() == CDotAPI::kVectorUnit && mode_ != 14 && (law_ == 0 || law_ == 1);
    if (vector && index >= 4) {
        for (long i = 0; i < 4; ++i) {
            auto* filter = dynamic_cast<CMultiModeFilter*>(group[i]);
            if (!filter || !filter->IsEnabled() || !Connected()) continue;
            const long N = channels > 0 ? channels : 1;
            const float* in = audioContiguous_ ? input_ : input_ + i;
            const long controlOffset = filter->controlsContiguous_ ? 0 : i;
            const float* controls[3] = {filter->frequencyControl_ + controlOffset,
                                        filter->resonanceControl_ + controlOffset,
                                        filter->gainControl_ + controlOffset};
            filter->Run(in, audioContiguous_ ? 1 : N, output_ + i, N, controls,
                        filter->controlsContiguous_ ? 1 : N, true, true);
        }
        return;
    }
    ProcessChannel(channels, 0);
    for (long i = 1; i < std::min(index, channels); ++i) {
        if (auto* filter = dynamic_cast<CMultiModeFilter*>(group[i])) filter->ProcessChannel(channels, i);
    }
}

CStateVariableFilter::CStateVariableFilter(CProcData* context)
    : CDSPModule(context), input_(ZeroBuffer()), output_(ScratchBuffer()) {}

float* CStateVariableFilter::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0) input_ = effective;
    return effective;
}

float* CStateVariableFilter::SetOutput(long index, float* buffer) {
    float* effective = buffer ? buffer : ScratchBuffer();
    if (index == 0) output_ = effective;
    return effective;
}

void CStateVariableFilter::SetParameters(float hz, float gain, float q, long mode) {
    hz = std::clamp(hz, 0.0f, 20000.0f);
    d_ = q > 1000.0f ? 0.001f : q < 0.5f ? 2.0f : 1.0f / q;
    f_ = float(2.0 * std::sin(kPi * double(hz) / double(context_->GetSampleRate())));
    f_ = std::min(f_, 2.0f - d_ + 0.207f * d_ * d_);
    mode_ = std::clamp(mode, 0L, 8L);
    gain_ = gain;
}

void CStateVariableFilter::SetFrequency(float hz) {
    f_ = float(2.0 * std::sin(kPi * double(hz) / double(context_->GetSampleRate())));
}

CStateVariableFilter::TBlock CStateVariableFilter::BeginBlock() const {
    return TBlock{f_, d_, gain_, mode_, input_, output_, band_, low_};
}

void CStateVariableFilter::Process() {
    if (!IsEnabled()) return;
    const long L = context_->GetBlockLength();
    TBlock block = BeginBlock();
    TBlock::WithMode(block.mode, [&](auto mode) {
        for (long n = 0; n < L; ++n) block.StepAs<decltype(mode)::value>(n);
    });
    band_ = block.band;
    low_ = block.low;
}

void CStateVariableFilter::RunPairInLanes(TBlock& one, TBlock& two, long frames) {
    using TFloat2 = float __attribute__((vector_size(8)));
    const TFloat2 f{one.f, two.f}, d{one.d, two.d}, g{one.g, two.g};
    TFloat2 band{one.band, two.band}, low{one.low, two.low};
    TBlock::WithMode(one.mode, [&](auto mode) {
        for (long n = 0; n < frames; ++n) {
            const TFloat2 y = TBlock::Output<decltype(mode)::value>(TFloat2{one.input[n], two.input[n]}, f, d, g, band, low);
            one.output[n] = y[0];
            two.output[n] = y[1];
        }
    });
    one.band = band[0], one.low = low[0];
    two.band = band[1], two.low = low[1];
}

void CStateVariableFilter::ProcessPair(CStateVariableFilter& first, CStateVariableFilter& second) {
    const long L = first.context_->GetBlockLength();
    if (!first.IsEnabled() || !second.IsEnabled() || second.context_->GetBlockLength() != L ||
        first.mode_ != second.mode_) {
        first.Process();
        second.Process();
        return;
    }
    TBlock one = first.BeginBlock(), two = second.BeginBlock();
    // Side by side in vector lanes both inputs are read before either
    // output is written: not when the first writes what the second reads.
    if (one.mode != kBandPassAdded && one.output != two.input) {
        RunPairInLanes(one, two, L);
    } else {
        TBlock::WithMode(one.mode, [&](auto mode) {
            for (long n = 0; n < L; ++n) {
                one.StepAs<decltype(mode)::value>(n);
                two.StepAs<decltype(mode)::value>(n);
            }
        });
    }
    first.band_ = one.band;
    first.low_ = one.low;
    second.band_ = two.band;
    second.low_ = two.low;
}
