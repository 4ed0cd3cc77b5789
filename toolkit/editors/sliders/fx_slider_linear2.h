#pragma once
// The effect slider with two stacked thumbs: value 0 stays at or above
// value 1. Images by id: thumbs 0 and 1, value bars 2 and 3, rest bars 4
// and 5 (ids 0 to 7 take the editor's colour scheme). The bars are centred
// on the track: across a horizontal track by half their height at the
// left edge, across a vertical one by half their width at the top.

#include "toolkit/editors/sliders/fx_slider_linear_stack.h"

class GFXSliderLinear2 : public GFXSliderLinearStack {
public:
    GFXSliderLinear2(GView* parent, const TInfo& info, unsigned long id);
    // With one reference added for the caller.
    static GRP<GFXSliderLinear2> Create(GView* parent, const TInfo& info, unsigned long id);
    ~GFXSliderLinear2() override;

protected:
    Point PlaceBar(long valueId, const GImage& bar) const override;
    Point PlaceRest(long valueId, const GImage& rest) const override;
};
