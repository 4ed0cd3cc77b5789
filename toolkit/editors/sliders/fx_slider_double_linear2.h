#pragma once
// The range slider whose thumbs may pass each other: as the range slider
// in every other way, but neither value pushes the other.

#include "toolkit/editors/sliders/fx_slider_double_linear.h"

class GFXSliderDoubleLinear2 : public GFXSliderDoubleLinear {
public:
    GFXSliderDoubleLinear2(GView* parent, const TInfo& info, unsigned long id);
    ~GFXSliderDoubleLinear2() override;

protected:
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;
};
