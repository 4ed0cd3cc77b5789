#include "dsp/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/mix_kernels.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

using platform::quarrix::CDotAPI;

namespace {

// CLinInt::SetValue with the reciprocal of the step count at hand.
void SetRamp(CLinInt& ramp, float target, long steps, float reciprocal) {
    ramp.steps = steps;
    ramp.target = target;
    if (steps < 1) {
        ramp.current = target;
        ramp.increment = 0.0f;
    } else {
        ramp.increment = (target - ramp.current) * reciprocal;
    }
    ramp.start = ramp.current;
    ramp.counter = 0;
}

void AdvanceWrapped(CLinIntWrap& ramp) {
    ramp.AdvanceClamped();
    if (ramp.current < ramp.lower) ramp.current += ramp.range;
    if (ramp.current > ramp.upper) ramp.current -= ramp.range;
}

// Output ramps move linearly within a control block of n frames; 0 jumps.
void AimOutputRamp(CLinInt& ramp, float target, long n) {
    ramp.target = target;
    if (n == 0) {
        ramp.current = target;
        ramp.increment = 0.0f;
    } else {
        ramp.increment = (target - ramp.current) * (1.0f / float(n));
    }
}

}  // namespace

CMixer::tChannelData::tChannelData() : panRamp(-1.0f, 1.0f) {
    gainRamp.Jump(1.0f);
    spreadRamp.Jump(0.0f);
    panRamp.Jump(0.0f);
}

CMixer::CMixer(CProcData* context, long channels, long outputs, const float* speakerAngles)
    : CDSPModule(context), channelCount_(channels), outputCount_(outputs) {
    if (channels < 1 || outputs < 1 || outputs > 8) GCheckAlloc(nullptr);
    const long control = std::max(1L, context->GetControlBlock());
    masterGains_.assign(std::max(1L, (context->GetMaxBlock() + control - 1) / control), 0.0f);
    channels_.resize(channels);
    for (tChannelData& ch : channels_) {
        ch.input = ch.gainControl = ch.panControl = ch.spreadControl = ZeroBuffer();
        ch.outputRamps.resize(outputs);
        ch.speakerGains.assign(outputs, 0.0f);
    }
    if (speakerAngles && outputs > 2) {
        panner_ = std::make_unique<CSurroundPanner>(speakerAngles, nullptr, outputs, false, false);
        panner_->lfeLevel = 0.0f;
        panner_->changeFlags |= CSurroundPanner::kGainsChanged;
    }
    outputs_.assign(outputs, ScratchBuffer());
    workOutputs_ = outputs_;
    activeThisBlock_.assign(channels, 0);
    steadyList_.assign(channels, nullptr);
    enableChangedThisBlock_.assign(channels, 0);
    masterRamp_.Jump(1.0f);
    SetRampTime(10.0f);
}

CMixer::~CMixer() = default;

void CMixer::UpdateRouting() {
    inPlace_ = false;
    for (const tChannelData& ch : channels_) {
        if (std::find(outputs_.begin(), outputs_.end(), ch.input) != outputs_.end()) inPlace_ = true;
    }
    if (inPlace_ && privateOutputs_.empty()) {
        const long length = std::max(1L, context_->GetMaxBlock());
        for (long o = 0; o < outputCount_; ++o) {
            privateOutputs_.emplace_back(GCheckAlloc(new (std::nothrow) float[length]()));
        }
    }
    for (long o = 0; o < outputCount_; ++o) workOutputs_[o] = inPlace_ ? privateOutputs_[o].get() : outputs_[o];
}

float* CMixer::SetInput(long channel, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (!ValidChannel(channel)) return effective;
    channels_[channel].input = effective;
    UpdateRouting();
    return effective;
}

float* CMixer::SetOutput(long output, float* buffer) {
    float* effective = buffer ? buffer : ScratchBuffer();
    if (output < 0 || output >= outputCount_) return effective;
    outputs_[output] = effective;
    UpdateRouting();
    return effective;
}

void CMixer::Trigger() {
    jump_ = true;
    masterRamp_.Jump(masterGain_ * levelCompensation_);
    fadeCounter_ = 0;
    fadingOut_ = false;
}

void CMixer::Reset() {
    Trigger();
    if (inPlace_) {
        for (auto& buffer : privateOutputs_) std::fill_n(buffer.get(), std::max(1L, context_->GetMaxBlock()), 0.0f);
    }
}

