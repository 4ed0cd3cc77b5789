// What the tap graph draws over its taps: the feedback and record bars, the
// overlap marks, help lines, the time labels and the rubber line; the taps
// that stand in for a drag, the cursors and the tap tooltip.

#include <cmath>
#include <cstdio>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/controls/multi_tap_graph.h"
#include "toolkit/shape-graph/shapes/styled_path.h"

namespace {

void AddBox(GPath& path, const GGeoRect<float>& r) {
    path.AddMoveTo(r.left, r.top);
    path.AddLineTo(r.right, r.top);
    path.AddLineTo(r.right, r.bottom);
    path.AddLineTo(r.left, r.bottom);
    path.ClosePath();
}

}  // namespace

std::string ZUZGraphMultiTapDelay::FormatTimeLabel(double ms, bool rightEdge) {
    long whole = static_cast<long>(std::trunc(10 * ms)) / 10;
    // The right edge rounds up to the end of the range in its last 9 ms.
    if (rightEdge && whole >= 9991) whole = 10000;
    char text[32];
    std::snprintf(text, sizeof text, "%ldms", whole);
    return text;
}

void ZUZGraphMultiTapDelay::ConvertToGrey(GImage& image) {
    for (long y = 0; y < image.GetHeight(); ++y)
        for (long x = 0; x < image.GetWidth(); ++x) {
            GRGB colour;
            if (!image.GetPixel(x, y, colour)) continue;
            const auto grey = static_cast<uint8_t>((299 * colour.r + 587 * colour.g + 114 * colour.b) / 1000);
            image.SetPixel(x, y, GRGB(colour.a, grey, grey, grey), GMode());
        }
}

bool ZUZGraphMultiTapDelay::DrawBody(GPort&, const GGeoRect<float>&) {
    for (const auto& [index, tap] : taps_) tap->SetGraphDrawing(true);
    return false;
}

bool ZUZGraphMultiTapDelay::DrawOverChildren(GPort&, const GGeoRect<float>&) {
    for (const auto& [index, tap] : taps_) tap->SetGraphDrawing(false);
    return false;
}

bool ZUZGraphMultiTapDelay::DrawFront(GPort& port, const GGeoRect<float>&) {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (!system) return false;
    GPortSaver saver(&port);
    if (IsFeedbackVisible()) DrawFeedbackBar(port, *system);
    if (recordTimeMs_ > 0) DrawRecordBar(port, *system);
    if (overlapsPresent_ && !overlaps_.empty()) DrawOverlapMarks(port, *system);
    DrawHelpLines(port);
    DrawTimeLabels(port, *system);
    if (dragImageShown_ && tapDragImage_) tapDragImage_->DrawInPort(&port);
    if (IsActionModeTapAdjustY() && lineArmed_) DrawRubberLine(port, *system);
    return true;
}

void ZUZGraphMultiTapDelay::DrawFeedbackBar(GPort& port, const ZUZCoordSystem& system) {
    const GRP<ZUZObject> point = FindChildById(kFeedbackPointId);
    if (!point) return;
    GGeoRect<float> bar = geometry_.feedbackStrip;
    bar.right = bar.left + system.XCoToPx(point->GetCoPosition().x);
    const GILine line = GetPartLineInfo(kPartFeedbackBar);
    const GIFill fill = GetPartFillInfo(kPartFeedbackBar);
    if (bar.IsEmpty() || !ZUZStylesDraw(line, fill)) return;
    GPath path = ZUZStyledPath(line, fill);
    AddBox(path, bar);
    path.DrawInPort(&port);
}

void ZUZGraphMultiTapDelay::DrawRecordBar(GPort& port, const ZUZCoordSystem& system) {
    GGeoRect<float> bar = geometry_.rulerStrip;
    bar.right = bar.left + system.XCoToPx(recordTimeMs_);
    const GIFill fill = GetFillInfoConst(kRecordFillStyle, 0);
    if (bar.IsEmpty() || fill.GetFillColor().a == 0) return;
    port.GIFill::SetColor(fill.GetFillColor());
    port.FillRect(bar);
}

