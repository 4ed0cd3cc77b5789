#pragma once
// What the effect sliders with two and three stacked thumbs share: one
// track per value (the creator adds them), thumbs that push each other so
// that the values never increase with the value id, and per value a bar
// image before its thumb and a rest image after it. A press on a thumb's
// opaque pixels grabs that value, hot spot (1, value id); the track around
// the thumbs grabs nothing.
//
// Images by id: thumbs 0 .. n-1, then the value bars and the rest bars of
// the values in order (see the two classes); all of them take the
// editor's colour scheme.

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_linear.h"

class GFXSliderLinearStack : public GSliderLinear, public GImageArrayMixin {
public:
    ~GFXSliderLinearStack() override;

    using GImageArrayMixin::SetImageOffset;
    using GImageArrayMixin::GetImageOffset;
    using GSliderLinear::SetThumbOffset;
    using GSliderLinear::GetThumbOffset;

    long GetThumbCount() const { return thumbCount_; }
    long GetBarImageId(long valueId) const { return thumbCount_ + valueId; }
    long GetRestImageId(long valueId) const { return 2 * thumbCount_ + valueId; }

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    GFXSliderLinearStack(GView* parent, const TInfo& info, unsigned long id, long thumbCount);

    // Where a value's bar and rest images are placed: their clip already
    // keeps each to its side of the value.
    virtual Point PlaceBar(long valueId, const GImage& bar) const = 0;
    virtual Point PlaceRest(long valueId, const GImage& rest) const = 0;

    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;
    void ApplyScale(float factor) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void HandleStyleChanged(long style, long tag) override;

private:
    void DrawBars(const GRP<GImage>& canvas, long valueId);

    long thumbCount_;
};