void CMixer::Restart() {
    Reset();
    jump_ = true;
}

void CMixer::SetChannelControlInput(long channel, long kind, float* buffer) {
    if (!ValidChannel(channel)) return;
    float* effective = buffer ? buffer : ZeroBuffer();
    tChannelData& ch = channels_[channel];
    if (kind == 0) ch.gainControl = effective;
    if (kind == 1) ch.panControl = effective;
    if (kind == 2) ch.spreadControl = effective;
}

// Per-channel setters ignore channel numbers out of range rather than
// writing outside the channel table.
void CMixer::SetGain(long channel, float gain) {
    if (!ValidChannel(channel)) return;
    channels_[channel].gain = gain;
    channels_[channel].gainChanged = true;
}

void CMixer::SetGainDb(long channel, float dB, bool invert) {
    const float gain = std::pow(10.0f, 0.05f * dB);
    SetGain(channel, invert ? -gain : gain);
}

void CMixer::SetGainControlOffset(long channel, float value) {
    if (ValidChannel(channel)) channels_[channel].gainControlOffset = value;
}

void CMixer::SetGainControlDepth(long channel, float value) {
    if (ValidChannel(channel)) channels_[channel].gainControlDepth = value;
}

void CMixer::SetPan(long channel, float pan) {
    if (!ValidChannel(channel)) return;
    if (!(panner_ && angleRange_ >= 179.9f)) pan = std::clamp(pan, -1.0f, 1.0f);
    channels_[channel].pan = pan;
    channels_[channel].panChanged = true;
}

void CMixer::SetPanOffsetDepth(long channel, float depth) {
    depth = std::clamp(depth, -1.0f, 1.0f);
    if (channel < 0) {
        for (tChannelData& ch : channels_) ch.panOffsetDepth = depth;
    } else if (channel < channelCount_) {
        channels_[channel].panOffsetDepth = depth;
    }
}

void CMixer::SetPanOffset(float offset) { panOffset_ = std::clamp(offset, -1.0f, 1.0f); }

void CMixer::SetFullLevel(bool on) {
    if (panner_) {
        panner_->fullLevel = on;
        panner_->changeFlags |= CSurroundPanner::kGainsChanged | CSurroundPanner::kWidthsChanged;
        pannerChanged_ = true;
        levelCompensation_ = 1.0f;
    } else {
        levelCompensation_ = on && outputCount_ == 2 ? 1.3333334f : 1.0f;
    }
}

void CMixer::SetAngleRange(float degrees) {
    if (!(degrees > 0.0f) || !std::isfinite(degrees)) return;  // no circle to wrap on
    angleRange_ = degrees;
    for (tChannelData& ch : channels_) {
        ch.panRamp.lower = -180.0f / degrees;
        ch.panRamp.upper = 180.0f / degrees;
        ch.panRamp.range = 360.0f / degrees;
        ch.panRamp.halfRange = 180.0f / degrees;
    }
}

void CMixer::SetSpread(long channel, float spread) {
    if (!ValidChannel(channel)) return;
    channels_[channel].spread = std::clamp(spread, 0.0f, 1.0f);
    channels_[channel].spreadChanged = true;
}

void CMixer::SetMasterGain(float gain) { masterGain_ = std::max(0.0f, gain); }
void CMixer::SetMasterGainDb(float dB) { masterGain_ = std::pow(10.0f, 0.05f * dB); }
void CMixer::SetAccumulate(float factor) { accumulate_ = std::clamp(factor, -1.0f, 1.0f); }

void CMixer::SetPanOffsetControl(float value) {
    for (tChannelData& ch : channels_) ch.panOffset = (value - 60.0f) * ch.panOffsetDepth / 60.0f + panOffset_;
}

bool CMixer::IsActive() const {
    if (!anyActive_ && !anyEnabled_) return false;
    if (fadingOut_ && fadeCounter_ < 0) return false;
    return true;
}

void CMixer::FadeOut(long controlBlocks) {
    SetRamp(masterRamp_, 0.0f, controlBlocks, controlBlocks > 0 ? 1.0f / float(controlBlocks) : 1.0f);
    fadeCounter_ = controlBlocks;
    fadingOut_ = true;
}

void CMixer::EnableChannel(long channel, bool on) {
    if (!ValidChannel(channel)) return;
    tChannelData& ch = channels_[channel];
    if (ch.enabled != on) ch.enableChanged = true;
    ch.enabled = on;
    anyEnabled_ = std::any_of(channels_.begin(), channels_.end(), [](const tChannelData& c) { return c.enabled; });
}