// Ticks 4 px apart on the bottom row of the overlap strip, from 4 px before
// a group's first tap to 6 px past its last.
void ZUZGraphMultiTapDelay::DrawOverlapMarks(GPort& port, const ZUZCoordSystem& system) {
    const GILine line = GetLineInfoConst(kOverlapLineStyle, 0);
    if (line.GetLineWidth() <= 0 || line.GetLineColor().a == 0) return;
    const ZUZCoRectXY view = system.GetCoRect();
    const double left = std::min(view.x1, view.x2), right = std::max(view.x1, view.x2);
    const float bottom = geometry_.overlapStrip.bottom;
    GPath path = ZUZStyledPath(line, GIFill());
    for (const TOverlap& range : overlaps_) {
        const bool startIn = left <= range.start && range.start <= right;
        const bool endIn = left <= range.end && range.end <= right;
        if (!startIn && !endIn) continue;
        const float last = system.XCoToPx(range.end) + 6;
        for (float x = system.XCoToPx(range.start) - 4; x <= last; x += 4)
            AddBox(path, GGeoRect<float>(x, bottom - 1, x + 1, bottom));
    }
    path.DrawInPort(&port);
}

void ZUZGraphMultiTapDelay::DrawHelpLines(GPort& port) {
    for (const THelpLine* help : helpLines_) {
        const GILine line = GetLineInfoConst(help->part, 0);
        if (line.GetLineWidth() <= 0) continue;
        GPath path = ZUZStyledPath(line, GIFill());
        path.AddMoveTo(help->from.x, help->from.y);
        path.AddLineTo(help->to.x, help->to.y);
        path.DrawInPort(&port);
    }
}

void ZUZGraphMultiTapDelay::DrawTimeLabels(GPort& port, const ZUZCoordSystem& system) {
    const ZUZCoRectXY view = system.GetCoRect();
    const double left = std::min(view.x1, view.x2), right = std::max(view.x1, view.x2);
    const GGeoPoint<float> extent(0, 0);
    if (!geometry_.leftLabel.IsEmpty()) port.DrawText(geometry_.leftLabel, extent, FormatTimeLabel(left, false));
    if (!geometry_.rightLabel.IsEmpty()) port.DrawText(geometry_.rightLabel, extent, FormatTimeLabel(right, true));
}

void ZUZGraphMultiTapDelay::DrawRubberLine(GPort& port, const ZUZCoordSystem& system) {
    const GILine line = GetLineInfoConst(kRubberLineStyle, 0);
    const ZUZPxPoint from = system.CoToPx(lineAnchor_);
    if (line.GetLineWidth() <= 0 || line.GetLineColor().a == 0) return;
    if (from.x == lastMouse_.x && from.y == lastMouse_.y) return;
    GPath path = ZUZStyledPath(line, GIFill());
    path.AddMoveTo(from.x, from.y);
    path.AddLineTo(lastMouse_.x, lastMouse_.y);
    path.DrawInPort(&port);
}

// A grey snapshot of the selected taps stands in for them while they are
// dragged below the graph; the other taps, the feedback bar and the
// overview are kept out of the picture while it is taken.
GGeoRect<float> ZUZGraphMultiTapDelay::BuildDragImage(const ZUZPxPoint& mouse) {
    draggedTaps_.clear();
    tapDragImage_.Reset();
    dragImageShown_ = false;
    GGeoRect<float> area, bounds;
    std::vector<GRP<ZUZShLineMultiTapDelay>> hidden;
    for (const auto& [index, tap] : taps_) {
        if (!tap->IsVisible()) continue;
        area |= tap->GetPxRect();
        if (tap->IsSelected()) {
            draggedTaps_.emplace(index, tap);
            bounds |= tap->GetPxRect();
        } else {
            tap->SetDrawn(false);
            hidden.push_back(tap);
        }
    }
    if (!draggedTaps_.empty()) {
        const GRP<ZUZTool> overview = FindTool(ZUZObject::kToolOverview, GetOverviewToolId(), false);
        const bool overviewShown = overview && overview->ZUZAppeareance::IsVisible();
        if (overviewShown) overview->ZUZAppeareance::SetVisible(false);
        const bool feedbackShown = SetFeedbackShown(false);
        bounds &= GetBounds();
        grabOffset_ = ZUZPxPoint(mouse.x - bounds.left, mouse.y - bounds.top);
        tapDragImage_ = RenderTaps(bounds);
        dragImageShown_ = false;
        if (feedbackShown) SetFeedbackShown(true);
        if (overviewShown) overview->ZUZAppeareance::SetVisible(true);
    }
    for (const GRP<ZUZShLineMultiTapDelay>& tap : hidden) tap->SetDrawn(true);
    return area;
}

