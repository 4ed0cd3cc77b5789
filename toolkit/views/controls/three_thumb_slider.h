#pragma once
// A horizontal slider with three thumbs on one line, drawn from images: a
// low end (value 0), a high end (value 1) and a middle thumb (value 2) that
// always sweeps the line between the two ends, so that the slider shows a
// range and a position inside it. A band between the ends shows the
// range, a second band from the low end to the middle thumb the position.
// A press on the band between the ends drags both together.
//
// Images by id: 0, 1 and 2 the thumbs of values 0, 1 and 2; 3 the range
// band; 4 the position band. Value 1 never falls below value 0.

#include <string>

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_linear.h"

class GTKQ4SliderLinear3 : public GSliderLinear, public GImageArrayMixin {
public:
    enum GPart : long { kLowThumb = 1, kHighThumb = 2, kMiddleThumb = 3, kBand = 4 };
    enum GImageId : long { kLowImage = 0, kHighImage = 1, kMiddleImage = 2, kRangeBand = 3, kPositionBand = 4 };

    // Three values over 0..0; the creator registers a track per value and
    // sets the ranges and images.
    GTKQ4SliderLinear3(GView* parent, const TInfo& info, unsigned long tag);
    ~GTKQ4SliderLinear3() override;

    using GSliderLinear::GetThumbOffset;
    using GSliderLinear::SetThumbOffset;

    void Draw(GPort* port) override;
    bool CanOpen() override;
    GHotSpot HitTestHotSpot(const Point& point) override;
    // During a band drag the three texts, low ... middle ... high.
    std::string GetToolTipText(long id) const override;

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;

private:
    // Where a thumb's image sits: its value position less its offset.
    Point ImagePos(long id) const;
    // The middle thumb's track runs from 4 pixels right of the low thumb's
    // image to 8 pixels left of the high thumb's; its value keeps its
    // place along the new track.
    void LayOutMiddleTrack();
    // The value under x on the track of the id, unclamped; false for a
    // track of no length.
    bool ValueAtX(float x, long id, long& value) const;
    void TrackBand(float x);
};
