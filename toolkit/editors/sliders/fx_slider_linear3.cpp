#include "toolkit/editors/sliders/fx_slider_linear3.h"

GFXSliderLinear3::GFXSliderLinear3(GView* parent, const TInfo& info, unsigned long id)
    : GFXSliderLinearStack(parent, info, id, 3) {}

GRP<GFXSliderLinear3> GFXSliderLinear3::Create(GView* parent, const TInfo& info, unsigned long id) {
    return GRP<GFXSliderLinear3>(new GFXSliderLinear3(parent, info, id));
}

GFXSliderLinear3::~GFXSliderLinear3() = default;

GSliderLinear::Point GFXSliderLinear3::PlaceBar(long valueId, const GImage& bar) const {
    return {0, GetValuePos(valueId).y - static_cast<float>(bar.GetHeight()) / 2};
}

GSliderLinear::Point GFXSliderLinear3::PlaceRest(long, const GImage&) const { return {0, 0}; }
