#include "plugins/modulation-pitch/pitch_display.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace {

constexpr float kFollowHz = 0.1f;
constexpr float kMeterSpan = 100.0f;

bool IsPitchClass(int32_t value) { return value >= 0 && value < CPitchDisplay::kPitchClasses; }

}  // namespace

double CPitchDisplay::ClockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long CPitchDisplay::MeterValue(float smoothed) {
    const float clamped = std::clamp(smoothed, -kMeterSpan, kMeterSpan);
    return std::lround(clamped) + kMeterCentre;
}

void CPitchDisplay::Forget(Sink& sink) {
    shownDeviation_ = kNothingShown;
    if (IsPitchClass(shownNote_)) sink.SetKeyLight(shownNote_, false);
    shownNote_ = -1;
}

void CPitchDisplay::Refresh(const TReading& reading, double nowSeconds, Sink& sink) {
    int note = -1;
    int32_t deviation = 0;
    if (!reading.noPitch) {
        if (!reading.hasRecord) return;
        note = IsPitchClass(reading.pitchClass) ? reading.pitchClass : -1;
        deviation = reading.cents;
    }
    const bool stale = reading.secondsSinceBlock > kStaleSeconds;
    if (stale) {
        // Processing has stopped: the note stays stored but goes dark.
        deviation = 0;
        if (IsPitchClass(shownNote_)) sink.SetKeyLight(shownNote_, false);
    }
    if (note != shownNote_) ShowNote(note, !stale, sink);
    if (deviation != shownDeviation_ && sink.HasMeter()) ShowDeviation(deviation, sink);
    Smooth(reading.noPitch, nowSeconds, sink);
}

// A note read from a DSP that has stopped is stored but stays dark: its
// record may be older than the voice.
void CPitchDisplay::ShowNote(int note, bool light, Sink& sink) {
    if (IsPitchClass(shownNote_)) sink.SetKeyLight(shownNote_, false);
    shownNote_ = note;
    if (light && IsPitchClass(note)) sink.SetKeyLight(note, true);
}

void CPitchDisplay::ShowDeviation(int32_t deviation, Sink& sink) {
    shownDeviation_ = deviation;
    const long span = static_cast<long>(kMeterSpan);
    if (deviation < -span) {
        sink.ShowArrows(true, false);
        sink.SetMeter(0);
    } else if (deviation > span) {
        sink.ShowArrows(false, true);
        sink.SetMeter(kMeterMax);
    } else {
        sink.ShowArrows(false, false);
        sink.SetMeter(deviation + kMeterCentre);
    }
}

// The needle holds still while nothing is sung.
void CPitchDisplay::Smooth(bool noPitch, double nowSeconds, Sink& sink) {
    const double dt = nowSeconds - lastSeconds_;
    lastSeconds_ = nowSeconds;
    if (!noPitch && shownDeviation_ != kNothingShown) {
        const double keep = std::exp(-dt * 2.0 * std::numbers::pi * kFollowHz);
        smoothed_ += static_cast<float>((shownDeviation_ - smoothed_) * (1.0 - keep));
    }
    smoothed_ = std::clamp(smoothed_, -kMeterSpan, kMeterSpan);
    sink.SetMeter(MeterValue(smoothed_));
}
