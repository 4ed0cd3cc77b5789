#include "toolkit/editors/sliders/fx_slider_linear2.h"

GFXSliderLinear2::GFXSliderLinear2(GView* parent, const TInfo& info, unsigned long id)
    : GFXSliderLinearStack(parent, info, id, 2) {}

GRP<GFXSliderLinear2> GFXSliderLinear2::Create(GView* parent, const TInfo& info, unsigned long id) {
    return GRP<GFXSliderLinear2>(new GFXSliderLinear2(parent, info, id));
}

GFXSliderLinear2::~GFXSliderLinear2() = default;

// Both bars of a value run along its track, centred across it.
GSliderLinear::Point GFXSliderLinear2::PlaceBar(long valueId, const GImage& bar) const {
    const Point value = GetValuePos(valueId);
    if (IsHorizontal()) return {0, value.y - static_cast<float>(bar.GetHeight()) / 2};
    return {value.x - static_cast<float>(bar.GetWidth()) / 2, 0};
}

GSliderLinear::Point GFXSliderLinear2::PlaceRest(long valueId, const GImage& rest) const {
    return PlaceBar(valueId, rest);
}
