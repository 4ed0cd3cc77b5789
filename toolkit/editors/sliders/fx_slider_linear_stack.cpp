#include "toolkit/editors/sliders/fx_slider_linear_stack.h"

#include "toolkit/editors/sliders/fx_thumb_hit.h"
#include "toolkit/editors/sliders/fx_value_order.h"
#include "toolkit/views/special/recolour_images.h"

GFXSliderLinearStack::GFXSliderLinearStack(GView* parent, const TInfo& info, unsigned long id, long thumbCount)
    : GSliderLinear(parent, info, static_cast<long>(id), thumbCount), thumbCount_(thumbCount) {}

GFXSliderLinearStack::~GFXSliderLinearStack() = default;

// The thumbs are tried in value order; a missing thumb image ends the
// search, so the thumbs after it cannot be grabbed either.
GControl::GHotSpot GFXSliderLinearStack::HitTestHotSpot(const Point& point) {
    for (long i = 0; i < thumbCount_; ++i) {
        if (!GetImage(i)) return {0, -1};
        const Point value = GetValuePos(i);
        if (GFXThumbHit(*this, i, point, value, GetThumbOffset(i))) {
            SetDragOffset({point.x - value.x, point.y - value.y});
            return {1, i};
        }
    }
    return {0, -1};
}

void GFXSliderLinearStack::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    GFXKeepValuesOrdered(*this, id, GFXValueOrder::kDescending, notify, force);
    GSliderLinear::UpdateValuePos(invalidate, notify, force, id);
}

void GFXSliderLinearStack::ApplyScale(float factor) {
    GSliderLinear::ApplyScale(factor);
    ScaleImages(factor);
}

void GFXSliderLinearStack::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GSliderLinear::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}

void GFXSliderLinearStack::HandleStyleChanged(long style, long tag) {
    RecolourImages(*this, 0, 4 * thumbCount_ - 1, style, tag);
}
