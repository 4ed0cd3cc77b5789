#pragma once
// A readout of one value (value 0): its display text (value text and unit)
// in a text rectangle over an optional state image. A vertical drag changes
// the value, slowly (0.2 per pixel) when the press lands near the right
// edge and fast (a 64th of the range per pixel) when it lands at the left,
// so one gesture serves both fine and coarse changes; shift halves the
// motion. An editable readout also lets the user type a value in place.
//
// Until its creator binds it to a parameter the value covers the whole
// positive 32-bit range and sits one below its top.

#include <cstdint>

#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/drawing/text_info_mixin.h"

// Part 1 inside the bounds (left and top inclusive); outside, part 2 above
// and part 3 anywhere else; the sub-part is value 0.
GControl::GHotSpot GReadoutHitTest(const GView::Rect& bounds, const GView::Point& point);

class GTextControl : public GControl, public GImageArrayMixin, public GTextInfoMixin {
public:
    static constexpr long kUnboundMax = 2147483647;
    static constexpr long kUnboundValue = kUnboundMax - 1;
    // The press-to-edge distance below which a drag moves at the slowest speed.
    static constexpr float kSlowZone = 15.0f;
    static constexpr float kSlowSpeed = 0.2f;
    // Fine adjustment (shift) moves the value at half the mouse motion.
    static constexpr float kFineScale = 0.5f;
    // The inline editor's field, and the widest text typed into it, in
    // text rectangle widths.
    static constexpr float kInlineEditorWidth = 1.5f;

    // fontId 0 keeps the toolkit's default font. An editable readout gets
    // an inline editor 1.5 times as wide as its text rectangle.
    GTextControl(GView* parent, const TInfo& info, long senderId, long fontId, bool editable);
    ~GTextControl() override = default;

    // The style of (part, state); the normal state's when no value is enabled.
    virtual GIText GetTextStyle(long part, long state);
    // The value a vertical drag that began inside the control has reached.
    virtual long ComputeDragValue();

    const Rect& GetTextRect() const { return textRect_; }
    void SetTextRect(const Rect& rect);
    long GetPressedState() const { return pressed_; }
    bool IsEditing() const override { return editing_; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;
    float GetMouseScale(long id, long mode) override;

protected:
    // The two looks of a multi-image readout that has them.
    static constexpr long kHoverColumn = 5;
    static constexpr long kPressedColumn = 6;
    static constexpr long kDisabledColumn = 3;

    // 0 nothing under the mouse, 1 hovered, 2 pressed.
    long GetHotSpotState() const;
    // The state image in the look's column (column 3 when disabled).
    void DrawStateImage(GPort* port, long look);
    // The display text in the style of the hover state, dimmed when the
    // control is disabled or inactive.
    void DrawValueText(GPort* port);

    bool HandleMouseMoved(const Point& point, long kind) override;
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void ValueTextChanged(long) override { Invalidate(); }
    bool GetShownText(TShownText& shown) override;

private:
    // Where the current drag counts from: the start value and the drag
    // anchor, both moved on when shift moves the anchor, so that fine
    // adjustment never makes the value jump.
    struct DragBase {
        long value = 0;
        Point anchor;
    };
    void AttachInlineEditor();
    float DragSpeed(float range) const;

    Rect textRect_;
    long pressed_ = 0;
    bool editing_ = true;
    DragBase dragBase_;
};
