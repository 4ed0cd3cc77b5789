#pragma once
// A control without a look of its own that drives two other controls with
// one drag: the vertical distance from the press moves the first, the
// horizontal distance the second, each from its value at the press towards
// its maximum or minimum; about 96 pixels sweep from the press value to the
// end of the range. Up raises the first; right raises the second. The
// pad's own two values follow the targets silently, and the targets' edits
// begin and end with the pad's press. A target that was not found leaves
// its axis alone.

#include "toolkit/views/controls/control.h"

class GXYPad : public GControl {
public:
    // The share of the way to the end of the range one pixel moves.
    static constexpr float kSwingPerPixel = 0.01041f;

    // Values 0 and 1 over [0, 127].
    GXYPad(GView* parent, const TInfo& info, long senderId);
    ~GXYPad() override = default;

    // vertical moves with up and down, horizontal with left and right;
    // either may be null. Not owned: they must outlive the pad.
    void SetTargets(GControl* vertical, GControl* horizontal);
    GControl* GetVerticalTarget() const { return vertical_; }
    GControl* GetHorizontalTarget() const { return horizontal_; }

    void Draw(GPort*) override {}
    void BeginEdit(long editMode, long id) override;
    void EndEdit(long editMode) override;
    GHotSpot HitTestHotSpot(const Point& point) override;

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;

private:
    // The target's value a share of the way from the start towards the
    // end the swing points to (up to the whole way).
    static long SwungValue(const GControl& target, long start, float swing);
    void DriveTarget(GControl* target, long start, float swing, long padValueId);

    GControl* vertical_ = nullptr;
    GControl* horizontal_ = nullptr;
    long verticalStart_ = 0;
    long horizontalStart_ = 0;
};
