// How the matrix looks, on a copy of what lies under it: every cell that
// is not hidden, in column-then-row order, with its frame and fill in the
// style of its part and column, its value text, and the arrows that apply.

#include "toolkit/drawing/port.h"
#include "toolkit/views/core/events.h"
#include "toolkit/views/special/background_canvas.h"
#include "toolkit/views/special/edit_matrix.h"

namespace {

constexpr long kNormalTile = 0, kPressedTile = 2, kDisabledTile = 3;

bool DrawsSomething(const GILine& line, const GIFill& fill) {
    return (line.GetLineWidth() > 0 && line.GetLineColor().a != 0) || fill.IsFillOn();
}

}  // namespace

void GEditMatrix::Draw(GPort* port) {
    GPortSaver saver(port);
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    GRP<GPort> canvasPort = GPort::CreateForImage(canvas);
    if (!canvasPort) return;
    for (auto& [key, cell] : cells_)
        if (cell->state != kCellHidden) DrawCell(*canvasPort, canvas, key, *cell);
    GDrawCanvas(port, canvas);
}

long GEditMatrix::TextState(const CellKey& key, const TCell& cell) const {
    if (!IsUsable(cell)) return cell.state;
    return key == currentCell_ || cell.state == kCellHighlighted ? kCellHighlighted : kCellActive;
}

long GEditMatrix::ArrowTile(long textState, long arrowPart) const {
    if (textState == kCellHighlighted && GetHoverHotSpot().part == arrowPart && GGetEventState().mouseButtonDown)
        return kPressedTile;
    return textState == kCellDisabled ? kDisabledTile : kNormalTile;
}

void GEditMatrix::DrawCell(GPort& port, const GRP<GImage>& canvas, const CellKey& key, TCell& cell) {
    const GGeoPoint<float> o = CellOrigin(key);
    const long textState = TextState(key, cell);
    if (IsUsable(cell)) {
        const long selected = GetValue(kSelectedColumnValue) - 1;
        const long part = GetHoverHotSpot().part != 0 && key == currentCell_ ? kHoveredStyle
                          : key.first == selected                            ? kSelectedColumnStyle
                                                                             : kNormalStyle;
        const GILine line = GetLineInfo(part, key.first);
        const GIFill fill = GetFillInfo(part, key.first);
        if (DrawsSomething(line, fill)) {
            port.GILine::Assign(line);
            port.GIFill::Assign(fill);
            const GGeoRect<float> r{o.x, o.y, o.x + geometry_.cellSize.x - 1, o.y + geometry_.cellSize.y - 1};
            if (fill.IsFillOn()) port.FillRect(r);
            if (line.GetLineWidth() > 0 && line.GetLineColor().a != 0) port.FrameRect(r);
        }
    }
    const GGeoRect<float>& text = geometry_.textRect;
    const GGeoPoint<float> at{o.x + cell.offset.x, o.y + cell.offset.y};
    port.GIText::Assign(GetTextInfo(0, textState));
    port.DrawText({text.left + at.x, text.top + at.y, text.right + at.x, text.bottom + at.y}, {0, 0},
                  GetValueDisplayText(cell.valueId));
    if (UpArrowApplies(key, cell))
        DrawImageFrame(canvas, {o.x + geometry_.upArrowOffset.x, o.y + geometry_.upArrowOffset.y}, kUpArrowImage,
                       ArrowTile(textState, kUpArrowPart), 0);
    if (DownArrowApplies(key, cell))
        DrawImageFrame(canvas, {o.x + geometry_.downArrowOffset.x, o.y + geometry_.downArrowOffset.y},
                       kDownArrowImage, ArrowTile(textState, kDownArrowPart), 0);
}
