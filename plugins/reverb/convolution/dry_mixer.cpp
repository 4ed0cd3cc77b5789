#include "plugins/reverb/convolution/dry_mixer.h"

#include <algorithm>

CDryMixer::OutputKind CDryMixer::KindOfHostChannel(long hostKind) {
    switch (hostKind) {
        case 0: case 2: case 4: case 9: return kLeft;
        case 1: case 3: case 5: case 10: return kRight;
        case 6: case 7: return kBothSides;
        default: return kNone;
    }
}

CDryMixer::CDryMixer(CProcData* context, long inputs, long outputs, const std::vector<long>& hostKinds)
    : CMatrixMixer(context, static_cast<unsigned long>(std::max(0L, inputs)),
                   static_cast<unsigned long>(std::max(0L, outputs)), true, nullptr) {
    const long kinded = std::min({outputs, kMaxKindedOutputs, static_cast<long>(hostKinds.size())});
    for (long j = 0; j < kinded; ++j) kinds_.push_back(KindOfHostChannel(hostKinds[j]));
}

void CDryMixer::ApplyGain(float gain) {
    const long inputs = static_cast<long>(Inputs());
    const long outputs = static_cast<long>(Outputs());
    if (inputs > 2) {
        for (long k = 0; k < std::min(inputs, outputs); ++k) CMatrixMixer::SetGain(gain, k, k);
        return;
    }
    for (long j = 0; j < outputs; ++j) {
        const OutputKind kind = Kind(j);
        if (kind == kNone) continue;
        if (inputs == 1) {
            CMatrixMixer::SetGain(gain, 0, j);
        } else if (kind == kLeft) {
            CMatrixMixer::SetGain(gain, 0, j);
        } else if (kind == kRight) {
            CMatrixMixer::SetGain(gain, 1, j);
        } else {
            CMatrixMixer::SetGain(gain * 0.5f, 0, j);
            CMatrixMixer::SetGain(gain * 0.5f, 1, j);
        }
    }
}

void CDryMixer::SetMute(bool mute) {
    muteFactor_ = mute ? 0.0f : 1.0f;
    ApplyGain(gain_ * muteFactor_);
}

void CDryMixer::SetGain(float gain) {
    gain_ = gain;
    ApplyGain(gain_ * muteFactor_);
}

void CDryMixer::ResetGains() {
    muteFactor_ = 1.0f;
    ApplyGain(gain_);
    CommitGains();
}

void CDryMixer::Process() {
    CMatrixMixer::Process();
    silent_ = muteFactor_ == 0.0f;
}
