#pragma once
// The tuner's reference knob: an effect knob that also writes its value
// text (the bound controller's text for the current value) into a fixed
// box under the needle's pivot. The text dims while the control is
// disabled.

#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/knobs/fx_knob.h"

class GFXTuningNeedle : public GFXKnob {
public:
    // Where the value text goes, in control coordinates.
    static constexpr float kTextLeft = 47, kTextTop = 44, kTextRight = 105, kTextBottom = 58;
    static constexpr uint8_t kDisabledTextAlpha = 128;

    GFXTuningNeedle(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& centre,
                    float radius, float startAngle, float endAngle, long direction);
    ~GFXTuningNeedle() override;

    GIText& GetValueTextStyle() { return valueText_; }
    void Draw(GPort* port) override;

private:
    GIText ShownTextStyle() const;

    GIText valueText_;
};
