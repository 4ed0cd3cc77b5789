#pragma once
// The synthesizer editor's two-thumb sliders.
//
// GKessaDoubleSlider is the range slider whose span, when grabbed, moves
// only the upper value (1); thumbs are grabbed as in the range slider.
//
// GKessaDoubleSlider2 lets its thumbs pass each other and turns into a
// one-thumb slider while its value 2 (added by its creator) is at its
// minimum: thumb 1 is then hidden and every grab moves value 0. Values
// other than 0 and 1 never move a thumb. Its bar is image 2 revealed over
// the span, or a line in the style of the hot-spot state, faded to a third
// while disabled.

#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/sliders/fx_slider_double_linear2.h"

class GKessaDoubleSlider : public GFXSliderDoubleLinear {
public:
    GKessaDoubleSlider(GView* parent, const TInfo& info, long tag);

    GHotSpot HitTestHotSpot(const Point& point) override;

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
};

class GKessaDoubleSlider2 : public GFXSliderDoubleLinear2 {
public:
    static constexpr long kModeValue = 2;

    GKessaDoubleSlider2(GView* parent, const TInfo& info, long tag);

    // A slider without the mode value keeps both thumbs.
    bool IsSingle() const { return HasValue(kModeValue) && GetValue(kModeValue) <= GetMinValue(kModeValue); }

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;

protected:
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;

private:
    GRGB BarColour(const GILine& shown) const;
    void DrawThumb(const GRP<GImage>& canvas, long id);
};
