#include "plugins/eq-filter/channel-eq/channel_eq_dependencies.h"

#include <cmath>

#include "plugin-framework/controller.h"
#include "plugins/eq-filter/channel-eq/channel_eq_shell_basis.h"

namespace {

constexpr float kAsymmetricCuts = 3.0f;

}  // namespace

float GainQMultiplier(float gainDb, float strength, float asymmetry) {
    const float g = std::fabs(gainDb);
    const float c = gainDb >= 0.0f ? strength : strength * asymmetry;
    return 1.0f + c * g * (0.06f + 0.005625f * g);
}

CDEPGainQCoupling::CDEPGainQCoupling(CPlugInShell* shell, long couplingIndex, long strengthIndex)
    : CDEPDependency(shell),
      coupling_(GetShellControllerThrow(couplingIndex)),
      couplingIndex_(couplingIndex),
      strength_(GetShellControllerThrow(strengthIndex)),
      strengthIndex_(strengthIndex) {
    Watch(coupling_, kDependAfterChange);
    Watch(strength_, kDependAfterChange);
    ReadStrength(&factor_, &asymmetry_);
}

CDEPGainQCoupling::~CDEPGainQCoupling() { sets_.clear(); }

void CDEPGainQCoupling::ReadStrength(float* factor, float* asymmetry) const {
    const float strength = strength_->GetValue();
    *factor = coupling_->GetValue() != 0.0f ? std::fabs(strength) : 0.0f;
    *asymmetry = strength < 0.0f ? kAsymmetricCuts : 1.0f;
}

float CDEPGainQCoupling::Multiplier(const TControlSet& set, float factor, float asymmetry) const {
    return GainQMultiplier(set.gain->GetValue(), factor, asymmetry);
}

void CDEPGainQCoupling::AddControlSet(long gainIndex, long qIndex, long realQIndex) {
    CCTRLController* gain = GetShell()->GetController(gainIndex);
    CCTRLController* q = GetShell()->GetController(qIndex);
    if (!gain || !q) return;
    CCTRLController* realQ = GetShellControllerThrow(realQIndex);
    sets_.push_back({gain, gainIndex, q, qIndex, realQ, realQIndex});
    Watch(gain, kDependAfterChange);
    Watch(q, kDependAfterChange);
    gain->AddStateFlags(0x80000);
    realQ->AddStateFlags(0x100000);
    q->AddStateFlags(0x180000);
}

void CDEPGainQCoupling::AfterChange(long index, long, long reason) {
    if (index == couplingIndex_ || index == strengthIndex_) {
        float factor = 0.0f, asymmetry = 1.0f;
        ReadStrength(&factor, &asymmetry);
        const float oldFactor = factor_, oldAsymmetry = asymmetry_;
        asymmetry_ = asymmetry;
        if (factor == oldFactor) return;
        factor_ = factor;
        // The user's Q moves so that the Q the filter uses stays put.
        for (const TControlSet& set : sets_) {
            const float oldK = oldFactor == 0.0f ? 1.0f : Multiplier(set, oldFactor, oldAsymmetry);
            const float newK = Multiplier(set, factor, asymmetry);
            set.q->SetValue(set.q->GetValue() * oldK / newK, reason, this);
        }
        return;
    }
    for (const TControlSet& set : sets_) {
        if (index != set.gainIndex && index != set.qIndex) continue;
        if (factor_ == 0.0f) {
            if (index == set.qIndex) set.realQ->SetStep(set.q->GetStep(), reason, this);
        } else {
            set.realQ->SetValue(set.q->GetValue() * Multiplier(set, factor_, asymmetry_), reason, this);
        }
        return;
    }
}

CDEPQCircleHeight::CDEPQCircleHeight(CChannelEQShellBasis* shell, long band, long relYIndex, long onIndex,
                                     long freqIndex, long gainIndex, long qIndex)
    : CDEPDependency(shell),
      eq_(shell),
      band_(band),
      relY_(GetShellControllerThrow(relYIndex)),
      watched_{onIndex, freqIndex, gainIndex, qIndex} {
    for (long index : watched_) Watch(GetShellControllerThrow(index), kDependAfterChange);
}

void CDEPQCircleHeight::AfterChange(long index, long, long) {
    bool ours = false;
    for (long w : watched_) ours = ours || w == index;
    if (!ours) return;
    const float dB = eq_->GetCurveValueAt(band_, eq_->GetController(watched_[1])->GetValue());
    relY_->SetValue(eq_->ValueToGraphY(dB, CChannelEQShellBasis::kGraphTop, true), kReasonUser, this);
}
