// The band graph's picture over what lies beneath the control: per band
// the meter bar, the label, the level line and the right edge, then the
// handles of the hovered band.

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/editors/graphs/fx_graph_brenzara.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/drawing/path.h"

namespace {

using Point = GFXGraphBrenzara::Point;

constexpr float kBarInset = 2.0f;

bool Visible(const GILine& line) { return line.GetLineWidth() > 0 && line.GetLineColor().a != 0; }

// A hairline is set on whole pixels; wider lines go through the path.
void Stroke(GPort& port, const GILine& style, const Point& from, const Point& to) {
    if (style.GetLineWidth() == 1.0f) {
        port.GILine::Assign(style);
        port.DrawLine(from, to, false);
        return;
    }
    GPath path;
    path.AddMoveTo(from);
    path.AddLineTo(to);
    path.GILine::Assign(style);
    path.GIFill::SetNoFill();
    path.Draw(&port);
}

bool IsTiled(const GImage& image) { return image.GetTilingKind() == kTilingTiled; }

}  // namespace

// The update pass has already drawn what lies beneath into the port, so
// the bands are drawn straight over it: no copy of the background and no
// picture of the whole graph is needed.
void GFXGraphBrenzara::Draw(GPort* port) {
    if (port == nullptr) return;
    {
        GPortSaver saver(port);
        const long state = GControlHotSpotState(*this);
        for (long i = 0; i < GetBandCount(); ++i)
            if (IsBandOn(i)) DrawBand(*port, i, state);
        DrawHandles(*port);
    }
    // The front of the queue is on the screen now: on to the next area.
    InvalidateNext();
}

void GFXGraphBrenzara::DrawAnchored(GPort& port, const Point& at, long id) {
    const Point offset = GetImageOffset(id);
    DrawImageInPort(&port, {at.x - offset.x, at.y - offset.y}, id);
}

void GFXGraphBrenzara::DrawBand(GPort& port, long index, long hotSpotState) {
    const TBand& band = *GetBand(index);
    const Rect r = GetBandRect(index, true);
    if (r.right - r.left <= 0) return;
    const float h = GetBounds().Height();
    const GHotSpot hover = GetHoverHotSpot();
    const bool enabled = IsEnabled();
    // A disabled graph shows every part in the hot-spot state; an enabled
    // one only the part under the mouse.
    auto state = [&](bool hovered) { return !enabled || hovered ? hotSpotState : 0L; };

    const GIFill fill = band.GetFillInfoConst(0, state((hover.part & kOtherEdge) && index == hoveredBand_));
    const float meterY = h * (1.0f - band.GetMeterValue());
    Rect bar(r.left, std::min(meterY, h / 2), r.right, std::max(meterY, h / 2));
    if (bar.bottom - bar.top > 0 && fill.GetFillColor().a != 0) {
        // The bars keep apart where two bands meet.
        if (index > 0) bar.left += kBarInset;
        if (index < GetBandCount() - 1) bar.right -= kBarInset;
        if (bar.right > bar.left) {
            port.GIFill::Assign(fill);
            port.FillRect(bar);
        }
    }

    if (const GRP<GImage> label = GetImage(0); label && IsTiled(*label) && r.right - r.left > label->GetTileWidth())
        DrawImageFrameInPort(&port,
                       {(r.left + r.right - static_cast<float>(label->GetTileWidth())) / 2,
                        (h - static_cast<float>(label->GetTileHeight())) / 2},
                       0, 0, index);

    const float levelY = h * (1.0f - Level(index));
    const bool levelHovered = ((hover.part & kLevel) && parts_[kLevel].id == band.levelId) ||
                              ((hover.part & kRightLevel) && parts_[kRightLevel].id == band.levelId);
    const GILine level = band.GetLineInfoConst(1, state(levelHovered));
    if (Visible(level)) Stroke(port, level, {r.left, levelY}, {r.right, levelY});
    if ((hotSpotState == 1 || hotSpotState == 2) && levelHovered)
        DrawAnchored(port, {(r.left + r.right) / 2, levelY}, 4);

    const bool edgeHovered = ((hover.part & kCrossover) && parts_[kCrossover].id == band.rightId) ||
                             ((hover.part & kOtherEdge) && parts_[kOtherEdge].id == band.rightId);
    const GILine edge = band.GetLineInfoConst(0, state(edgeHovered));
    const float edgeX = index == GetBandCount() - 1 ? GetBounds().Width() : r.right;
    if (Visible(edge)) Stroke(port, edge, {edgeX, 0}, {edgeX, h});
}

void GFXGraphBrenzara::DrawHandles(GPort& port) {
    const TBand* band = GetBand(hoveredBand_);
    if (!band) return;
    const GHotSpot hover = GetHoverHotSpot();
    const Rect r = GetBandRect(hoveredBand_, true);
    const float middle = GetBounds().Height() / 2;
    if (hover.part & kOtherEdge) {
        if (hoveredBand_ != 0) DrawAnchored(port, {r.left, middle}, 1);
        DrawAnchored(port, {r.right, middle}, 2);
    } else if ((hover.part & kCrossover) && parts_[kCrossover].id == band->rightId &&
               hoveredBand_ != GetBandCount() - 1) {
        DrawAnchored(port, {r.right, middle}, 3);
    }
}
