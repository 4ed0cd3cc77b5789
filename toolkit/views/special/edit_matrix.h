#pragma once
// A grid of numeric cells, each bound to one value id of the control. A
// cell shows its value's text; small up and down arrows in the cell step
// the value, a vertical drag on the cell changes it by one per pixel (up
// raises it), and a double-click opens an inline editor for typing a
// number (each cell carries its own text-edit attachment). Value 1 holds
// the selected column + 1 (0 none); value 2 + c switches column c on (at
// its maximum) or off, which dims its cells and stops their typing.
//
// Images: 0 the up arrow, 1 the down arrow, each a strip of tiles (column 0
// normal, 2 pressed, 3 disabled). Styles: line and fill under part 1000
// (normal), 1001 (the selected column) and 1002 (the cell under the mouse
// while one of its parts is hovered), with the cell's column as state; the
// text under part 0 with state 0, 1 (disabled) or 16 (current).

#include <map>
#include <memory>
#include <utility>

#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/text_edit_attachment.h"
#include "toolkit/views/drawing/fill_info_mixin.h"
#include "toolkit/views/drawing/line_info_mixin.h"
#include "toolkit/views/drawing/text_info_mixin.h"

class GEditMatrix : public GControl,
                    public GImageArrayMixin,
                    public GLineInfoMixin,
                    public GFillInfoMixin,
                    public GTextInfoMixin {
public:
    using CellKey = std::pair<long, long>;  // (column, row)

    enum GArrowMode : long { kNoArrows = 0, kArrowsOnCurrentCell = 1, kArrowsOnEveryCell = 2 };
    enum GCellState : long { kCellActive = 0, kCellDisabled = 1, kCellHidden = 2, kCellHighlighted = 16 };
    enum GPart : long { kCellPart = 1, kUpArrowPart = 2, kDownArrowPart = 3 };
    enum GStylePart : long { kNormalStyle = 1000, kSelectedColumnStyle = 1001, kHoveredStyle = 1002 };
    enum GImageId : long { kUpArrowImage = 0, kDownArrowImage = 1 };
    static constexpr long kSelectedColumnValue = 1;
    static constexpr long kFirstColumnSwitch = 2;
    static constexpr CellKey kNoCell{-1, -1};

    struct TGeometry {
        GGeoPoint<float> cellSize;
        GGeoRect<float> textRect;  // relative to the cell's origin
        GGeoPoint<float> upArrowOffset;
        GGeoPoint<float> downArrowOffset;
    };

    struct TCell {
        long state = kCellActive;
        long valueId = 0;
        std::unique_ptr<GTextEditAttachment> editor;
        GGeoPoint<float> offset;  // added to the text rectangle
    };

    GEditMatrix(GView* parent, const TInfo& info, long tag);
    // The cells' attachments are detached and destroyed before the bases go.
    ~GEditMatrix() override;

    // Each answers whether anything changed.
    bool SetCellSize(float width, float height);
    bool SetArea(const GGeoRect<float>& textRect);
    bool SetCellGeometry(const GGeoPoint<float>& upArrowOffset, const GGeoPoint<float>& downArrowOffset);
    void SetArrowMode(long mode) { arrowMode_ = mode; }
    const TGeometry& GetGeometry() const { return geometry_; }

    // False, and nothing added, for a place already taken or a negative
    // column or row.
    bool AddCell(long column, long row, long valueId, const GGeoPoint<float>& offset);
    bool RemoveCell(long column, long row);
    bool RemoveAllCells();
    TCell* FindCell(long column, long row);
    long GetColumnCount() const { return columnCount_; }
    long GetRowCount() const { return rowCount_; }
    bool SetCurrentCell(const CellKey& cell);
    const CellKey& GetCurrentCell() const { return currentCell_; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;

protected:
    bool HandleMouseMoved(const Point& point, long kind) override;
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    GGeoPoint<float> CellOrigin(const CellKey& key) const;
    bool IsUsable(const TCell& cell) const { return cell.state == kCellActive || cell.state == kCellHighlighted; }
    bool ArrowsMayShow(const CellKey& key) const;
    bool UpArrowApplies(const CellKey& key, const TCell& cell) const;
    bool DownArrowApplies(const CellKey& key, const TCell& cell) const;
    void CountCells();
    void SwitchColumn(long column, bool on);
    void ShowSelectedColumn(long hoveredPart);
    void DrawCell(GPort& port, const GRP<GImage>& canvas, const CellKey& key, TCell& cell);
    long TextState(const CellKey& key, const TCell& cell) const;
    long ArrowTile(long textState, long arrowPart) const;

    long arrowMode_ = kArrowsOnEveryCell;
    TGeometry geometry_;
    CellKey currentCell_ = kNoCell;
    long columnCount_ = 0;
    long rowCount_ = 0;
    long dragStart_ = 0;
    std::map<CellKey, std::unique_ptr<TCell>> cells_;
};
