// The cells of the matrix, presses and drags on them, hover and the column
// switches. Drawing is in edit_matrix_drawing.cpp.

#include "toolkit/views/special/edit_matrix.h"

#include <algorithm>
#include <cmath>

namespace {

// An inline editor may hold text half as wide again as the cell's text area.
constexpr float kEditWidthFactor = 1.5f;

}  // namespace

GEditMatrix::GEditMatrix(GView* parent, const TInfo& info, long tag) : GControl(parent, info, tag, 0, 0, 0, 1) {}

GEditMatrix::~GEditMatrix() { RemoveAllCells(); }

bool GEditMatrix::SetCellSize(float width, float height) {
    const GGeoPoint<float> size{width, height};
    if (geometry_.cellSize == size) return false;
    geometry_.cellSize = size;
    return true;
}

bool GEditMatrix::SetArea(const GGeoRect<float>& textRect) {
    if (geometry_.textRect == textRect) return false;
    geometry_.textRect = textRect;
    return true;
}

bool GEditMatrix::SetCellGeometry(const GGeoPoint<float>& upArrowOffset, const GGeoPoint<float>& downArrowOffset) {
    if (geometry_.upArrowOffset == upArrowOffset && geometry_.downArrowOffset == downArrowOffset) return false;
    geometry_.upArrowOffset = upArrowOffset;
    geometry_.downArrowOffset = downArrowOffset;
    return true;
}

// ---- Cells ----

GGeoPoint<float> GEditMatrix::CellOrigin(const CellKey& key) const {
    return {static_cast<float>(key.first) * geometry_.cellSize.x, static_cast<float>(key.second) * geometry_.cellSize.y};
}

bool GEditMatrix::AddCell(long column, long row, long valueId, const GGeoPoint<float>& offset) {
    const CellKey key{column, row};
    if (column < 0 || row < 0 || cells_.count(key) != 0) return false;
    auto cell = std::make_unique<TCell>();
    cell->valueId = valueId;
    cell->offset = offset;
    const GGeoPoint<float> o = CellOrigin(key);
    const GGeoRect<float>& text = geometry_.textRect;
    const GGeoRect<float> editRect{text.left + o.x, text.top + o.y, text.right + o.x, text.bottom + o.y};
    cell->editor = std::make_unique<GTextEditAttachment>(valueId, kEditWidthFactor * editRect.Width(),
                                                         GGeoPoint<float>(editRect.left, editRect.top), editRect);
    Attach(cell->editor.get(), nullptr, true);
    cells_[key] = std::move(cell);
    CountCells();
    return true;
}

bool GEditMatrix::RemoveCell(long column, long row) {
    const auto found = cells_.find({column, row});
    if (found == cells_.end()) return false;
    if (Contains(found->second->editor.get())) Detach(found->second->editor.get());
    cells_.erase(found);
    CountCells();
    return true;
}

bool GEditMatrix::RemoveAllCells() {
    if (cells_.empty()) return false;
    for (auto& [key, cell] : cells_)
        if (Contains(cell->editor.get())) Detach(cell->editor.get());
    cells_.clear();
    CountCells();
    return true;
}

GEditMatrix::TCell* GEditMatrix::FindCell(long column, long row) {
    const auto found = cells_.find({column, row});
    return found == cells_.end() ? nullptr : found->second.get();
}

void GEditMatrix::CountCells() {
    columnCount_ = 0;
    rowCount_ = 0;
    for (const auto& [key, cell] : cells_) {
        columnCount_ = std::max(columnCount_, key.first + 1);
        rowCount_ = std::max(rowCount_, key.second + 1);
    }
}

bool GEditMatrix::SetCurrentCell(const CellKey& cell) {
    if (currentCell_ == cell) return false;
    currentCell_ = cell;
    return true;
}

// ---- Arrows ----

bool GEditMatrix::ArrowsMayShow(const CellKey& key) const {
    return arrowMode_ == kArrowsOnEveryCell || (arrowMode_ == kArrowsOnCurrentCell && key == currentCell_);
}

bool GEditMatrix::UpArrowApplies(const CellKey& key, const TCell& cell) const {
    return ArrowsMayShow(key) && GetValue(cell.valueId) < GetMaxValue(cell.valueId);
}

bool GEditMatrix::DownArrowApplies(const CellKey& key, const TCell& cell) const {
    return ArrowsMayShow(key) && GetValue(cell.valueId) > GetMinValue(cell.valueId);
}

