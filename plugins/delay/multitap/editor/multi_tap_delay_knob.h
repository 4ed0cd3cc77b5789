#pragma once
// The multi-tap delay's feedback knob: a body picture and a film strip of
// the knob face whose tiles show the mark at each position of the turn, both
// standing still at the thumb offset, with the pointer line over them. The
// strip runs over the knob's own turn (its first tile at the start angle,
// its last at the end), so the tile follows the normalised value. A press on
// the face grabs the thumb; the rings round it turn or drag it as on the
// base knob.

#include "toolkit/editors/knobs/fx_knob.h"

class GMultiTapDelayKnob : public GFXKnob {
public:
    // The still picture under the face (the image the base uses for its arc).
    static constexpr long kBodyImage = kArcImage;

    GMultiTapDelayKnob(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& centre,
                       float radius, float startAngle, float endAngle, long direction);
    ~GMultiTapDelayKnob() override;

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    // Every drawing is of the whole knob: the face turns all over.
    void InvalidateChangeForRedrawNow() override { Invalidate(); }

private:
    long FaceColumn() const;
};
