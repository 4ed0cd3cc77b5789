#pragma once
// A ready-made knob drawn from images: a background in its enabled or
// disabled look, a value ring (the ring image revealed from the knob's
// origin to the value, or an arc in the knob's line style when there is no
// ring image) and a cap whose tile follows the value angle. A press on an
// opaque pixel of the cap drags the thumb, one inside the inner radius
// drags vertically, one on the ring turns the knob round.
//
// Images by id: 0 cap (a tile per angle step over one turn), 2 value ring,
// 4 background (enabled first, disabled last). The ring image sits at the
// knob's second image offset (the ring offset), the background at its
// first.

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/drawing/line_info_mixin.h"

class GImageSliderRadial : public GSliderRadial, public GImageArrayMixin, public GLineInfoMixin {
public:
    enum GImageId : long { kCapImage = 0, kRingImage = 2, kBackgroundImage = 4 };

    GImageSliderRadial(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& centre, long radius,
                       float startAngle, float endAngle, long direction);
    ~GImageSliderRadial() override;

    // The image table and the knob record both have image offsets: the
    // table's by image id, the record's (where the background and the ring
    // sit) by record index.
    using GImageArrayMixin::SetImageOffset;
    using GImageArrayMixin::GetImageOffset;

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    void HandleStyleChanged(long style, long tag) override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    void ApplyScale(float factor) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;

private:
    void DrawRingImage(const GRP<GImage>& canvas);
    void DrawRingArc(const GRP<GImage>& canvas);
    // The cap's tile of the value angle; an angle of a whole turn keeps the
    // last tile.
    long CapColumn() const;

    GRP<GImage> held_;
};
