#pragma once
// A linear slider that also marks a second value it never lets the user
// drag: value 0 is the slider, value 1 the passive value (for instance
// what the plug-in measures), drawn as a short vertical mark at its place
// on its own track. Option-click puts the passive value back to its
// default.

#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/images/rgb.h"

class GZELLSliderLinear2Passive : public GFXSliderLinear {
public:
    static constexpr long kSliderPart = 0;
    static constexpr long kPassivePart = 1;
    // The mark runs between these rows of the control.
    static constexpr float kMarkTop = 1.0f;
    static constexpr float kMarkBottom = 6.0f;

    // Both values on the one track; the passive track is set by the creator.
    GZELLSliderLinear2Passive(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& start,
                              const GGeoPoint<float>& end);
    ~GZELLSliderLinear2Passive() override;

    void SetMarkLine(const GRGB& colour, float width);
    const GRGB& GetMarkColour() const { return markColour_; }
    float GetMarkWidth() const { return markWidth_; }
    // Where the mark stands: the passive value's place on its track.
    float GetMarkX() const { return GetValuePos(kPassivePart).x; }

    void Draw(GPort* port) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;

private:
    GRGB markColour_{200, 200, 0, 0};
    float markWidth_ = 1.5f;
};