void CMixer::SetRampTime(float ms) {
    const float length = 0.001f * ms * context_->GetSampleRate() * context_->GetControlBlockReciprocal();
    rampLength_ = std::isfinite(length) && length > 0.0f ? long(length) : 0;
}

void CMixer::SetRampLength(long samples) {
    rampLength_ = std::max(0L, samples / std::max(1L, context_->GetControlBlock()));
}

// The panner settings exist only for surround layouts; without a panner
// they change nothing.
void CMixer::SetActiveSpeakers(unsigned long mask) {
    if (!panner_) return;
    panner_->SetActiveSpeakers(mask);
    pannerChanged_ = true;
}

void CMixer::SetCenterActive(bool on) {
    if (!panner_) return;
    panner_->SetCenterActive(on);
    pannerChanged_ = true;
}

void CMixer::SetLFELevel(float level) {
    if (!panner_) return;
    panner_->lfeLevel = level;
    panner_->changeFlags |= CSurroundPanner::kGainsChanged;
    pannerChanged_ = true;
}

void CMixer::SetChannelLFE(long channel, bool on) {
    if (!ValidChannel(channel)) return;
    channels_[channel].lfeOnly = on;
    pannerChanged_ = true;
}

void CMixer::SetCenterLevel(float level) {
    if (!panner_) return;
    panner_->centreLevel = level;
    panner_->changeFlags |= CSurroundPanner::kGainsChanged | CSurroundPanner::kWidthsChanged;
    pannerChanged_ = true;
}

void CMixer::SetFrontWidth(float width) {
    if (!panner_) return;
    panner_->frontWidth = width;
    panner_->changeFlags |= CSurroundPanner::kWidthsChanged;
    pannerChanged_ = true;
}

void CMixer::SetRearWidth(float width) {
    if (!panner_) return;
    panner_->rearWidth = width;
    panner_->changeFlags |= CSurroundPanner::kWidthsChanged;
    pannerChanged_ = true;
}

void CMixer::SetDepthScale(float scale) {
    if (!panner_) return;
    panner_->depthScale = scale;
    panner_->changeFlags |= CSurroundPanner::kWidthsChanged;
    pannerChanged_ = true;
}

void CMixer::SetTargetsForBlock(tChannelData& ch, long k, long stride, long index, float v, bool firstBlock,
                                bool pannerChanged) {
    const long at = index + k * stride;
    if (outputCount_ == 1) {
        ch.outputRamps[0].target = v;
        return;
    }
    if (outputCount_ == 2) {
        ch.panRamp.AdvanceClamped();
        const float x = std::clamp((ch.panRamp.current + ch.panOffset + ch.panControl[at]) * 0.5f + 0.5f, 0.0f, 1.0f);
        ch.outputRamps[0].target = v * (1.0f - x * x);
        ch.outputRamps[1].target = v * (1.0f - (1.0f - x) * (1.0f - x));
        return;
    }
    const long channelIndex = &ch - channels_.data();
    const bool enableChanged = enableChangedThisBlock_[channelIndex] != 0;
    if (panner_) {
        const bool lfe = ch.lfeOnly && panner_->GetLfeIndex() >= 0;
        if (!lfe) {
            AdvanceWrapped(ch.panRamp);
            const float angle = (ch.panRamp.current + ch.panOffset + ch.panControl[at]) * angleRange_;
            ch.spreadRamp.AdvanceClamped();
            const float s = std::clamp(ch.spreadRamp.current + ch.spreadControl[at], 0.0f, 1.0f);
            if ((firstBlock && pannerChanged) || enableChanged || angle != ch.lastAngle || s != ch.lastSpread) {
                panner_->panAngle = angle;
                panner_->changeFlags |= CSurroundPanner::kGainsChanged | CSurroundPanner::kWidthsChanged;
                panner_->SetSpread(s);
                panner_->CalculateGains(1.0f, ch.speakerGains.data());
                ch.lastAngle = angle;
                ch.lastSpread = s;
            }
        } else if ((firstBlock && pannerChanged) || enableChanged) {
            std::fill(ch.speakerGains.begin(), ch.speakerGains.end(), 0.0f);
            ch.speakerGains[panner_->GetLfeIndex()] = 1.0f;
        }
    }
    for (long o = 0; o < outputCount_; ++o) ch.outputRamps[o].target = v * ch.speakerGains[o];
}

