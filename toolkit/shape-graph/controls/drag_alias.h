#pragma once
// Stands in for another control while that control is dragged: it reacts to
// the mouse only inside its sensitive rectangle, shows its image 0 while the
// mouse hovers there, and while a press is handled it takes the size of its
// drag image rectangle and draws what lies behind that rectangle, so that
// the picture the drag machinery takes of it is that piece of background.
// Otherwise it is transparent.

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/core/view.h"

class GViewDragAlias : public GView, public GImageArrayMixin {
public:
    GViewDragAlias(GView* parent, const TInfo& info);
    ~GViewDragAlias() override;

    // rect in the parent's coordinates; true when any side changed.
    bool SetDragImageRect(const Rect& rect);
    const Rect& GetDragImageRect() const { return dragImageRect_; }
    // rect in local coordinates; the view's bounds at first.
    bool SetSensitiveRect(const Rect& rect);
    const Rect& GetSensitiveRect() const { return sensitiveRect_; }
    bool SetDragFactor(float factor);
    float GetDragFactor() const { return dragFactor_; }
    // 1 takes the drag image rectangle's size, 0 the size the view was
    // built with; true when the state changed.
    bool SetPressed(long pressed);
    long GetPressed() const { return pressed_; }
    bool IsHovered() const { return hover_; }

    // Presses outside the sensitive rectangle or with another button than
    // the left one are not taken.
    bool ProcessMouseDown(const GMouseDownEvent& event) override;
    bool ProcessLongClick(const GMouseDownEvent& event) override;
    bool ProcessMouseUp(const GMouseUpEvent& event) override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    void Draw(GPort* port) override;

private:
    bool TakesPress(const GMouseDownEvent& event) const;
    // What lies behind the drag image rectangle, drawn at the view's origin.
    void DrawBehindDragImageRect(GPort* port);

    bool hover_ = false;
    Rect sensitiveRect_;
    float dragFactor_ = 0;
    long pressed_ = 0;
    Rect dragImageRect_;
    Rect normalFrame_;
};
