#pragma once
// A slider and a knob that draw themselves through their image tables from
// strips of tiles made in the test, each tile one flat colour, so that a
// pixel tells which tile was drawn and where. The slider grabs its thumb wherever it is pressed (as the
// image-drawn sliders do) unless told to track the pointer itself; the knob
// answers the three parts of a knob: the thumb, the area inside the inner
// radius and the ring between the inner and the outer radius.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_linear.h"
#include "toolkit/views/controls/slider_radial.h"

namespace striptest {

// A multi-image of tiles of tileWidth x tileHeight side by side, one per
// colour, framed by the one-pixel separator lines that decoded pictures
// of several tiles carry.
inline GRP<GImage> MakeStrip(long tileWidth, long tileHeight, std::initializer_list<GRGB> colours) {
    const long count = static_cast<long>(colours.size());
    GRP<GImage> strip = GImage::CreateBlank(count * (tileWidth + 1) + 1, tileHeight + 2, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    const GMode copy(kModeSrc, 255);
    long column = 0;
    for (const GRGB& colour : colours) {
        for (long y = 0; y < tileHeight; ++y)
            for (long x = 0; x < tileWidth; ++x)
                strip->SetPixel(column * (tileWidth + 1) + 1 + x, 1 + y, colour, copy);
        ++column;
    }
    strip->SetTileGrid(count, 1, tileWidth, tileHeight);
    return strip;
}

inline float Distance(const GGeoPoint<float>& a, const GGeoPoint<float>& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// One track over one value. The thumb strip's tiles: 0 resting, 1 pressed,
// 2 disabled; the thumb tile's top-left sits at the value position less the
// thumb offset (half a tile).
class CStripSlider : public GSliderLinear, public GImageArrayMixin {
public:
    static constexpr long kThumbSize = 8;
    static constexpr long kThumbImage = 1;

    CStripSlider(GView* parent, long id, const Rect& frame, long senderId, const GGeoPoint<float>& start,
                 const GGeoPoint<float>& end, long min, long max, GRP<GImage> thumbs, GRGB face)
        : GSliderLinear(parent, id, frame, senderId, 1), face_(face) {
        SetImage(kThumbImage, thumbs, 0);
        AddGeometrie(start, end, {kThumbSize / 2.0f, kThumbSize / 2.0f}, 0);
        SetValueRange(min, min, max, 0);
    }

    // The part a press answers (1 unless changed).
    void SetPressPart(long part) { part_ = part; }
    // The tracked point becomes the pointer less this offset, wherever the
    // thumb is: (0, 0) tracks the pointer itself, a fraction reaches the
    // points between whole pixels.
    void TrackPointerLess(const Point& offset) {
        grabsThumb_ = false;
        pointerOffset_ = offset;
    }
    void SetCoarseDrag(bool on) { SetStateBit(kCoarseDrag, on); }

    GHotSpot HitTestHotSpot(const Point& p) override {
        const Rect bounds = GetBounds();
        if (p.x < bounds.left || p.x >= bounds.right || p.y < bounds.top || p.y >= bounds.bottom) return {0, 0};
        const Point value = GetValuePos(0);
        SetDragOffset(grabsThumb_ ? Point{p.x - value.x, p.y - value.y} : pointerOffset_);
        return {part_, 0};
    }

    void Draw(GPort* port) override {
        port->GIFill::SetColor(face_);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
        const long column = !IsEnabled() ? 2 : IsTracking() ? 1 : 0;
        const Point value = GetValuePos(0), offset = GetThumbOffset(0);
        DrawImageFrameInPort(port, {value.x - offset.x, value.y - offset.y}, kThumbImage, column, 0);
    }

protected:
    // The pressed look comes with the press and goes with the release.
    void TrackMouseBegin(const GHotSpot&) override { Invalidate(); }
    void EndAction(const GHotSpot& hotSpot, bool inside) override {
        GSliderLinear::EndAction(hotSpot, inside);
        Invalidate();
    }

private:
    GRGB face_;
    long part_ = 1;
    bool grabsThumb_ = true;
    Point pointerOffset_;
};

// One knob over one value. The cap strip's tile follows the value angle
// (tile = angle with offset / 360 of the strip, as image-drawn knobs pick
// their frame); the dot strip's first tile marks the thumb position.
class CStripKnob : public GSliderRadial, public GImageArrayMixin {
public:
    static constexpr long kDotSize = 6;
    static constexpr long kCapImage = 0;
    static constexpr long kDotImage = 2;
    static constexpr float kThumbHitRadius = 5.0f;

    CStripKnob(GView* parent, long id, const Rect& frame, long senderId, const GGeoPoint<float>& centre,
               float radius, float startAngle, float endAngle, long direction, long min, long max,
               GRP<GImage> caps, long capSize, GRP<GImage> dot, GRGB face)
        : GSliderRadial(parent, id, frame, senderId, 1), capSize_(capSize), face_(face) {
        SetImage(kCapImage, caps, 0);
        SetImage(kDotImage, dot, 0);
        AddGeometrie(centre, radius, startAngle, startAngle, endAngle, direction, 0);
        SetThumbOffset({kDotSize / 2.0f, kDotSize / 2.0f}, 0);
        SetValueRange(min, min, max, 0);
    }

    long CapColumn() const {
        const long columns = GetImage(kCapImage)->GetTileColumns();
        const long column = static_cast<long>(GetValueAngleWithOffset(0) / 360.0f * static_cast<float>(columns));
        return std::clamp(column, 0L, columns - 1);
    }

    GHotSpot HitTestHotSpot(const Point& p) override {
        const Point thumb = GetThumbPos(0), centre = GetCenter(0);
        if (Distance(p, thumb) <= kThumbHitRadius) {
            SetDragOffset({p.x - thumb.x, p.y - thumb.y});
            return {kThumbPart, 0};
        }
        const float d = Distance(p, centre);
        if (d <= GetInnerRadius(0)) {
            SetDragOffset({p.x - centre.x, p.y - centre.y});
            return {kVerticalPart, 0};
        }
        if (d <= GetOuterRadius(0)) return {kRingPart, 0};
        return {0, 0};
    }

    void Draw(GPort* port) override {
        port->GIFill::SetColor(face_);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
        const Point centre = GetCenter(0), thumb = GetThumbPos(0), offset = GetThumbOffset(0);
        const float half = static_cast<float>(capSize_) / 2.0f;
        DrawImageFrameInPort(port, {centre.x - half, centre.y - half}, kCapImage, CapColumn(), 0);
        DrawImageFrameInPort(port, {thumb.x - offset.x, thumb.y - offset.y}, kDotImage, 0, 0);
    }

private:
    long capSize_;
    GRGB face_;
};

}  // namespace striptest
