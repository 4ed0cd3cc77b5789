#pragma once
// A knob with a main value and up to five values on a ring around it. Its
// main value (1) shows as an arc on a 306-degree travel and a small thumb
// riding inside it; value 0 shares that travel as a dot only; values 2 and
// 3 turn in the left and right sectors of the outer ring, value 6 in its
// bottom sector, values 4 and 5 show there as dots.
//
// The control is made with a count word n and holds n - 3 values; of these
// the last three are switches (m = n - 6 being the first of them):
//   value m      large dots while above its minimum
//   value m + 1  the bottom sector (value 6) while below n
//   value m + 2  the dots while at its maximum
// A geometry exists only while the control has a value of its index, so a
// smaller n leaves the outer values out.
//
// Images: 3 the background strip (its last frame while disabled), 0 the
// thumb strip of value 1, 4 that of the outer values; frames by angle.

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/drawing/line_info_mixin.h"

class GKessaModKnob : public GSliderRadial, public GImageArrayMixin, public GLineInfoMixin {
public:
    enum GImageId : long { kMainThumbImage = 0, kBackgroundImage = 3, kOuterThumbImage = 4 };
    static constexpr long kMainValue = 1;
    static constexpr long kGeometries = 7;
    static constexpr float kDiscRadius = 19;
    static constexpr float kRingRadius = 26;
    static constexpr float kOuterRadius = 42;

    GKessaModKnob(GView* parent, const TInfo& info, long tag, const GGeoPoint<float>& centre, long countWord);

    using GImageArrayMixin::GetImageOffset;
    using GImageArrayMixin::SetImageOffset;

    bool SetCountWord(long n);
    long GetCountWord() const { return countWord_; }
    // The first switch value: the values below it are the knob's geometries.
    long GetFirstSwitch() const { return GetValueCount() - 3; }
    bool IsLastSwitchOn() const;
    bool IsSixthShown() const;
    bool IsDotLarge() const;
    static bool IsDotGeometry(long id) { return id == 0 || id == 4 || id == 5; }

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;
    // Fine and coarse drags slow the outer sectors to an eighth and a
    // quarter; the main values keep the plain motion.
    float GetMouseScale(long id, long mode) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;

protected:
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    // A geometry the control draws and hits: it exists and is not a switch.
    bool IsGeometryValue(long id) const { return id >= 0 && id < GetFirstSwitch() && id < GetGeometrieCount(); }
    bool IsOuterHittable(long id) const;
    GRGB ArcColour(long id) const;
    void DrawArcsAndThumbs(GPort& port, const GRP<GImage>& canvas);
    void DrawDots(GPort& port);

    long countWord_ = 0;
};
