#pragma once
// Where the parts of one level of a bar meter lie (GLevelMeterBar::LayoutLevel),
// for the meter's drawing through the port and its straight drawing alike:
// the one body serves both, so their places are the same.

#include <algorithm>

#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"

// GLevelMeterBar::NormalizedToPixels: the one body, for its layout here too.
inline float GLevelMeterBarPixels(const GLevelMeterBar& meter, float x, bool relative) {
    const GLevelMeterBar::Rect& meterRect = meter.GetMeterRect();
    const float width = meterRect.Width(), height = meterRect.Height();
    if (meter.GetMax() - meter.GetMin() == 0.0f) {
        if (relative) return 0.0f;
        if (meter.IsVertical()) return meter.IsReversed() ? 0.0f : height;
        return meter.IsReversed() ? width : 0.0f;
    }
    if (relative) return (meter.IsVertical() ? height : width) * x;
    if (meter.IsReversed()) x = 1.0f - x;
    return meter.IsVertical() ? height * (1.0f - x) : width * x;
}

// The cross range a .. a + b; the scale's ends and the threshold at minPx,
// maxPx and thrPx; holdPx receives the hold's place.
[[gnu::always_inline]] inline GLevelMeterBar::TLevelParts GLayOutLevelParts(const GLevelMeterBar& meter,
                                                                          const GLevelMeter::GLevel& level, float a,
                                                                          float b, float minPx, float maxPx,
                                                                          float thrPx, float& holdPx) {
    using Rect = GLevelMeterBar::Rect;
    GLevelMeterBar::TLevelParts parts;
    const bool normal = !meter.IsReversed();
    const Rect& meterRect = meter.GetMeterRect();
    // A part is drawn only where it strictly overlaps the meter rectangle:
    // an empty fill would still cover a pixel.
    const Rect clip(0, 0, meterRect.Width(), meterRect.Height());
    holdPx = GLevelMeterBarPixels(meter, level.GetHold(), false);
    const float hold2Px = GLevelMeterBarPixels(meter, level.GetHold2(), false);
    if (meter.IsVertical()) {
        if (level.showHold && level.GetHold() > 0) {
            const float firstEnd = normal ? std::max(holdPx, thrPx) : std::min(holdPx, thrPx);
            parts.bar = Rect::Intersect(parts.first, GLevelMeter::MakeRect(a, firstEnd, a + b, minPx), clip);
            if ((normal && thrPx > holdPx) || (!normal && thrPx <= holdPx))
                parts.beyond = Rect::Intersect(parts.second, GLevelMeter::MakeRect(a, holdPx, a + b, thrPx), clip);
        }
        if (level.showHold2 && level.GetHold2() > 0) {
            const float near = std::min(minPx, maxPx);
            const float v = hold2Px > near ? hold2Px - level.hold2Width : hold2Px + level.hold2Width;
            parts.marker = true;
            parts.markerRect = GLevelMeter::MakeRect(a, hold2Px, a + b, v);
            parts.markerBeyond = meter.IsReversed() == (hold2Px >= thrPx);
        }
    } else {
        if (level.showHold && level.GetHold() > 0) {
            const float firstEnd = normal ? std::min(holdPx, thrPx) : std::max(holdPx, thrPx);
            parts.bar = Rect::Intersect(parts.first, GLevelMeter::MakeRect(minPx, a, firstEnd, a + b), clip);
            if ((normal && holdPx > thrPx) || (!normal && holdPx <= thrPx))
                parts.beyond = Rect::Intersect(parts.second, GLevelMeter::MakeRect(thrPx, a, holdPx, a + b), clip);
        }
        if (level.showHold2 && level.GetHold2() > 0) {
            const float far = std::max(minPx, maxPx);
            const float w = hold2Px < far ? hold2Px + level.hold2Width : hold2Px - level.hold2Width;
            parts.marker = true;
            parts.markerRect = GLevelMeter::MakeRect(hold2Px, a, w, a + b);
            parts.markerBeyond = meter.IsReversed() == (thrPx >= hold2Px);
        }
    }
    return parts;
}