void CMixer::ProcessGroup(long channels, long index, CDSPModule** group) {
    if (!IsEnabled()) return;
    if (group) {
        for (long m = 1; m < index; ++m) {
            if (group[m]) group[m]->ProcessGroup(channels, m, nullptr);
        }
        index = 0;
    }
    const long stride = channels > 0 ? channels : 1;
    const long L = std::max(0L, context_->GetBlockLength());
    const long cb = std::max(1L, context_->GetControlBlock());
    const long nb = std::min(long(masterGains_.size()), (L + cb - 1) / cb);
    const float a = accumulate_;

    const bool anyEnableChanged =
        std::any_of(channels_.begin(), channels_.end(), [](const tChannelData& c) { return c.enableChanged; });
    if (!anyActive_ && !anyEnableChanged) {
        for (long o = 0; o < outputCount_; ++o) {
            if (a == 0.0f && stride == 1 && index == 0) {
                std::fill_n(outputs_[o], L, 0.0f);
            } else if (a != 1.0f) {
                for (long j = 0; j < L; ++j) outputs_[o][index + j * stride] *= a;
            }
        }
        return;
    }
    for (long o = 0; o < outputCount_; ++o) {
        if (a == 0.0f) {
            for (long j = 0; j < L; ++j) workOutputs_[o][index + j * stride] = 0.0f;
        } else if (workOutputs_[o] != outputs_[o]) {
            std::memcpy(workOutputs_[o], outputs_[o], sizeof(float) * L);
        }
    }

    const long R = jump_ ? 0 : rampLength_;
    const float reciprocal = jump_ || rampLength_ == 0 ? 1.0f : 1.0f / float(rampLength_);
    long activeCount = 0, rampingCount = 0;
    StartChannelRamps(R, reciprocal, activeCount, rampingCount);
    anyActive_ = activeCount > 0;

    if (!fadingOut_) SetRamp(masterRamp_, masterGain_ * levelCompensation_, R, reciprocal);
    for (long k = 0; k < nb; ++k) {
        masterRamp_.AdvanceClamped();
        masterGains_[k] = masterRamp_.current;
    }

    // A change of the panner applies to every channel in the first control
    // block, whether the vector or the plain path mixes it; switching a
    // channel counts as such a change.
    if (outputCount_ > 2 &&
        std::any_of(enableChangedThisBlock_.begin(), enableChangedThisBlock_.end(), [](uint8_t v) { return v; })) {
        pannerChanged_ = true;
    }
    float accumulate = a;
    bool done = false;
    if (stride == 1 && index == 0 && !fadingOut_ && rampingCount < activeCount && L % 4 == 0 &&
        dsp::MixKernelsAvailable() && CDotAPI::ID() == CDotAPI::kVectorUnit) {
        done = MixSteadyVector(L);
        accumulate = 1.0f;
    }

    if (!done) MixPlain(index, stride, L, cb, nb, accumulate, rampingCount);
    if (outputCount_ > 2 && nb > 0) pannerChanged_ = false;
    for (long o = 0; o < outputCount_; ++o) {
        if (workOutputs_[o] != outputs_[o]) std::memcpy(outputs_[o], workOutputs_[o], sizeof(float) * L);
    }
}

// Restarts the ramps of the channels whose gain, enabling, pan or spread
// changed, and counts the channels that sound this block and those ramping.
void CMixer::StartChannelRamps(long R, float reciprocal, long& activeCount, long& rampingCount) {
    for (long c = 0; c < channelCount_; ++c) {
        tChannelData& ch = channels_[c];
        enableChangedThisBlock_[c] = ch.enableChanged;
        bool restarted = false;
        if (ch.gainChanged || ch.enableChanged) {
            ch.gainChanged = ch.enableChanged = false;
            SetRamp(ch.gainRamp, ch.enabled ? ch.gain : 0.0f, R, reciprocal);
            restarted = true;
        }
        if (outputCount_ >= 2 && ch.panChanged) {
            ch.panChanged = false;
            if (outputCount_ == 2) {
                SetRamp(ch.panRamp, ch.pan, R, reciprocal);
            } else {
                ch.panRamp.SetValueWrap(ch.pan, R, reciprocal);
            }
            restarted = true;
        }
        if (outputCount_ > 2 && ch.spreadChanged) {
            ch.spreadChanged = false;
            SetRamp(ch.spreadRamp, ch.spread, R, reciprocal);
            restarted = true;
        }
        if (R == 0 || (restarted && ch.rampBlocksLeft < R)) {
            ch.rampBlocksLeft = R;
            ch.state = R >= 1 ? kRamping : (ch.enabled ? kSteady : kSilent);
        }
        activeThisBlock_[c] = ch.state != kSilent;
        if (activeThisBlock_[c]) {
            ++activeCount;
            if (ch.state == kRamping) ++rampingCount;
        }
    }
}

