#include "plugins/delay/multitap/editor/multi_tap_delay_controls.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/images/image.h"
#include "toolkit/shape-graph/controls/multi_tap_graph.h"
#include "toolkit/views/core/events.h"

namespace {

long ColumnsOf(const GRP<GImage>& image) { return std::max<long>(1, image->GetTileColumns()); }
long RowsOf(const GRP<GImage>& image) { return std::max<long>(1, image->GetTileRows()); }

}  // namespace

long ImageLookColumn(bool enabled, long hotSpotState, long columns) {
    const long look = enabled ? std::clamp(hotSpotState, 0L, 2L) : 3;
    return std::min(look, std::max(1L, columns) - 1);
}

long TapNumberRow(const std::string& text, long rows) {
    // strtol leaves 0 for a text that does not begin with a number.
    const long n = std::strtol(text.c_str(), nullptr, 10);
    return std::clamp(n - 1, 0L, std::max(1L, rows) - 1);
}

long TapLetterRow(const std::string& text, long rows) {
    if (text.empty()) return 0;
    // Bytes count as signed, so a UTF-8 tail byte lies before 'A'.
    const long c = static_cast<signed char>(text.back());
    return c >= 'A' ? std::min(c - 'A', std::max(1L, rows) - 1) : 0;
}

// ---- Parameter button ----

GMultiTapDelayImageButton::GMultiTapDelayImageButton(GView* parent, const TInfo& info, long tag, long kind)
    : GImageButton(parent, info, tag, kind) {}

bool GMultiTapDelayImageButton::SetLinkedGraph(ZUZGraphMultiTapDelay* graph) {
    if (!graph || graph == linkedGraph_) return false;
    linkedGraph_ = graph;
    return true;
}

// The click first brings the button's graph to the front, then works the
// button as any image button.
bool GMultiTapDelayImageButton::HandleClick(const GHotSpot& hotSpot) {
    if (selection_ >= 0 && HasValue(1)) {
        SetValue(selection_, true, true, true, 1, kDiscreteEdit);
        EndEdit(kDiscreteEdit);
    }
    return GImageButton::HandleClick(hotSpot);
}

// ---- Tap-time field ----

GMultiTapDelayTextControl::GMultiTapDelayTextControl(GView* parent, const TInfo& info, long senderId, long fontId,
                                                     bool editable)
    : GTextControl(parent, info, senderId, fontId, editable) {}

long GMultiTapDelayTextControl::GetDisplayValue() const {
    const long value = GetValue(0);
    if (!IsSynced()) return value;
    // Integer part of (r + step / 2) / step: halves round up.
    return step_ * static_cast<long>((value + step_ * 0.5) / step_);
}

bool GMultiTapDelayTextControl::HandleKeyDown(const GKeyDownEvent& event) {
    if (!IsSynced()) return GTextControl::HandleKeyDown(event);
    const unsigned char key = event.GetKey();
    if (key != '+' && key != '-') return false;
    SetValue(GetValue(0) + (key == '+' ? step_ : -step_), true, true, true, 0, kDiscreteEdit);
    EndEdit(kDiscreteEdit);
    Invalidate();
    return true;
}

std::string GMultiTapDelayTextControl::GetValueDisplayText(long id) const {
    if (id != 0 || !stepText_ || !IsSynced()) return GTextControl::GetValueDisplayText(id);
    const long shown = GetDisplayValue();
    if (shown == GetValue(0)) return GTextControl::GetValueDisplayText(id);
    return stepText_(shown) + GetValueUnit(0);
}

// ---- Tap-number display ----

GMultiTapDelayTextControl2::GMultiTapDelayTextControl2(GView* parent, const TInfo& info, long senderId)
    : GTextControl(parent, info, senderId, 0, false) {}

bool GMultiTapDelayTextControl2::GetImageCell(TImageCell& cell) const {
    cell = {};
    const GRP<GImage> image = GetImage(0);
    if (!image) return false;
    cell.column = ImageLookColumn(IsEnabled(), GetHotSpotState(), ColumnsOf(image));
    if (HasValue(0)) cell.row = TapNumberRow(GetValueText(0), RowsOf(image));
    return true;
}

// The picture alone: the number is in the image.
void GMultiTapDelayTextControl2::Draw(GPort* port) {
    TImageCell cell;
    if (port && GetImageCell(cell)) DrawImageFrameInPort(port, {0, 0}, 0, cell.column, cell.row);
}

// ---- Tap-letter menu ----

GMultiTapDelayPopUpMenu::GMultiTapDelayPopUpMenu(GView* parent, const TInfo& info, long senderId,
                                                 const Rect& textRect, const Point& menuOffset)
    : GImagePopUpMenu(parent, info, senderId, textRect, menuOffset, true, false, false) {}

bool GMultiTapDelayPopUpMenu::GetImageCell(TImageCell& cell) const {
    cell = {};
    const GRP<GImage> image = GetImage(0);
    if (!image) return false;
    cell.column = ImageLookColumn(IsEnabled(), GetHotSpotState(), ColumnsOf(image));
    if (HasValue(0)) cell.row = TapLetterRow(GetValueText(0), RowsOf(image));
    return true;
}

bool GMultiTapDelayPopUpMenu::GetImageFrame(long* column, long* row) {
    TImageCell cell;
    const bool drawn = GetImageCell(cell);
    *column = cell.column;
    *row = cell.row;
    return drawn;
}

// ---- Tap context menu ----

GMultiTapDelayContextMenu::GMultiTapDelayContextMenu(GView* owner, long menuId, bool coverOwner, bool openOnAnyButton,
                                                     bool passClickOn)
    : GContextMenu(owner, menuId, coverOwner, openOnAnyButton, passClickOn) {}

bool GMultiTapDelayContextMenu::HandleMouseDown(const GMouseDownEvent& event) {
    if (!linkedGraph_) return false;
    const Rect& frame = linkedGraph_->GetFrame();
    const Point at = event.GetPositionF();
    const long tap = linkedGraph_->TapIndexAt({at.x - frame.left, at.y - frame.top});
    if (tap < 0) return false;
    if (HasValue(2)) {
        SetValue(tap, true, true, true, 2, kDiscreteEdit);
        EndEdit(kDiscreteEdit);
    }
    linkedGraph_->SelectTap(tap, false);
    linkedGraph_->Invalidate();
    return GContextMenu::HandleMouseDown(event);
}
