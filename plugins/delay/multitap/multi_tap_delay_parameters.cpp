// A tap's controllers as the engine takes them: a table names the setter of
// every offset inside a tap, and each setter says what its value does.
#include "dsp/parameter_guards.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/setter_table.h"
#include "plugins/delay/multitap/multi_tap_delay_fx.h"

namespace {

// Tap 0's first controller; every tap after it follows kTapOffsets on.
constexpr long kFirstTapController = 25;

}  // namespace

const CMultiTapDelayFX::TapSetter* CMultiTapDelayFX::TapSetters() {
    using C = CMultiTapDelayFX;
    using S = TapSettings;
    using Run = TSetterRun<TapSetter>;
    static constexpr Run kRuns[] = {
        {0, 0, &C::SetTapUse},
        {1, 1, &C::SetTapTime},
        {2, 2, &C::IgnoreTapValue},
        {3, 3, &C::SetTapLevel},
        {4, 4, &C::SetTapMute},
        {5, 5, &C::SetTapPanValue<&S::panAmount>},
        {6, 6, &C::SetTapPanValue<&S::panSpread>},
        {7, 7, &C::SetTapPanValue<&S::panAngle>},
        {8, 8, &C::SetTapPanValue<&S::panSpreadDegrees>},
        {9, 9, &C::SetTapPanValue<&S::panRadius>},
        {10, 11, &C::IgnoreTapValue},
        {12, 12, &C::SetTapPanFlip},
        {13, 13, &C::IgnoreTapValue},
        {14, 14, &C::SetTapFilterValue<&S::highPassHz>},
        {15, 15, &C::SetTapFilterValue<&S::lowPassHz>},
        {16, 16, &C::SetTapFilterSwitch<&S::filterOn>},
        {17, 17, &C::SetTapResonance},
        {18, 18, &C::SetTapFilterSwitch<&S::slope12>},
        {19, 19, &C::SetTapSemitones},
        {20, 20, &C::SetTapPitchOn},
        {21, kTapOffsets - 1, &C::IgnoreTapValue},
    };
    static constexpr auto kSetters = SetterTable<TapSetter, std::size_t(kTapOffsets)>(kRuns);
    static_assert(SetterTableIsWhole(kSetters), "every tap offset has a setter");
    return kSetters.data();
}

void CMultiTapDelayFX::UpdateTapParameter(long tap, long offset) {
    if (tap < 0 || tap >= kTaps || offset < 0 || offset >= kTapOffsets || !GetShell()) return;
    CCTRLController* controller = GetHostController(kFirstTapController + kTapOffsets * tap + offset);
    if (!controller) return;
    Tap& t = taps_[static_cast<size_t>(tap)];
    (this->*TapSetters()[offset])(t, FiniteOrSilence(controller->GetValue()), controller->GetStep());
}

// The pan is a function of six of the settings together: worked out once,
// not after each of them (in surround, each time for every speaker).
void CMultiTapDelayFX::UpdateTapParameters(long tap) {
    if (tap < 0 || tap >= kTaps || !GetShell()) return;
    panDeferred_ = true;
    for (long offset = 0; offset < kTapOffsets; ++offset) UpdateTapParameter(tap, offset);
    panDeferred_ = false;
    UpdatePan(taps_[static_cast<size_t>(tap)]);
}

void CMultiTapDelayFX::IgnoreTapValue(Tap&, float, long) {}

// ---- Time, level and the switches ----

void CMultiTapDelayFX::SetTapUse(Tap& tap, float, long step) { tap.settings.use = step >= 1; }

void CMultiTapDelayFX::SetTapTime(Tap& tap, float value, long) {
    tap.settings.timeMs = value;
    UpdateTapDelay(tap);
}

// The shifter takes its semitones with the delay.
void CMultiTapDelayFX::SetTapSemitones(Tap& tap, float value, long) {
    tap.settings.semitones = value;
    UpdateTapDelay(tap);
}

void CMultiTapDelayFX::SetTapLevel(Tap& tap, float value, long) { tap.settings.levelDb = value; }

void CMultiTapDelayFX::SetTapMute(Tap& tap, float, long step) { tap.settings.mute = step == 1; }

// Switching the shift on or off starts the shifter afresh; the same state
// again leaves it running.
void CMultiTapDelayFX::SetTapPitchOn(Tap& tap, float, long step) {
    if (tap.settings.pitchOn == (step > 0)) return;
    tap.settings.pitchOn = step > 0;
    tap.shifter->Reset();
    UpdateTapDelay(tap);
}

// ---- The pan ----

template <float CMultiTapDelayFX::TapSettings::*Field>
void CMultiTapDelayFX::SetTapPanValue(Tap& tap, float value, long) {
    tap.settings.*Field = value;
    PanSettingChanged(tap);
}

void CMultiTapDelayFX::SetTapPanFlip(Tap& tap, float, long step) {
    tap.settings.panFlip = step >= 1;
    PanSettingChanged(tap);
}

void CMultiTapDelayFX::PanSettingChanged(Tap& tap) {
    if (!panDeferred_) UpdatePan(tap);
}

// ---- The filter ----
// A filter setting that changed redesigns the filters before the next
// block; an unchanged one keeps their memory as it is.

template <float CMultiTapDelayFX::TapSettings::*Field>
void CMultiTapDelayFX::SetTapFilterValue(Tap& tap, float value, long) {
    if (tap.settings.*Field != value) tap.filterDirty = true;
    tap.settings.*Field = value;
}

template <bool CMultiTapDelayFX::TapSettings::*Field>
void CMultiTapDelayFX::SetTapFilterSwitch(Tap& tap, float, long step) {
    if (tap.settings.*Field != (step > 0)) tap.filterDirty = true;
    tap.settings.*Field = step > 0;
}

// The resonance redesigns the filters whenever it is set.
void CMultiTapDelayFX::SetTapResonance(Tap& tap, float value, long) {
    tap.settings.resonance = value;
    tap.filterDirty = true;
}
