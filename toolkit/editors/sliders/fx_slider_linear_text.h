#pragma once
// The effect slider that writes its value beside its thumb: a thumb image
// on a straight track, a bar image that shows from the value down to the
// bottom of the slider, and the value with its unit in a 33 x 12 box at
// the value position plus the text offset. The box shows only while the
// text style of the current hot-spot state names a font. A press on the
// thumb or anywhere else on the slider grabs the value where it is: hot
// spot (1, 0).
//
// Images by id: 0 thumb, 2 value bar (ids 0 and 2 take the editor's
// colour scheme). Text part 0, by hot-spot state: font, size, text colour
// and, as second colour, the box's fill.

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_linear.h"
#include "toolkit/views/drawing/text_info_mixin.h"

class GFXSliderLinearText : public GSliderLinear, public GImageArrayMixin, public GTextInfoMixin {
public:
    enum GImageId : long { kThumbImage = 0, kBarImage = 2 };
    static constexpr float kTextWidth = 33;
    static constexpr float kTextHeight = 12;

    GFXSliderLinearText(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& start,
                        const GGeoPoint<float>& end, const GGeoPoint<float>& textOffset);
    // With one reference added for the caller.
    static GRP<GFXSliderLinearText> Create(GView* parent, const TInfo& info, unsigned long id,
                                           const GGeoPoint<float>& start, const GGeoPoint<float>& end,
                                           const GGeoPoint<float>& textOffset);
    ~GFXSliderLinearText() override;

    using GImageArrayMixin::SetImageOffset;
    using GImageArrayMixin::GetImageOffset;
    using GSliderLinear::SetThumbOffset;
    using GSliderLinear::GetThumbOffset;

    const GGeoPoint<float>& GetTextOffset() const { return textOffset_; }
    // The slider writes its own value, so it needs no separate readout.
    bool ShowsValueText() const { return true; }
    // Its value box counts as a text being edited.
    bool IsEditing() const override { return true; }

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    bool HandleMouseMoved(const Point& point, long kind) override;
    void ApplyScale(float factor) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void HandleStyleChanged(long style, long tag) override;

private:
    void DrawValueBar(const GRP<GImage>& canvas);
    void DrawValueText(const GRP<GImage>& canvas);

    GGeoPoint<float> textOffset_;
};
