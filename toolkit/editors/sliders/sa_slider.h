#pragma once
// The analyser's slider: an effect slider built from three points, whose
// track runs from the second (the minimum) to the first. The third point
// is part of how its creators describe it and places nothing.

#include "toolkit/editors/sliders/fx_slider_linear.h"

class GSaSlider : public GFXSliderLinear {
public:
    GSaSlider(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& a,
              const GGeoPoint<float>& b, const GGeoPoint<float>& c);
    // With one reference added for the caller.
    static GRP<GSaSlider> Create(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& a,
                                 const GGeoPoint<float>& b, const GGeoPoint<float>& c);
    ~GSaSlider() override;
};
