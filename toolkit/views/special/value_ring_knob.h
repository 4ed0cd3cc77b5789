#pragma once
// The knob of the ring-modulator editor, drawn from images: a face that
// turns with the value, a lit ring from a reference angle to the value, a
// reflection that repeats every 45 degrees, a background chosen by a
// second value, and the value's text in a central area. Besides the knob's
// thumb, inside and ring drags, a vertical drag in the value area moves
// the value from where the press found it: 64 pixels cover the larger of
// its distances to the two ends of the range, upward increasing.
//
// Values: 0 the knob's value; 1 chooses the background (image 6 at its
// maximum, else 7). Images: 0 the face (tiles over one turn), 4 the
// reflection (tiles over 45 degrees), 5 the lit ring, 6 and 7 backgrounds.

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/drawing/text_info_mixin.h"

class GQdrRingKnob : public GSliderRadial, public GImageArrayMixin, public GTextInfoMixin {
public:
    enum GImageId : long {
        kFaceImage = 0,
        kReflectionImage = 4,
        kRingImage = 5,
        kFullBackground = 6,
        kBackground = 7,
    };
    enum GRingKnobPart : long { kValueAreaPart = 14 };

    // Two values over 0..0; the creator adds the knob record and the ranges.
    GQdrRingKnob(GView* parent, const TInfo& info, long senderId);
    ~GQdrRingKnob() override;

    // The table's image offsets and the record's have the same name.
    using GImageArrayMixin::GetImageOffset;
    using GImageArrayMixin::SetImageOffset;

    // False when the area is the one already set.
    bool SetValueArea(const GGeoRect<float>& area);
    const GGeoRect<float>& GetValueArea() const { return valueArea_; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;
    // Mode -1 the base scale, any other half the motion.
    float GetMouseScale(long id, long mode) override;

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;
    // A new look recolours images 0 to 3.
    void HandleStyleChanged(long style, long tag) override;

private:
    Point AreaCentre() const;
    void TrackValueArea();
    // The tile of a strip of the given count for a position 0..1; a whole
    // position keeps the last tile.
    static long Column(const GRP<GImage>& image, float position);
    void DrawRing(const GRP<GImage>& canvas);
    void DrawValueText(const GRP<GImage>& canvas);

    GGeoRect<float> valueArea_;
    GRP<GImage> held_;
};