// The plain path, control block by control block: each sounding channel's
// output ramps aim at its targets, and their sum goes into the work outputs.
void CMixer::MixPlain(long index, long stride, long L, long cb, long nb, float accumulate, long rampingCount) {
    const bool pannerChanged = pannerChanged_;
    for (long k = 0; k < nb; ++k) {
        const long begin = k * cb, end = std::min(L, begin + cb);
        const long n = jump_ ? 0 : end - begin;
        float m = masterGains_[k];
        if (fadingOut_) {
            if (fadeCounter_ <= 0) {
                m = 0.0f;
            } else if (--fadeCounter_ == 0) {
                fadeCounter_ = -1;
            }
        }
        for (long c = 0; c < channelCount_; ++c) {
            if (!activeThisBlock_[c]) continue;
            tChannelData& ch = channels_[c];
            ch.gainRamp.AdvanceClamped();
            const float control = ch.gainControl[index + k * stride];
            const float v = ch.gainRamp.current * m * (control * ch.gainControlDepth + ch.gainControlOffset);
            for (long o = 0; o < outputCount_; ++o) ch.outputRamps[o].target = 0.0f;
            SetTargetsForBlock(ch, k, stride, index, v, k == 0, pannerChanged);
            for (long o = 0; o < outputCount_; ++o) AimOutputRamp(ch.outputRamps[o], ch.outputRamps[o].target, n);
        }
        for (long j = begin; j < end; ++j) {
            const long at = index + j * stride;
            for (long o = 0; o < outputCount_; ++o) {
                float sum = 0.0f;
                for (long c = 0; c < channelCount_; ++c) {
                    if (!activeThisBlock_[c]) continue;
                    CLinInt& ramp = channels_[c].outputRamps[o];
                    ramp.current += ramp.increment;
                    sum += ramp.current * channels_[c].input[at];
                }
                workOutputs_[o][at] = workOutputs_[o][at] * accumulate + sum;
            }
        }
        jump_ = false;
    }
    if (rampingCount > 0) {
        for (tChannelData& ch : channels_) {
            if (ch.state != kRamping || ch.rampBlocksLeft <= 0) continue;
            ch.rampBlocksLeft -= nb;
            if (ch.rampBlocksLeft <= 0) ch.state = ch.enabled ? kSteady : kSilent;
        }
    }
}

// Steady channels go through the SSE kernel four at a time (then the rest
// together): the gain of frame f of a control block is start + f x
// increment, the targets those of the plain path. Returns true when no
// channel was left for the plain path.
bool CMixer::MixSteadyVector(long L) {
    float a = accumulate_;
    bool anyRamping = false;
    long count = 0;
    for (long c = 0; c < channelCount_; ++c) {
        if (!activeThisBlock_[c]) continue;
        if (channels_[c].state != kSteady) {
            anyRamping = true;
            continue;
        }
        activeThisBlock_[c] = 0;  // mixed here, not by the plain path
        steadyList_[count++] = &channels_[c];
    }
    const bool keep = CDotAPI::UpdateHistory();
    for (long i = 0; i < count; i += dsp::kMaxMixInputs) {
        MixSteadyGroup(&steadyList_[i], int(std::min<long>(dsp::kMaxMixInputs, count - i)), L, a, keep);
        a = 1.0f;
    }
    jump_ = false;
    return !anyRamping;
}

namespace {

// Frames [begin, end) of one or two outputs whose gains hold still, waiting
// to be mixed in one kernel call: consecutive control blocks with the same
// gains and no movement join the run.
struct tHeldRun {
    long begin = 0, end = 0;
    float start[dsp::kMaxMixOutputs][dsp::kMaxMixInputs];
};

bool SameGains(const tHeldRun& run, const float (*start)[dsp::kMaxMixInputs], int outputs, int size) {
    for (int j = 0; j < outputs; ++j) {
        for (int i = 0; i < size; ++i) {
            if (run.start[j][i] != start[j][i]) return false;
        }
    }
    return true;
}

// True when every gain of the outputs [o0, o0 + outputs) sits at its
// target: the block neither moves nor changes the gains.
bool AtTargets(CMixer::tChannelData* const* group, int size, const float (*current)[8], long o0, int outputs) {
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < outputs; ++j) {
            if (group[i]->outputRamps[o0 + j].target != current[i][o0 + j]) return false;
        }
    }
    return true;
}

}  // namespace

