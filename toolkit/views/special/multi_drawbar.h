#pragma once
// A bank of up to nine organ drawbars in one control, one value per bar.
// A bar rises 64 pixels from its minimum to its maximum; it is grabbed by
// its own picture and set from the pointer's height, or set by a swipe
// below or beside the bars, which sets every bar whose right edge the
// pointer passes to the pointer's height. Drawn from the image table:
//
//   1 shaft, 2 slot (at the top of the control), 3 shaft overlay,
//   4 / 5 / 6 the handles of the three colours

#include <vector>

#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GMPL5MultiDrawbar : public GControl, public GImageArrayMixin {
public:
    static constexpr long kMaxDrawbars = 9;
    static constexpr float kTravel = 64.0f;  // pixels from the minimum to the maximum
    enum GPart : long { kBarPart = 1, kSwipePart = 2 };

    struct GDrawbar {
        GGeoRect<float> rect;
        long index = 0;   // the value id
        long colour = 0;  // 0, 1 or 3: the handle image
        bool pressed = false;
    };

    // count values, each 0 in 0..0 until the creator sets the ranges; a
    // count beyond the nine places of the bank is held to nine.
    GMPL5MultiDrawbar(GView* parent, const TInfo& info, long tag, long count);

    const std::vector<GDrawbar>& GetDrawbars() const { return drawbars_; }
    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;

protected:
    bool HandleMouseMoved(const Point&, long) override { return false; }
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    // Sets a bar's value as a mouse edit; shows it at once when it changed
    // or when another bar was shown last.
    void SetBarValue(long bar, long value);
    void TrackBar(long bar, float y);
    void TrackSwipe(float x, float y);
    void ClearPressed();

    GGeoRect<float> bounds_;
    long trackedBar_ = 0;
    long lastRedrawnBar_ = -1;
    std::vector<GDrawbar> drawbars_;
};