GRP<GImage> ZUZGraphMultiTapDelay::RenderTaps(const GGeoRect<float>& bounds) {
    const GGeoRect<long> whole(static_cast<long>(std::trunc(bounds.left)), static_cast<long>(std::trunc(bounds.top)),
                               static_cast<long>(std::trunc(bounds.right)),
                               static_cast<long>(std::trunc(bounds.bottom)));
    if (whole.right <= whole.left || whole.bottom <= whole.top) return {};
    GRP<GImage> image = GImage::CreateFromRect(whole, kPixelFormatARGB);
    const GRP<GPort> port = image ? GPort::CreateForImage(image) : GRP<GPort>();
    if (!port) return {};
    image->Fill(GRGB(0, 0, 0, 0), kChannelsAll);
    port->SetOrigin(GGeoPoint<float>(-static_cast<float>(whole.left), -static_cast<float>(whole.top)));
    ZUZObject::Draw(*port, bounds);
    ConvertToGrey(*image);
    image->SetPosition(GGeoPoint<float>(static_cast<float>(whole.left), static_cast<float>(whole.top)));
    return image;
}

GGeoRect<float> ZUZGraphMultiTapDelay::ShowDragImage(bool show) {
    GGeoRect<float> area;
    for (const auto& [index, tap] : draggedTaps_) {
        tap->SetDrawn(!show);
        area |= tap->GetPxRect();
    }
    dragImageShown_ = show;
    if (!tapDragImage_ || !show) return area;
    area |= tapDragImage_->GetBounds();
    const Point mouse = GetCurrentMousePoint();
    tapDragImage_->SetPosition(GGeoPoint<float>(mouse.x - grabOffset_.x, mouse.y - grabOffset_.y));
    area |= tapDragImage_->GetBounds();
    StampRemovalTime();
    return area;
}

bool ZUZGraphMultiTapDelay::SetCursorForHotSpot(const GControl::GHotSpot& hit, bool) {
    long image = -1;
    if (hit.part == 0) image = -1;
    else if (dragImageShown_ && !draggedTaps_.empty()) image = kCursorEraser;
    else if (hit.part == kPartFreeRuler) image = kCursorPencilPlus;
    else if (IsActionModeTapAdjustY()) image = lineArmed_ ? kCursorMarquee : kCursorPencil;
    if (image < 0 || !HasImage(image)) return ShowMouseShape(GRP<GImage>(), {});
    return ShowMouseShape(GetImage(image), GetImageOffset(image));
}

std::string ZUZGraphMultiTapDelay::GetHotSpotText() const {
    const GRP<ZUZObject> current = GetTouchedObject();
    const long index = GetTapIndex(current.Get());
    if (index < 0) return {};
    const GHotSpot pressed = GetClickHotSpot();
    return GetTap(index)->GetTipText(ZUZHotSpot(current, pressed.part, pressed.subPart));
}

bool ZUZGraphMultiTapDelay::PlaceTapToolTip(double ms) {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (!system) return false;
    const ZUZPxPoint at = ChildToLocal(ZUZPxPoint(system->XCoToPx(ms), 0));
    toolTipPosition_ = ZUZPxPoint(at.x + 12, geometry_.rulerStrip.top - 42);
    return true;
}