void CMixer::MixSteadyGroup(tChannelData* const* group, int size, long L, float a, bool keep) {
    constexpr int kGroup = dsp::kMaxMixInputs;
    constexpr int kOutputs = dsp::kMaxMixOutputs;
    const long cb = std::max(1L, context_->GetControlBlock());
    const long nb = (L + cb - 1) / cb;
    const bool pannerChanged = pannerChanged_;
    float current[kGroup][8];
    for (int i = 0; i < size; ++i) {
        for (long o = 0; o < outputCount_; ++o) current[i][o] = group[i]->outputRamps[o].current;
    }
    tHeldRun held[(8 + kOutputs - 1) / kOutputs];
    auto mix = [&](long o0, int outputs, long begin, long frames, const float (*start)[kGroup],
                   const float (*increment)[kGroup]) {
        float* out[kOutputs];
        const float* in[kGroup];
        for (int j = 0; j < outputs; ++j) out[j] = workOutputs_[o0 + j] + begin;
        for (int i = 0; i < size; ++i) in[i] = group[i]->input + begin;
        dsp::MixRamped(out, outputs, a, in, size, start, increment, frames);
    };
    const float still[kOutputs][kGroup] = {};
    auto flush = [&](long o0, int outputs) {
        tHeldRun& run = held[o0 / kOutputs];
        if (run.end > run.begin) mix(o0, outputs, run.begin, run.end - run.begin, run.start, still);
        run.begin = run.end = 0;
    };
    for (long k = 0; k < nb; ++k) {
        const long begin = k * cb, end = std::min(L, begin + cb);
        const long n = end - begin;
        for (int i = 0; i < size; ++i) {
            tChannelData& ch = *group[i];
            const float v = ch.gainRamp.current * masterGains_[k] *
                            (ch.gainControl[k] * ch.gainControlDepth + ch.gainControlOffset);
            SetTargetsForBlock(ch, k, 1, 0, v, k == 0, pannerChanged);
        }
        const bool jump = jump_ && k == 0;
        const float reciprocal = 1.0f / float(n);
        for (long o0 = 0; o0 < outputCount_; o0 += kOutputs) {
            const int outputs = int(std::min<long>(kOutputs, outputCount_ - o0));
            tHeldRun& run = held[o0 / kOutputs];
            if (!jump && run.end == begin && run.end > run.begin &&
                AtTargets(group, size, current, o0, outputs)) {
                run.end = end;  // the gains held since the run began
                continue;
            }
            float start[kOutputs][kGroup], increment[kOutputs][kGroup];
            bool moving = false;
            for (int j = 0; j < outputs; ++j) {
                const long o = o0 + j;
                for (int i = 0; i < size; ++i) {
                    const float target = group[i]->outputRamps[o].target;
                    start[j][i] = jump ? target : current[i][o];
                    increment[j][i] = jump ? 0.0f : (target - start[j][i]) * reciprocal;
                    current[i][o] = jump ? target : start[j][i] + float(n) * increment[j][i];
                    moving = moving || increment[j][i] != 0.0f;
                }
            }
            if (!moving && run.end == begin && run.end > run.begin && SameGains(run, start, outputs, size)) {
                run.end = end;
                continue;
            }
            flush(o0, outputs);
            if (moving) {
                mix(o0, outputs, begin, n, start, increment);
            } else {
                run.begin = begin;
                run.end = end;
                std::copy(&start[0][0], &start[0][0] + kOutputs * kGroup, &run.start[0][0]);
            }
        }
    }
    for (long o0 = 0; o0 < outputCount_; o0 += kOutputs) flush(o0, int(std::min<long>(kOutputs, outputCount_ - o0)));
    if (!keep) return;
    for (int i = 0; i < size; ++i) {
        for (long o = 0; o < outputCount_; ++o) {
            group[i]->outputRamps[o].current = current[i][o];
            group[i]->outputRamps[o].increment = 0.0f;
        }
    }
}
