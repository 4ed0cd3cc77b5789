#pragma once
// One bar per band, side by side: a band's value is the height of its bar.
// A bar's thumb (its top, in the rightmost 7 pixels of the band) is dragged
// up and down; a press elsewhere in the band paints: every band whose thumb
// column the pointer crosses takes the value of the pointer's height. The
// top of the control is the maximum, the bottom the minimum. Value id i is
// band i.

#include <vector>

#include "toolkit/images/rgb.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GZELLMultiSlider : public GControl, public GImageArrayMixin {
public:
    enum HitKind : long { kNothing = 0, kThumb = 1, kPaint = 2 };
    // How far the thumb zone reaches left of a band's right edge and above
    // its top.
    static constexpr float kThumbWidth = 7.0f;
    static constexpr float kThumbAbove = 4.0f;
    // Bars sit this far in from each side.
    static constexpr float kMargin = 5.0f;
    // Painting follows the pointer this far above and below the control.
    static constexpr float kPaintReach = 100.0f;

    struct GBand {
        float left = 0, top = 0, right = 0, bottom = 0;
        long index = 0;
        bool highlighted = false;
    };

    GZELLMultiSlider(GView* parent, const TInfo& info, long id, const GRGB& barColour);
    ~GZELLMultiSlider() override;

    // Lays out n bands over the width, each from its value's height.
    void SetBandCount(long n);
    const std::vector<GBand>& GetBands() const { return bands_; }

    GHotSpot HitTestHotSpot(const Point& point) override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    void Draw(GPort* port) override;

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    float Height() const;
    float TopOf(long band) const;
    bool InThumbZone(const GBand& band, const Point& point) const;
    // The value at a height within the control, held to the band's range.
    long ValueAt(long band, float y) const;
    bool Highlight(long band);
    void SetBandValue(long band, long value);

    std::vector<GBand> bands_;
    GRGB barColour_;
    long hotBand_ = 0;
    long lastNotified_ = -1;
};
