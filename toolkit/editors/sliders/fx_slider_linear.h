#pragma once
// The one-value slider and fader of the effect editors: a thumb image on a
// straight track, a value bar from the bar origin to the value and the
// rest of the track beyond it, each bar an image or, without one, a drawn
// line. Grabbing the thumb (an opaque pixel of it) is hot spot (1, 0); a
// press anywhere else on the slider is (2, 0) and grabs the value where it
// is, so the value never jumps to the pointer unless command is held.
//
// Images by id: 0 thumb, 2 value bar, 3 rest of the track (ids 0 to 4
// take the editor's colour scheme). Line parts: 0 value bar, 1 rest of the
// track, by hot-spot state; both start at width 0, so nothing is drawn
// until the editor gives a part a width.

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_linear.h"
#include "toolkit/views/drawing/line_info_mixin.h"

class GFXSliderLinear : public GSliderLinear, public GImageArrayMixin, public GLineInfoMixin {
public:
    enum GImageId : long { kThumbImage = 0, kBarImage = 2, kRestImage = 3 };
    enum GLinePart : long { kBarLine = 0, kRestLine = 1 };
    enum GPart : long { kThumbPart = 1, kElsewherePart = 2 };

    // One value on a track from start (the minimum) to end. The thumb
    // offset is set afterwards by the creator.
    GFXSliderLinear(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& start,
                    const GGeoPoint<float>& end);
    // With one reference added for the caller.
    static GRP<GFXSliderLinear> Create(GView* parent, const TInfo& info, unsigned long id,
                                       const GGeoPoint<float>& start, const GGeoPoint<float>& end);
    ~GFXSliderLinear() override;

    // The image table and the track have setters of the same name.
    using GImageArrayMixin::SetImageOffset;
    using GImageArrayMixin::GetImageOffset;
    using GSliderLinear::SetThumbOffset;
    using GSliderLinear::GetThumbOffset;

    // The rectangle the drawn and imaged bars stay inside (the local bounds
    // until set); answers whether it changed.
    bool SetTrackRect(const GGeoRect<float>& rect);
    const GGeoRect<float>& GetTrackRect() const { return trackRect_; }

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    bool HandleMouseMoved(const Point& point, long kind) override;
    void ApplyScale(float factor) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void HandleStyleChanged(long style, long tag) override;

private:
    void DrawValueBar(const GRP<GImage>& canvas);
    void DrawRestOfTrack(const GRP<GImage>& canvas);
    // The line of a part, for the current hot-spot state, in the colour the
    // slider shows it in, between the two points kept inside the track
    // rectangle.
    void DrawPartLine(const GRP<GImage>& canvas, long part, Point from, Point to);

    GGeoRect<float> trackRect_;
};
