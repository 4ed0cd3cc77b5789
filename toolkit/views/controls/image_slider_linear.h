#pragma once
// A ready-made straight slider drawn from images: a background, a fill
// from the fill origin to the value (an image revealed over that span, or
// a line in the slider's line style when there is no fill image) and a
// thumb at the value. A press anywhere on the slider grabs the thumb where
// it is, so the value never jumps to the pointer.
//
// Images by id: 0 background and 1 thumb, each with the columns normal,
// hovered and disabled; 2 fill.

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_linear.h"
#include "toolkit/views/drawing/line_info_mixin.h"

class GImageSliderLinear : public GSliderLinear, public GImageArrayMixin, public GLineInfoMixin {
public:
    enum GImageId : long { kBackgroundImage = 0, kThumbImage = 1, kFillImage = 2 };
    enum GLook : long { kNormalLook = 0, kHoveredLook = 1, kDisabledLook = 2 };

    // One value on one track from trackStart (the minimum) to trackEnd.
    GImageSliderLinear(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& trackStart,
                       const GGeoPoint<float>& trackEnd);
    GImageSliderLinear(GView* parent, const TInfo& info, long senderId, const GGeoPoint<long>& trackStart,
                       const GGeoPoint<long>& trackEnd);
    ~GImageSliderLinear() override;

    // The image table and the track have setters of the same name.
    using GImageArrayMixin::SetImageOffset;
    using GImageArrayMixin::GetImageOffset;
    using GSliderLinear::SetThumbOffset;
    using GSliderLinear::GetThumbOffset;

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;
    // The column of the background and the thumb.
    long GetLook() const;

protected:
    void HandleStyleChanged(long style, long tag) override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    void ApplyScale(float factor) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;

private:
    void DrawFill(const GRP<GImage>& canvas);
    void DrawFillImage(const GRP<GImage>& canvas, const Point& origin, const Point& value);
    void DrawFillLine(const GRP<GImage>& canvas, const Point& origin, const Point& value);
};