// ---- Presses, drags and hover ----

GControl::GHotSpot GEditMatrix::HitTestHotSpot(const Point& p) {
    const GGeoPoint<float>& size = geometry_.cellSize;
    if (size.x > 0 && size.y > 0 && p.x >= 0 && p.y >= 0) {
        const CellKey key{static_cast<long>(p.x / size.x), static_cast<long>(p.y / size.y)};
        const auto found = cells_.find(key);
        if (found != cells_.end() && IsUsable(*found->second)) {
            const TCell& cell = *found->second;
            SetCurrentCell(key);
            const GGeoPoint<float> o = CellOrigin(key);
            const GGeoPoint<float>& up = geometry_.upArrowOffset;
            const GGeoPoint<float>& down = geometry_.downArrowOffset;
            if (UpArrowApplies(key, cell) && HitTest({p.x - o.x - up.x, p.y - o.y - up.y}, kUpArrowImage, 0, 0))
                return {kUpArrowPart, cell.valueId};
            if (DownArrowApplies(key, cell) &&
                HitTest({p.x - o.x - down.x, p.y - o.y - down.y}, kDownArrowImage, 0, 0))
                return {kDownArrowPart, cell.valueId};
            return {kCellPart, cell.valueId};
        }
    }
    SetCurrentCell(kNoCell);
    return {0, -1};
}

void GEditMatrix::TrackMouseBegin(const GHotSpot& hotSpot) {
    const long selected = hotSpot.part != 0 ? currentCell_.first + 1 : 0;
    bool changed = SetValue(selected, false, true, true, kSelectedColumnValue, kMouseEdit);
    const long id = hotSpot.subPart;
    const long step = hotSpot.part == kUpArrowPart ? 1 : hotSpot.part == kDownArrowPart ? -1 : 0;
    changed = SetValue(GetValue(id) + step, false, true, true, id, kMouseEdit) || changed;
    dragStart_ = GetValue(id);
    if (changed) RedrawNow();
}

// One step per pixel from the value the press left, up raising it; back at
// the press point the value is the press's again.
void GEditMatrix::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    const long id = hotSpot.subPart;
    const float d = GetCurrentMousePoint().y - GetDragAnchor().y;
    if (SetValue(dragStart_ - static_cast<long>(std::trunc(d)), false, true, true, id, kMouseEdit)) RedrawNow();
}

// The selected column follows the pointer while it hovers over a cell. A
// hover shows the column as a discrete edit that ends at once, so that no
// edit stays open without a press.
void GEditMatrix::ShowSelectedColumn(long hoveredPart) {
    const long selected = hoveredPart != 0 ? currentCell_.first + 1 : 0;
    if (SetValue(selected, false, true, false, kSelectedColumnValue, kDiscreteEdit)) EndEdit(kDiscreteEdit);
}

bool GEditMatrix::HandleMouseMoved(const Point& point, long kind) {
    const GHotSpot before = GetHoverHotSpot();
    bool handled = false;
    if (kind == kMouseInside) {
        // Within the control the hover follows the cell under the pointer
        // without announcing another entry.
        handled = GControl::HandleMouseMoved(point, kind);
        if (handled) {
            Point local = point;
            RootToLocal(local);
            SetHoverHotSpot(HitTestHotSpot(local));
        }
    } else {
        handled = GControl::HandleMouseMoved(point, kind);
        if (kind == kMouseLeft) SetCurrentCell(kNoCell);
    }
    if (!handled) return false;
    ShowSelectedColumn(GetHoverHotSpot().part);
    if (!(GetHoverHotSpot() == before)) Invalidate();
    return true;
}

// A column's switch at its maximum lets its cells be edited and typed
// into; anywhere else it dims them and takes their inline editors away.
void GEditMatrix::UpdateValuePos(bool, bool, bool, long id) {
    const long column = id - kFirstColumnSwitch;
    if (id < kFirstColumnSwitch || column >= columnCount_) return;
    SwitchColumn(column, GetValue(id) == GetMaxValue(id));
}

void GEditMatrix::SwitchColumn(long column, bool on) {
    for (auto& [key, cell] : cells_) {
        if (key.first != column) continue;
        GTextEditAttachment* editor = cell->editor.get();
        cell->state = on ? kCellActive : kCellDisabled;
        if (on && !Contains(editor)) Attach(editor, nullptr, true);
        if (!on && Contains(editor)) Detach(editor);
    }
    Invalidate();
}
