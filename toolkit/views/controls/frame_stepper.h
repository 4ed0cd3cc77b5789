#pragma once
// A picture that steps through the columns of a multi-image, one per click,
// wrapping to the first: the value is the column shown plus the minimum.
// A momentary stepper keeps its last column as its pressed look and steps
// when the press ends; any other steps at the press.

#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GFrameStepper : public GControl, public GImageArrayMixin {
public:
    GFrameStepper(GView* parent, const TInfo& info, long senderId, bool momentary);
    ~GFrameStepper() override = default;

    virtual bool IsMomentary() const { return mode_ == kMomentary; }
    virtual void SetMomentary(bool momentary);
    long GetFrameIndex() const { return frameIndex_; }
    long GetPressed() const { return pressed_; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot&, bool, bool) override {}
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    // A value set from outside (a preset, the host) shows its column.
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    static constexpr unsigned long kMomentary = 0x1;

    // The next column, wrapping; the value follows with a message.
    void Advance();
    long ColumnCount() const;

    unsigned long mode_ = 0;
    long pressed_ = 0;
    long frameIndex_ = 0;
};
