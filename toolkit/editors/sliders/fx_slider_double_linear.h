#pragma once
// The range slider of the effect editors: two thumbs bound a span, value 0
// at or below value 1, and the span between them can be dragged as a
// whole, keeping its width and stopping at both ends of the range.
//
// Hot spots: (1, 0) thumb 0, (2, 1) thumb 1, (3, 0) the span. A press
// beside the thumbs grabs the thumb on that side; with span dragging off,
// a press between the thumbs grabs the nearer one (thumb 0 on a tie).
// While the span is dragged the tooltip shows the upper value above the
// lower one.
//
// Images by id: thumbs 0 and 1 (a tile grid is drawn in two layers, its
// column 1 under its column 0 of both thumbs), 2 the bar between the
// thumbs; ids 0 to 8 take the editor's colour scheme. Without image 2 the
// bar is a line in the style of the hot-spot state.

#include "toolkit/editors/sliders/fx_span_bar.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_linear.h"

class GFXSliderDoubleLinear : public GSliderLinear, public GImageArrayMixin {
public:
    enum GImageId : long { kLowThumbImage = 0, kHighThumbImage = 1, kBarImage = 2 };
    enum GPart : long { kLowThumbPart = 1, kHighThumbPart = 2, kSpanPart = 3 };

    GFXSliderDoubleLinear(GView* parent, const TInfo& info, unsigned long id);
    // With one reference added for the caller.
    static GRP<GFXSliderDoubleLinear> Create(GView* parent, const TInfo& info, unsigned long id);
    ~GFXSliderDoubleLinear() override;

    using GImageArrayMixin::SetImageOffset;
    using GImageArrayMixin::GetImageOffset;
    using GSliderLinear::SetThumbOffset;
    using GSliderLinear::GetThumbOffset;

    // The bar's line for a hot-spot state (0 idle, 1 hovered, 2 pressed).
    bool SetLineInfo(const GILine& line, long state);
    const GILine& GetLineInfo(long state) const { return lines_.Get(state); }
    // On (the default): a press between the thumbs drags the span.
    void SetSpanDragEnabled(bool enabled) { spanDrag_ = enabled; }
    bool IsSpanDragEnabled() const { return spanDrag_; }

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;
    std::string GetToolTipText(long id) const override;

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;
    void ApplyScale(float factor) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void HandleStyleChanged(long style, long tag) override;

private:
    bool HitsThumb(const Point& point, long id) const;
    GHotSpot HitBesideThumbs(const Point& point);
    void TrackSpan();
    void DrawThumbs(const GRP<GImage>& canvas);

    bool spanDrag_ = true;
    GFXStateLines lines_;
};
