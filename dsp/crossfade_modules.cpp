#include "dsp/crossfade_modules.h"

#include <algorithm>

#include "plugin-framework/proc_data.h"

namespace {

void RunGroup(CDSPModule** group, long channels, long& index) {
    if (!group) return;
    for (long i = 1; i < index; ++i) {
        if (group[i]) group[i]->ProcessGroup(channels, i, nullptr);
    }
    index = 0;
}

}  // namespace

CTriInputModule::CTriInputModule(CProcData* context)
    : CDSPModule(context), output_(ScratchBuffer()), inputA_(ZeroBuffer()), inputB_(ZeroBuffer()), mix_(ZeroBuffer()) {}

float* CTriInputModule::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0) inputA_ = effective;
    if (index == 1) inputB_ = effective;
    return effective;
}

float* CTriInputModule::SetOutput(long index, float* buffer) {
    float* effective = buffer ? buffer : ScratchBuffer();
    if (index == 0) output_ = effective;
    return effective;
}

float* CTriInputModule::SetControlInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0) mix_ = effective;
    return effective;
}

void CTriInputModule::ProcessGroup(long channels, long index, CDSPModule** group) {
    if (!IsEnabled()) return;
    RunGroup(group, channels, index);
    const long stride = channels > 0 ? channels : 1;
    const long L = context_->GetBlockLength();
    const long C = context_->GetControlBlock();
    const long S = context_->GetControlSteps(L);
    auto mixAt = [&](long at, float m) { return (1.0f - m) * inputA_[at] + m * inputB_[at]; };
    if (rateMode_ == kControlRate) {
        for (long k = 0; k < S; ++k) {
            const long at = index + k * stride;
            output_[at] = mixAt(at, mix_[at]);
        }
    } else if (rateMode_ == kControlMix) {
        for (long j = 0; j < S; ++j) {
            const float m = mix_[index + j * stride];
            for (long i = j * C; i < std::min((j + 1) * C, L); ++i) {
                const long at = index + i * stride;
                output_[at] = mixAt(at, m);
            }
        }
    } else if (rateMode_ == kAudioRate) {
        for (long i = 0; i < L; ++i) {
            const long at = index + i * stride;
            output_[at] = mixAt(at, mix_[at]);
        }
    }
}

CScaleOffsetModule::CScaleOffsetModule(CProcData* context)
    : CDSPModule(context), output_(ScratchBuffer()), input_(ZeroBuffer()) {}

float* CScaleOffsetModule::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0) input_ = effective;
    return effective;
}

// A null output falls back to the scratch buffer rather than being
// written through.
float* CScaleOffsetModule::SetOutput(long index, float* buffer) {
    float* effective = buffer ? buffer : ScratchBuffer();
    if (index == 0) output_ = effective;
    return effective;
}

void CScaleOffsetModule::ProcessGroup(long channels, long index, CDSPModule** group) {
    if (!IsEnabled()) return;
    RunGroup(group, channels, index);
    const long stride = channels > 0 ? channels : 1;
    const long S = context_->GetControlSteps(context_->GetBlockLength());
    for (long k = 0; k < S; ++k) {
        const long at = index + k * stride;
        output_[at] = order_ == 0 ? (input_[at] + offset_) * gain_ : gain_ * input_[at] + offset_;
    }
}
