#pragma once
// A control drawn as one frame of a multi-image: the column shows the look
// (normal, hovered, pressed, disabled) and the row the value. It reacts to
// the mouse and keys only while its value is enabled, so a parameter that
// is switched off shows its picture and nothing else; a press under way
// when that happens still ends.

#include "toolkit/views/controls/text_control.h"

class GImageControl : public GTextControl {
public:
    static constexpr long kHoverLookColumn = 1;
    static constexpr long kPressedLookColumn = 2;

    GImageControl(GView* parent, const TInfo& info, long senderId, bool editable);
    ~GImageControl() override = default;

    // The tile drawn now; false without image 0.
    virtual bool GetImageFrame(long* column, long* row);
    using GImageArrayMixin::GetImageFrame;

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;

protected:
    bool HandleMouseDown(const GMouseDownEvent& event) override;
    bool HandleMouseUp(const GMouseUpEvent& event) override;
    bool HandleDoubleClick(const GMouseDownEvent& event) override;
    bool HandleMouseWheel(const GMouseWheelEvent& event) override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    bool HandleKeyDown(const GKeyDownEvent& event) override;
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;

private:
    bool Reacts() const { return IsValueEnabled(0); }
};
