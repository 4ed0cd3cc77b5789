#include "toolkit/views/controls/text_control.h"

#include <algorithm>

#include "toolkit/views/controls/text_edit_attachment.h"
#include "toolkit/views/core/events.h"

GTextControl::GTextControl(GView* parent, const TInfo& info, long senderId, long fontId, bool editable)
    : GControl(parent, info, senderId, kUnboundValue, 0, kUnboundMax, 1), textRect_(GetBounds()) {
    if (fontId != 0) SetTextFont(fontId, 0, 0);
    if (editable) AttachInlineEditor();
}

// The inline editor is the text-edit attachment: it reaches the value
// through the value's own text conversion. The control owns it.
void GTextControl::AttachInlineEditor() {
    Attach(new GTextEditAttachment(0, kInlineEditorWidth * textRect_.Width(), {0, 0}, {}), nullptr, true);
}

void GTextControl::SetTextRect(const Rect& rect) {
    textRect_ = rect;
    Invalidate();
}

GIText GTextControl::GetTextStyle(long part, long state) {
    return GetTextInfo(part, IsAnyValueEnabled() ? state : 0);
}

long GTextControl::GetHotSpotState() const {
    if (GetHoverHotSpot().part <= 0) return 0;
    return GGetEventState().mouseButtonDown ? 2 : 1;
}

float GTextControl::GetMouseScale(long id, long mode) {
    return mode == -1 ? GControl::GetMouseScale(id, mode) : kFineScale;
}

// ---- Hover and presses ----

GControl::GHotSpot GReadoutHitTest(const GView::Rect& bounds, const GView::Point& point) {
    if (bounds.left <= point.x && point.x < bounds.right && bounds.top <= point.y && point.y < bounds.bottom)
        return {1, 0};
    return {point.y < bounds.top ? 2 : 3, 0};
}

GControl::GHotSpot GTextControl::HitTestHotSpot(const Point& point) {
    const GHotSpot hit = GReadoutHitTest(GetBounds(), point);
    // The state image shows the hover look.
    if (hit.part == 1 && HasImage(0)) Invalidate();
    return hit;
}

bool GTextControl::HandleMouseMoved(const Point& point, long kind) {
    const GHotSpot before = GetHoverHotSpot();
    const bool handled = GControl::HandleMouseMoved(point, kind);
    if (handled && !(GetHoverHotSpot() == before)) Invalidate();
    return handled;
}

void GTextControl::TrackMouseBegin(const GHotSpot&) {
    pressed_ = 2;
    dragBase_ = {GetStartValue(0), GetDragAnchor()};
    Invalidate();
}

void GTextControl::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    if (hotSpot.part == 2 || hotSpot.part == 3) {
        const long step = hotSpot.part == 2 ? 1 : -1;
        SetValue(GetStartValue(0) + step, true, true, true, 0, kMouseEdit);
        return;
    }
    if (SetValue(ComputeDragValue(), false, false, false, 0, kMouseEdit)) {
        BroadcastValue(false, 0);
        Invalidate();
    }
}

void GTextControl::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    pressed_ = 0;
    Invalidate();
}

// ---- The drag ----

// 0.2 steps per pixel within 15 pixels of the text's right edge, rising in
// a straight line to a 64th of the range at its left edge.
float GTextControl::DragSpeed(float range) const {
    const float width = textRect_.Width();
    const float distance = std::clamp(width - dragBase_.anchor.x, 0.0f, std::max(width, 0.0f));
    if (distance <= kSlowZone) return kSlowSpeed;
    return (range / 64.0f - kSlowSpeed) * (distance - kSlowZone) / (width - kSlowZone) + kSlowSpeed;
}

long GTextControl::ComputeDragValue() {
    const float range = static_cast<float>(GetValueRange(0));
    if (!(range > 0)) return GetValue(0);
    const Point& anchor = GetDragAnchor();
    if (anchor.x != dragBase_.anchor.x || anchor.y != dragBase_.anchor.y) dragBase_ = {GetValue(0), anchor};
    const float rise = anchor.y - GetCurrentMousePoint().y;
    return dragBase_.value + static_cast<long>(DragSpeed(range) * rise);
}
