#pragma once
// The mirrored slider of the effect editors: two thumbs that move
// symmetrically about the middle of the track between p1 and p2, both
// showing one value (the two values are always equal). At the minimum
// both thumbs sit at the middle; as the value grows thumb 0 moves toward
// p1 and thumb 1 toward p2. A press on a thumb's opaque pixels grabs it,
// hot spot (1, value id); thumb 0 lies on top and thumb 1 is tried first.
// Value texts and units always go to both values.
//
// Images by id: thumbs 0 and 1, 2 the bar between them (ids 0 to 4 take
// the editor's colour scheme). Without image 2 the bar is a line in the
// style of the hot-spot state.

#include "toolkit/editors/sliders/fx_span_bar.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_linear.h"

class GFXSliderMirrorLinear : public GSliderLinear, public GImageArrayMixin {
public:
    enum GImageId : long { kThumb0Image = 0, kThumb1Image = 1, kBarImage = 2 };

    GFXSliderMirrorLinear(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& p1,
                          const GGeoPoint<float>& p2);
    // With one reference added for the caller.
    static GRP<GFXSliderMirrorLinear> Create(GView* parent, const TInfo& info, unsigned long id,
                                             const GGeoPoint<float>& p1, const GGeoPoint<float>& p2);
    ~GFXSliderMirrorLinear() override;

    using GImageArrayMixin::SetImageOffset;
    using GImageArrayMixin::GetImageOffset;
    using GSliderLinear::SetThumbOffset;
    using GSliderLinear::GetThumbOffset;

    // The bar's line for a hot-spot state (0 idle, 1 hovered, 2 pressed).
    bool SetLineInfo(const GILine& line, long state);
    const GILine& GetLineInfo(long state) const { return lines_.Get(state); }

    // Whatever the id, both values take the text and unit.
    void SetValueTextAndUnit(const std::string& text, const std::string& unit, long id) override;

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;
    void ApplyScale(float factor) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void HandleStyleChanged(long style, long tag) override;

private:
    GFXStateLines lines_;
};
