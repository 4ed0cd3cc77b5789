#include "toolkit/editors/sliders/fx_slider_double_linear2.h"

GFXSliderDoubleLinear2::GFXSliderDoubleLinear2(GView* parent, const TInfo& info, unsigned long id)
    : GFXSliderDoubleLinear(parent, info, id) {}

GFXSliderDoubleLinear2::~GFXSliderDoubleLinear2() = default;

void GFXSliderDoubleLinear2::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    GSliderLinear::UpdateValuePos(invalidate, notify, force, id);
}
