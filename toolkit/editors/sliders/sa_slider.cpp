#include "toolkit/editors/sliders/sa_slider.h"

GSaSlider::GSaSlider(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& a,
                     const GGeoPoint<float>& b, const GGeoPoint<float>&)
    : GFXSliderLinear(parent, info, id, b, a) {}

GRP<GSaSlider> GSaSlider::Create(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& a,
                                 const GGeoPoint<float>& b, const GGeoPoint<float>& c) {
    return GRP<GSaSlider>(new GSaSlider(parent, info, id, a, b, c));
}

GSaSlider::~GSaSlider() = default;
