#pragma once
// The synthesizer editor's string display: a horizontal string drawn as a
// curve (or a flat line) inside the string rectangle, thumbs that move
// along four rows (two above, two below the string), three exciter
// markers and two pickup markers, and a small box with the value of the
// grabbed thumb.
//
// Values: 0-11 the thumbs (6-11 grabbed; 0-5 shown only while value 20 is
// above its minimum and value 18 at its maximum, never grabbed; 2 and 3,
// and 8 and 9, move together); 12-14 the strengths of exciter markers 9-11
// and 15-17 their switches; the creator may add 18-21: 19 the curve's
// width, 20 the curve switch (the curve is drawn at its maximum), 21 a
// flag the display only reports.
//
// Images: image g is thumb g's picture; image 6's width also sizes the
// pickup markers.

#include <span>

#include "toolkit/drawing/attributes.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_linear.h"

class GKessaStringManipulator : public GSliderLinear, public GImageArrayMixin {
public:
    static constexpr long kValues = 18;
    static constexpr long kTopThumbSwitch = 18;
    static constexpr long kWidthValue = 19;
    static constexpr long kCurveSwitch = 20;
    static constexpr long kFlagValue = 21;

    GKessaStringManipulator(GView* parent, const TInfo& info, long tag, const GGeoRect<float>& stringRect);

    using GImageArrayMixin::GetImageOffset;
    using GImageArrayMixin::SetImageOffset;

    // Normalised string coordinates (x 0..1, y -1..1 upward) to pixels of
    // the string picture, whose origin is the rectangle's top-left corner.
    float ConvertXNormedToPixel(float x) const;
    float ConvertYNormedToPixel(float y) const;
    // Draws the string into its picture: the curve through the upper
    // samples (and back through the lower ones, closed) while the curve
    // switch is on, else a flat line at mid height. False without the
    // pictures, which the display takes from what lies under it when it
    // first draws.
    bool RenderString(std::span<const float> upper, std::span<const float> lower, float xStep);
    bool RenderFlatString() { return RenderString({}, {}, 0); }
    // 0.75 at value 19's minimum up to 6.75 at its maximum; 0.75 without a
    // range.
    float GetStringWidth() const;
    bool SetCurveColour(const GRGB& colour);
    bool SetPickupColour(const GRGB& colour);
    // The next string render only draws at half alpha.
    void DimNextRender() { dimNext_ = true; }

    bool IsCurveOn() const { return GetValue(kCurveSwitch) == GetMaxValue(kCurveSwitch); }
    bool AreTopThumbsShown() const;
    bool IsValue21On() const { return GetValue(kFlagValue) > GetMinValue(kFlagValue); }
    static bool IsRowIndex(long id) { return id >= 0 && id <= 5; }
    long GetGrabbedId() const { return grabbedId_; }
    const GRP<GImage>& GetStringImage() const { return stringImage_; }

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;
    // Fine and second drag modes divide the motion by the mode.
    float GetMouseScale(long id, long mode) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;

protected:
    void EndAction(const GHotSpot& hotSpot, bool inside) override;
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    float NormOf(long id) const;
    bool TakeStringBackground(const GRP<GImage>& canvas);
    void DrawExciters(GPort& port);
    void DrawPickups(GPort& port);
    void DrawValueBox(GPort& port);
    void DrawThumbs(const GRP<GImage>& canvas);

    GILine stringLine_;
    GGeoRect<float> rect_;
    GRGB pickupFill_{50, 200, 200, 200};
    GRGB markerColour_;
    bool dimNext_ = false;
    GRP<GImage> stringImage_;
    GRP<GImage> stringBackground_;
    long grabbedId_ = -1;
    bool coupling_ = false;
};
