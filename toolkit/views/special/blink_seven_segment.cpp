#include "toolkit/views/special/blink_seven_segment.h"

#include <cmath>

#include "toolkit/drawing/port.h"

GBlinkEdit7Segment::GBlinkEdit7Segment(GView* parent, const TInfo& info, long senderId, long fontId)
    : GEdit7Segment(parent, info, senderId, fontId) {
    // The creator binds the three values to their parameters; until then
    // they cover their states.
    SetValueRange(kIdle, kIdle, kMeasured, kMeasuringState);
    SetValueRange(0, 0, 1, kResetRequest);
}

void GBlinkEdit7Segment::StartBlinking() {
    blinking_ = true;
    blink_.Start(kBlinkPeriodMs, 0);
}

bool GBlinkEdit7Segment::IsBlinkDue() const {
    const long state = GetValue(kMeasuringState);
    if (state != kIdle) return state == kMeasuring;
    return shown_ != kUnknownText;
}

// A press asks the bound parameter for a reset; a request already standing
// changes nothing and sends nothing.
void GBlinkEdit7Segment::TrackMouseBegin(const GHotSpot&) {
    if (SetValue(GetMaxValue(kResetRequest), false, true, true, kResetRequest, kMouseEdit)) Invalidate();
}

void GBlinkEdit7Segment::FollowMeasuringState() {
    if (IsBlinkDue()) {
        StartBlinking();
    } else {
        blinking_ = false;
        blink_.Finish();
    }
}

void GBlinkEdit7Segment::UpdateValuePos(bool invalidate, bool, bool, long id) {
    if (id == kMeasuringState) FollowMeasuringState();
    if (id == kMeasuredValue || id == kMeasuringState) {
        if (GetValue(kMeasuringState) == kMeasured && GetValue(kMeasuredValue) > 0)
            shown_ = GetValueText(kMeasuredValue);
    }
    if (id == kResetRequest && GetValue(kResetRequest) != GetMinValue(kResetRequest)) shown_ = kUnknownText;
    if (invalidate) Invalidate();
}

// The level falls from 0.5 to 0 and rises back to 0.5 over the second,
// in tenths.
void GBlinkEdit7Segment::StepBlink(float progress) {
    const float level = std::fabs(0.5f - std::trunc(progress * 10.0f) / 10.0f);
    if (level == level_) return;
    level_ = level;
    Invalidate();
}

void GBlinkEdit7Segment::EndBlinkRound() {
    if (blinking_) blink_.Start(kBlinkPeriodMs, 0);
}

void GBlinkEdit7Segment::Draw(GPort* port) {
    GEdit7Segment::Draw(port);
    if (port == nullptr || !IsBlinkDue()) return;
    GRGB cover = overlay_;
    cover.a = static_cast<uint8_t>(std::trunc((1.0f - level_) * 255.0f));
    GPortSaver saver(port);
    port->GIFill::SetColor(cover);
    port->GIFill::SetMode(GMode(kModeSrcOver, 255));
    port->FillRect(GetBounds());
}
