#pragma once
// A single knob of the synthesizer editor whose geometry its creator
// passes in: a turning thumb image and a value arc for value 0 (bipolar
// when a centre value is set), and a dot on a second geometry that follows
// value 1 while value 2 is switched on (its size chosen by value 3). The
// creator adds values 1 to 3 when it uses them; a missing switch reads as
// on. Presses and drags are the image knob's, on value 0 only.
//
// Images: 3 the background strip (its last frame while disabled), 0 the
// thumb strip, a frame per angle step.

#include "toolkit/views/controls/image_slider_radial.h"

class GKessaRadialControl : public GImageSliderRadial {
public:
    enum GKessaImageId : long { kThumbImage = 0, kFrameImage = 3 };
    static constexpr long kDotValue = 1;
    static constexpr long kDotSwitch = 2;
    static constexpr long kLargeDotSwitch = 3;

    GKessaRadialControl(GView* parent, const TInfo& info, long tag, const GGeoPoint<float>& centre, float radius,
                        float radius2, float innerRadius, float outerRadius, float startAngle, float endAngle);

    bool IsDotShown() const { return GetValue(kDotSwitch) == GetMaxValue(kDotSwitch); }
    bool IsDotLarge() const { return GetValue(kLargeDotSwitch) > GetMinValue(kLargeDotSwitch); }
    static bool IsFirst(long id) { return id == 1; }

    void Draw(GPort* port) override;
    // Option alone resets every value but the dot switch.
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;
};
