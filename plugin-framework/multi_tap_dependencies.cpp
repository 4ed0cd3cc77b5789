#include "plugin-framework/multi_tap_dependencies.h"

#include <cmath>

#include "plugin-framework/controller.h"
#include "plugin-framework/multi_tap_layout.h"

namespace {

constexpr uint32_t kWatchedAndDriven = kCtrlWatched | kCtrlDriven;
constexpr uint32_t kSelectorFlags = kCtrlWatched | kCtrlNotModifying;                         // 0xc0000
constexpr uint32_t kProxyFlags = kCtrlWatched | kCtrlDriven | kCtrlNotModifying | kCtrlQuietHostCode;  // 0x1c0010
constexpr uint32_t kMirroredFlags = kCtrlWatched | kCtrlDriven | kCtrlEngineReported;          // 0x180200

constexpr double kOctaveSemitones = 12.0;
constexpr double kHalfCent = 49.5;
constexpr double kCentsPerSemitone = 100.0;

}  // namespace

CDEPPitchCoarseFine::CDEPPitchCoarseFine(CPlugInShell* shell)
    : CDEPDependency(shell),
      pitch_(GetShellControllerThrow(multitap::kEditPitch)),
      coarse_(GetShellControllerThrow(multitap::kCoarsePitch)),
      fine_(GetShellControllerThrow(multitap::kFinePitch)) {
    for (CCTRLController* controller : {pitch_, coarse_, fine_}) controller->AddStateFlags(kWatchedAndDriven);
    Watch(pitch_, kDependAfterChange);
    Watch(coarse_, kDependAfterChange | kDependTouch);
    Watch(fine_, kDependAfterChange | kDependTouch);
}

void CDEPPitchCoarseFine::AfterChange(long index, long, long reason) {
    if (index == multitap::kEditPitch) {
        SplitPitch(reason);
    } else if ((index == multitap::kCoarsePitch || index == multitap::kFinePitch) && reason != kReasonRestore) {
        const double pitch = coarse_->GetValue() + fine_->GetValue() / kCentsPerSemitone;
        pitch_->SetValue(static_cast<float>(pitch), reason, this);
    }
}

// Coarse is the nearest semitone within an octave either way; fine keeps
// the sign it already has where the pitch lies halfway between semitones,
// so that dragging fine across the half-way point does not flip coarse.
void CDEPPitchCoarseFine::SplitPitch(long reason) {
    const double pitch = pitch_->GetValue();
    double coarse = pitch >= kOctaveSemitones    ? kOctaveSemitones
                    : pitch <= -kOctaveSemitones ? -kOctaveSemitones
                                                 : std::floor(pitch + 0.5);
    double fine = (pitch - coarse) * kCentsPerSemitone;
    const float currentFine = fine_->GetValue();
    if (fine > kHalfCent && currentFine < 0.0f && coarse <= kOctaveSemitones - 1.0) {
        coarse += 1.0;
        fine = -50.0;
    } else if (fine < -kHalfCent && currentFine >= 0.0f && coarse >= 1.0 - kOctaveSemitones) {
        coarse -= 1.0;
        fine = 50.0;
    }
    coarse_->SetValue(static_cast<float>(coarse), reason, this);
    fine_->SetValue(static_cast<float>(fine), reason, this);
}

// The host sees a coarse or fine gesture as a gesture on the pitch.
bool CDEPPitchCoarseFine::Touch(long index, bool touched) {
    if (index != multitap::kCoarsePitch && index != multitap::kFinePitch) return true;
    pitch_->SetTouched(touched, this);
    return false;
}

CDEPTapVoiceSelect::CDEPTapVoiceSelect(CPlugInShell* shell, long proxyIndex, long firstTapIndex)
    : CDEPDependency(shell),
      selector_(GetShellControllerThrow(multitap::kDisplayedTap)),
      proxy_(GetShellControllerThrow(proxyIndex)) {
    for (long tap = 0; tap < multitap::kTapCount; ++tap) {
        taps_[tap] = GetShellControllerThrow(firstTapIndex + multitap::kBlockStride * tap);
    }
    selector_->AddStateFlags(kSelectorFlags);
    Watch(selector_, kDependAfterChange);
    for (CCTRLController* tap : taps_) {
        tap->AddStateFlags(kMirroredFlags);
        Watch(tap, kDependAfterChange | kDependDefault);
    }
    // The proxy is registered once for every kind, so that it never hears of
    // one of its own changes twice.
    proxy_->AddStateFlags(kProxyFlags | kMirroredFlags);
    proxy_->ClearStateFlags(kCtrlEngineReported);
    Watch(proxy_, kDependBeforeChange | kDependAfterChange | kDependTouch | kDependDefault);
}

long CDEPTapVoiceSelect::BeforeChange(long index, long step, long) {
    if (index == proxy_->GetIndex() && locked_) return -1;
    return step;
}

void CDEPTapVoiceSelect::AfterChange(long index, long step, long reason) {
    if (index == multitap::kDisplayedTap) {
        SelectorChanged();
        return;
    }
    if (locked_) return;
    const long displayed = DisplayedTap();
    if (displayed < 0) return;
    if (index == proxy_->GetIndex()) {
        if (reason != kReasonRestore) taps_[displayed]->SetStep(step, reason, this);
    } else if (TapOf(index) == displayed) {
        proxy_->SetStep(step, kReasonInternal, this);
    }
}

void CDEPTapVoiceSelect::SelectorChanged() {
    const long displayed = DisplayedTap();
    if (displayed < 0) {
        locked_ = true;
        ReleaseTouchedTap();
        proxy_->SetValue(proxy_->GetDefault(), kReasonCompleting, this);
        return;
    }
    if (locked_) {
        locked_ = false;
        proxy_->SetStep(taps_[displayed]->GetStep(), kReasonCompleting, this);
        return;
    }
    ReleaseTouchedTap();
    proxy_->SetStep(taps_[displayed]->GetStep(), kReasonInternal, this);
}

bool CDEPTapVoiceSelect::Touch(long index, bool touched) {
    if (index != proxy_->GetIndex() || locked_) return true;
    const long displayed = DisplayedTap();
    if (displayed < 0) return true;
    taps_[displayed]->SetTouched(touched, this);
    touchedTap_ = touched ? displayed : -1;
    return true;
}

void CDEPTapVoiceSelect::DefaultChanged(long index, float value) {
    if (locked_ || index == proxy_->GetIndex()) return;
    const long tap = TapOf(index);
    if (tap >= 0 && tap == DisplayedTap()) proxy_->SetDefault(value, this);
}

// The displayed tap, or -1 when none is (or the selector names no tap).
long CDEPTapVoiceSelect::DisplayedTap() {
    const float value = selector_->GetValue();
    if (!(value >= 0.0f)) return -1;
    const long tap = std::lround(value);
    return tap < multitap::kTapCount ? tap : -1;
}

long CDEPTapVoiceSelect::TapOf(long index) const {
    for (long tap = 0; tap < multitap::kTapCount; ++tap) {
        if (taps_[tap]->GetIndex() == index) return tap;
    }
    return -1;
}

void CDEPTapVoiceSelect::ReleaseTouchedTap() {
    if (touchedTap_ >= 0) taps_[touchedTap_]->SetTouched(false, this);
    touchedTap_ = -1;
}
