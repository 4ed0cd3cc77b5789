#pragma once
// The effect slider with three stacked thumbs: value 0 >= value 1 >=
// value 2. Images by id: thumbs 0 to 2, value bars 3 to 5, rest bars 6 to
// 8 (ids 0 to 11 take the editor's colour scheme). A value bar is centred
// vertically on its value at the left edge; a rest bar covers the slider
// from its top left corner.

#include "toolkit/editors/sliders/fx_slider_linear_stack.h"

class GFXSliderLinear3 : public GFXSliderLinearStack {
public:
    GFXSliderLinear3(GView* parent, const TInfo& info, unsigned long id);
    // With one reference added for the caller.
    static GRP<GFXSliderLinear3> Create(GView* parent, const TInfo& info, unsigned long id);
    ~GFXSliderLinear3() override;

protected:
    Point PlaceBar(long valueId, const GImage& bar) const override;
    Point PlaceRest(long valueId, const GImage& rest) const override;
};
