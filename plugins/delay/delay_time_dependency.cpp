#include "plugins/delay/delay_time_dependency.h"

#include <algorithm>
#include <cmath>

#include "plugin-framework/controller.h"
#include "plugin-framework/plugin_shell.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kGrooveScale = 4800.0f;
constexpr float kLowestTempo = 50.0f;
constexpr float kHighestTempo = 999.0f;
constexpr float kShortestNote = 16.0f;
constexpr float kLongestNote = 2.0f;

}  // namespace

CDelayTimeDependency::CDelayTimeDependency(CPlugInShell* shell, CDelayTimeOwner* owner)
    : CDEPDependency(shell),
      owner_(GCheckAlloc(owner)),
      delayTime_(GetShellControllerThrow(kDelayTime)),
      note_(GetShellControllerThrow(kNote)),
      groove_(GetShellControllerThrow(kGroove)),
      delayTempo_(GetShellControllerThrow(kDelayTempo)),
      sync_(GetShellControllerThrow(kSync)) {
    for (CCTRLController* watched : {delayTime_, note_, groove_, delayTempo_})
        Watch(watched, kDependBeforeChange | kDependAfterChange);
    Watch(sync_, kDependAfterChange);
    synced_ = sync_->GetValue() != 0.0f;
    if (synced_) delayTempo_->SetValue(GetShell()->GetTempo(), kReasonUser, this);
    ComputeDelay();
    if (synced_) PushDelay();
}

float CDelayTimeDependency::Tempo() const { return synced_ ? GetShell()->GetTempo() : delayTempo_->GetValue(); }

void CDelayTimeDependency::ComputeDelay() {
    const float tempo = Tempo();
    const float note = note_->GetValue();
    float d = tempo > 0.0f && note > 0.0f ? groove_->GetValue() * kGrooveScale / (tempo * note) : kLongestMs;
    const bool limited = !(d >= kShortestMs && d <= kLongestMs);
    if (limited) d = d > kLongestMs ? kLongestMs : kShortestMs;
    if (d != delayMs_) {
        delayMs_ = d;
        owner_->DelayValuesChanged();
    }
    if (limited) Refit();
}

void CDelayTimeDependency::PushDelay() { delayTime_->SetValue(delayMs_, kReasonInternal, this); }

void CDelayTimeDependency::Refit() {
    if (synced_ || delayMs_ == 0.0f) return;
    const float noteNow = note_->GetValue();
    const float grooveNow = groove_->GetValue();
    const float tempoNow = delayTempo_->GetValue();
    float n = noteNow;
    float t = grooveNow * kGrooveScale / (noteNow * delayMs_);
    while (t > kHighestTempo && n < kShortestNote) {
        n *= 2.0f;
        t /= 2.0f;
    }
    while (t < kLowestTempo && n > kLongestNote) {
        n /= 2.0f;
        t *= 2.0f;
    }
    float g = grooveNow;
    if (t > kHighestTempo) {
        g = kHighestTempo / t * grooveNow;
        t = kHighestTempo;
    } else if (t < kLowestTempo) {
        g = kLowestTempo / t * grooveNow;
        t = kLowestTempo;
    }
    if (n != noteNow) note_->SetValue(n, kReasonInternal, this);
    if (g != grooveNow) groove_->SetValue(g, kReasonInternal, this);
    if (t != tempoNow) delayTempo_->SetValue(t, kReasonInternal, this);
}

long CDelayTimeDependency::BoundStep(CCTRLController* controller, long step, float lowValue, float highValue) {
    long low = 0;
    long high = controller->GetStepCount();
    if (std::isfinite(lowValue)) controller->ValueToStep(lowValue, &low);
    if (std::isfinite(highValue)) controller->ValueToStep(highValue, &high);
    const long bounded = std::clamp(step, std::min(low, high), std::max(low, high));
    if (bounded != step) owner_->DelayStepLimited();
    return bounded;
}

long CDelayTimeDependency::BeforeChange(long index, long step, long reason) {
    if (reason == kReasonRestore) return step;
    const float x = groove_->GetValue() * kGrooveScale;
    switch (index) {
    case kDelayTime:
        return synced_ ? -1 : step;
    case kDelayTempo: {
        if (synced_) return -1;
        const float note = note_->GetValue();
        return BoundStep(delayTempo_, step, x / (note * kLongestMs), x / (note * 9.9f));
    }
    case kNote: {
        const float tempo = Tempo();
        return BoundStep(note_, step, x / (tempo * kLongestMs), x / (tempo * 9.9f));
    }
    case kGroove: {
        const float y = note_->GetValue() * Tempo();
        return BoundStep(groove_, step, y * 0.0020625f, y * 1.0416458f);
    }
    default:
        return step;
    }
}

void CDelayTimeDependency::AfterChange(long index, long step, long reason) {
    if (reason == kReasonRestore) return;
    switch (index) {
    case kDelayTime: {
        const float d = delayTime_->GetValue();
        if (d != delayMs_) {
            delayMs_ = d;
            owner_->DelayValuesChanged();
        }
        Refit();
        break;
    }
    case kNote:
    case kGroove:
    case kDelayTempo:
        ComputeDelay();
        PushDelay();
        break;
    case kSync:
        SwitchSync(sync_->GetValue() != 0.0f, reason);
        break;
    default:
        break;
    }
    (void)step;
}

void CDelayTimeDependency::SwitchSync(bool on, long reason) {
    if (on == synced_) return;
    if (on) {
        savedFreeMs_ = delayTime_->GetValue();
        synced_ = true;
        delayTempo_->SetValue(GetShell()->GetTempo(), reason, this);
        ComputeDelay();
        PushDelay();
        return;
    }
    synced_ = false;
    if (savedFreeMs_ != 0.0f && savedFreeMs_ != delayMs_) {
        delayMs_ = savedFreeMs_;
        owner_->DelayValuesChanged();
    }
    PushDelay();
    Refit();
}

void CDelayTimeDependency::SetBPM(float bpm) {
    if (!synced_) return;
    delayTempo_->SetValue(bpm, kReasonSilent, this);
    ComputeDelay();
    PushDelay();
    owner_->DelayRetimed();
}

void CDelayTimeDependency::ReapplySyncState() {
    savedFreeMs_ = delayTime_->GetValue();
    synced_ = sync_->GetValue() == 0.0f;
    sync_->SetValue(sync_->GetValue(), kReasonCompleting, nullptr);
}
