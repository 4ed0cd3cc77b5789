#pragma once
// Twelve values on three rings in three 70-degree sectors round one
// centre: a top, a right and a left sector, each with an inner, a middle
// and an outer ring. The middle-ring values 0, 3 and 6 turn a thumb image;
// the inner (1, 4, 7), outer (2, 5, 8) and extra (9) values show as small
// pointers and only while their show flag is on; values 10 and 11 show as
// dots on the middle ring and are never grabbed.
//
// Optional switches the creator may add: value 12 shows the dots while at
// its maximum (a missing value counts as on), value 13 makes them large
// while above its minimum.

#include <array>

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/drawing/line_info_mixin.h"

class GKessaSectorKnob : public GSliderRadial, public GImageArrayMixin, public GLineInfoMixin {
public:
    static constexpr long kValues = 12;
    static constexpr long kThumbImage = 0;
    static constexpr long kDotSwitch = 12;
    static constexpr long kLargeDotSwitch = 13;

    GKessaSectorKnob(GView* parent, const TInfo& info, long tag);

    using GImageArrayMixin::GetImageOffset;
    using GImageArrayMixin::SetImageOffset;

    bool SetShowInner(bool show) { return SetFlag(showInner_, show); }
    bool SetShowOuter(bool show) { return SetFlag(showOuter_, show); }
    bool SetShowExtra(bool show) { return SetFlag(showExtra_, show); }
    bool IsShown(long id) const;
    static bool IsThumbValue(long id) { return id == 0 || id == 3 || id == 6 || id == 10 || id == 11; }
    static bool IsDotValue(long id) { return id == 10 || id == 11; }
    bool IsDotSwitchOn() const { return GetValue(kDotSwitch) == GetMaxValue(kDotSwitch); }
    bool IsDotLarge() const { return GetValue(kLargeDotSwitch) > GetMinValue(kLargeDotSwitch); }

    // The pointer of an inner or outer value: its tip on the radius at the
    // angle, its base inset towards the centre (a negative inset puts the
    // base outside), spread by halfWidth degrees each side.
    static std::array<GGeoPoint<float>, 3> PointerTriangle(const GGeoPoint<float>& centre, float radius, float angle,
                                                           float inset, float halfWidth);

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;
    // Fine drags halve the step of the ring values; the extra and dot
    // values keep the plain motion.
    float GetMouseScale(long id, long mode) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;

protected:
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    bool SetFlag(bool& flag, bool value);
    // Shown, grabbable and drawn as arc and thumb or pointer.
    bool IsRingValue(long id) const { return id < GetGeometrieCount() && IsShown(id) && !IsDotValue(id); }
    void DrawPointer(GPort& port, long id);

    bool showInner_ = false;
    bool showOuter_ = false;
    bool showExtra_ = false;
};
