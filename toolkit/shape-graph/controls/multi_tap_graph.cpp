#include "toolkit/shape-graph/controls/multi_tap_graph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/tools/overview_tool.h"

ZUZGraphMultiTapDelay::ZUZGraphMultiTapDelay(GView* parent, long id, const Rect& frame, const std::string& name)
    : ZUZGraphMultiTapDelayBase(parent, id, frame, name) {
    StampRemovalTime();
    SetPartInfo(kPartFeedbackBar, {1, 1, 0});
    SetMode(1);
}

ZUZGraphMultiTapDelay::~ZUZGraphMultiTapDelay() {
    ClearHelpLines();
    tapDragImage_.Reset();
    // The taps are children of the tree that the control takes down.
    draggedTaps_.clear();
    copies_.clear();
    taps_.clear();
}

bool ZUZGraphMultiTapDelay::AddTap(long index, const GRP<ZUZShLineMultiTapDelay>& tap) {
    if (!tap || taps_.count(index) != 0) return false;
    taps_.emplace(index, tap);
    return true;
}

GRP<ZUZShLineMultiTapDelay> ZUZGraphMultiTapDelay::GetTap(long index) const {
    const auto it = taps_.find(index);
    return it == taps_.end() ? GRP<ZUZShLineMultiTapDelay>() : it->second;
}

long ZUZGraphMultiTapDelay::GetTapIndex(const ZUZObject* shape) const {
    for (const auto& [index, tap] : taps_)
        if (static_cast<const ZUZObject*>(tap.Get()) == shape) return index;
    return -1;
}

bool ZUZGraphMultiTapDelay::IsTapHotSpot(const ZUZHotSpot& hit) const {
    if (hit.part != kPartChild && hit.part != ZUZShLineMultiTapDelay::kPartThumb) return false;
    const long index = GetTapIndex(hit.object.Get());
    return index >= 0 && index < kTapCount;
}

long ZUZGraphMultiTapDelay::CountVisibleTaps() const {
    return static_cast<long>(std::count_if(taps_.begin(), taps_.end(), [](const auto& entry) {
        return entry.second->IsVisible();
    }));
}

long ZUZGraphMultiTapDelay::FindFreeTap() const {
    for (const auto& [index, tap] : taps_)
        if (!tap->IsVisible()) return index;
    return -1;
}

long ZUZGraphMultiTapDelay::GetDisplayedTap() const {
    const long value = GetValue(kValueDisplayedTap);
    return value >= 0 && value < kTapCount ? value : -1;
}

GGeoRect<float> ZUZGraphMultiTapDelay::SelectTap(long index, bool fromOutside) {
    const long wanted = index >= 0 && index < kTapCount ? index : -1;
    const long before = GetDisplayedTap();
    if (wanted == before) return {};
    selectionFromOutside_ = fromOutside;
    SetValue(index, true, true, false, kValueDisplayedTap, 1);
    GGeoRect<float> area;
    if (GetDisplayedTap() != before) {
        if (const GRP<ZUZShLineMultiTapDelay> old = GetTap(before)) area |= old->GetPxRect();
        if (const GRP<ZUZShLineMultiTapDelay> now = GetTap(GetDisplayedTap())) area |= now->GetPxRect();
    }
    selectionFromOutside_ = true;
    return area;
}

bool ZUZGraphMultiTapDelay::SetRecordTime(double ms) {
    if (!ZUZ::SetAttribute(recordTimeMs_, ms)) return false;
    InvalidatePxRect(geometry_.rulerStrip, 1);
    return true;
}

void ZUZGraphMultiTapDelay::MarkSelectedTaps() {
    for (const auto& [index, tap] : taps_)
        if (tap->IsVisible() && tap->IsSelected()) tap->SetMarked(true);
}

bool ZUZGraphMultiTapDelay::AddHelpLine(const ZUZPxPoint& from, const ZUZPxPoint& to, long part) {
    helpLines_.push_back(new THelpLine{from, to, part});
    return true;
}

bool ZUZGraphMultiTapDelay::ClearHelpLines() {
    const bool any = !helpLines_.empty();
    for (THelpLine* line : helpLines_) delete line;
    helpLines_.clear();
    return any;
}

GRP<ZUZTool> ZUZGraphMultiTapDelay::GetGridTool() const { return FindTool(ZUZObject::kToolGrid, kGridToolId, false); }

bool ZUZGraphMultiTapDelay::PushManualWindow() {
    const long zoomBefore = GetValue(kValueScaleXManual), leftBefore = GetValue(kValueScrollLeft);
    SetValue(GetScaleXManual(), true, true, false, kValueScaleXManual, 1);
    SetValue(manualLeft_, true, true, false, kValueScrollLeft, 1);
    return zoomBefore != GetValue(kValueScaleXManual) || leftBefore != GetValue(kValueScrollLeft);
}

bool ZUZGraphMultiTapDelay::DisableFeedbackIfNoTaps() {
    if (!GView::IsShown() || GetFrame().IsEmpty() || CountVisibleTaps() != 0) return false;
    const long before = GetValue(kValueFeedback);
    SetValue(GetMinValue(kValueFeedback), true, true, false, kValueFeedback, 1);
    return before != GetValue(kValueFeedback);
}

// Taps less than 10 px from the one before form one group; the distance is
// measured from the previous tap, plus 0.001 ms once the group has two.
GGeoRect<float> ZUZGraphMultiTapDelay::UpdateOverlaps() {
    const std::set<TOverlap> before = overlaps_;
    overlaps_.clear();
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (taps_.size() < 2 || !system) return {};
    std::multimap<double, const ZUZShLineMultiTapDelay*> byTime;
    for (const auto& [index, tap] : taps_)
        if (tap->IsVisible()) byTime.emplace(tap->GetCoPosition().x, tap.Get());
    double start = 1.0, end = DBL_MIN;
    bool first = true;
    for (const auto& [x, tap] : byTime) {
        if (!first && std::abs(system->DXCoToPx(x - end)) < kOverlapDistancePx) {
            end = x + 0.001;
        } else {
            if (start < end) overlaps_.insert({start, end});
            start = end = x;
        }
        first = false;
    }
    if (start < end) overlaps_.insert({start, end});
    overlapsPresent_ = !overlaps_.empty();
    return before != overlaps_ ? geometry_.overlapStrip : GGeoRect<float>();
}

// The window starts at the range's start and ends at the latest used tap.
bool ZUZGraphMultiTapDelay::AutoZoom() {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (!system || !IsVisible() || CountVisibleTaps() == 0) return false;
    const ZUZCoRectXY range = system->GetRangeRect();
    const ZUZCoRectXY children = GetChildrenCoRect(range, true, false, false, false, false);
    const double end = std::min(std::max(children.x1, children.x2), std::max(range.x1, range.x2));
    const double left = std::min(range.x1, range.x2);
    if (end <= left) return false;
    const ZUZPxPoint size = system->GetPxSize();
    const double scaleY = size.y / std::abs(range.y1 - range.y2);
    const bool scaled = system->SetScale(ZUZCoPointXY(size.x / (end - left), scaleY));
    const bool moved = system->SetOrigin(ZUZCoPointXY(left, range.y1));
    if (scaled || moved) InvalidatePxRect(GetPxRect(), 1);
    return scaled || moved;
}

bool ZUZGraphMultiTapDelay::KeepTapInView(const ZUZObject& shape) {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    const long displayed = GetDisplayedTap();
    if (!system || !IsVisible() || displayed < 0 || GetTap(displayed).Get() != &shape) return false;
    const ZUZCoRectXY view = system->GetCoRect();
    const double left = std::min(view.x1, view.x2), right = std::max(view.x1, view.x2), x = shape.GetCoPosition().x;
    const ZUZCoPointXY origin = system->GetOrigin();
    bool moved = false;
    if (x < left) moved = system->SetOrigin(ZUZCoPointXY(x, origin.y));
    else if (x > right) moved = system->SetOrigin(ZUZCoPointXY(x - (right - left), origin.y));
    overlapUpdatePending_ = true;
    return moved;
}

bool ZUZGraphMultiTapDelay::IsOverviewZoomPart(const GRP<ZUZTool>& tool, const ZUZTool::Pair& hit) const {
    const auto* overview = dynamic_cast<const ZUZToOverview*>(tool.Get());
    if (!overview || tool.Get() != FindTool(ZUZObject::kToolOverview, kOverviewToolId, false).Get()) return false;
    const ZUZToOverview::TBehavior b = overview->GetBehavior(hit.part);
    return b.onMoveX == ZUZToOverview::kZoomX || b.onMoveY == ZUZToOverview::kZoomX;
}

bool ZUZGraphMultiTapDelay::OnZUZToolActionBegin(const GRP<ZUZTool>& tool, const ZUZTool::Pair& hit) {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (!system || !IsOverviewZoomPart(tool, hit)) return false;
    const ZUZCoRectXY visible = system->GetCoRect();
    const ZUZCoPointXY origin = system->GetOrigin();
    panAnchor_ = ZUZCoPointXY((visible.x1 + visible.x2) / 2, visible.y2);
    panAnchorPixel_ = system->DCoToPx(ZUZCoPointXY(panAnchor_.x - origin.x, panAnchor_.y - origin.y));
    panOrigin_ = origin.x;
    return false;
}

// The overview has already applied this step of the drag: a scroll moved
// the window's left edge at the zoom of the press, a zoom kept that edge.
// The anchor moves with the scroll and stays at its pixel.
bool ZUZGraphMultiTapDelay::OnZUZToolAction(const GRP<ZUZTool>& tool, const ZUZTool::Pair& hit) {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (!system || !tool->IsClicked() || !IsOverviewZoomPart(tool, hit)) return false;
    const auto* overview = static_cast<const ZUZToOverview*>(tool.Get());
    const ZUZCoPointXY origin = system->GetOrigin();
    const double anchor =
        overview->IsAxisEnabledX() ? origin.x + (panAnchor_.x - panOrigin_) : panAnchor_.x;
    system->SetOrigin(ZUZCoPointXY(anchor - system->DXPxToCo(panAnchorPixel_.x), origin.y));
    // Whatever this step changed, zoom or scroll, moved every tap.
    InvalidatePxRect(GetPxRect(), 1);
    return true;
}

bool ZUZGraphMultiTapDelay::HandleControllerEvent(long index) {
    if (index != kControllerTapRecord && index != kControllerLastTap && index != kControllerTapParam) return false;
    GGeoRect<float> area;
    // A finished recording leaves no record bar behind.
    if (index == kControllerLastTap && SetRecordTime(0)) area |= geometry_.rulerStrip;
    area |= UpdateOverlaps();
    Redraw(area);
    StartTimer();
    return true;
}

void ZUZGraphMultiTapDelay::HandleVisibilityChanged(bool shown) {
    ZUZGraphMultiTapDelayBase::HandleVisibilityChanged(shown);
    if (shown) DisableFeedbackIfNoTaps();
}

bool ZUZGraphMultiTapDelay::OnZUZChildMoved(const GRP<ZUZObject>& child) {
    return child && KeepTapInView(*child);
}

GGeoRect<float> ZUZGraphMultiTapDelay::MoveTapToPixel(ZUZShLineMultiTapDelay& tap, const ZUZPxPoint& pixel) {
    const GRP<ZUZCoordSystem> system = tap.GetParentCoordSystem();
    if (!system) return {};
    const GGeoRect<float> before = tap.GetPxRect();
    tap.SetCoPosition(system->PxToCo(pixel));
    StartTimer();
    return before | tap.GetPxRect();
}

void ZUZGraphMultiTapDelay::OnTapShapeChanged(const ZUZShLineMultiTapDelay&) {
    if (DisableFeedbackIfNoTaps()) InvalidatePxRect(geometry_.feedbackStrip, 1);
    if (!IsVisible()) return;
    Redraw(UpdateOverlaps());
    StartTimer();
}

void ZUZGraphMultiTapDelay::RefreshAfterEditing() {
    if (!overlapUpdatePending_) return;
    overlapUpdatePending_ = false;
    if (GetValue(kValueAutoZoom) == 1) AutoZoom();
    Redraw(UpdateOverlaps());
    StartTimer();
}

// Every tap change redraws the whole height of the tap area.
bool ZUZGraphMultiTapDelay::InvalidatePxRect(const GGeoRect<float>& rect, long level) {
    if (rect.IsEmpty() || geometry_.tapArea.IsEmpty()) return ZUZControl::InvalidatePxRect(rect, level);
    return ZUZControl::InvalidatePxRect(
        GGeoRect<float>(rect.left, std::min(rect.top, geometry_.tapArea.top), rect.right,
                        std::max(rect.bottom, geometry_.tapArea.bottom)),
        level);
}

void ZUZGraphMultiTapDelay::Redraw(const GGeoRect<float>& area) {
    if (!area.IsEmpty()) InvalidatePxRect(area, 1);
}

void ZUZGraphMultiTapDelay::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    ZUZGraphMultiTapDelayBase::ValueChanged(invalidate, notify, force, id);
    switch (id) {
        case kValueDisplayedTap: OnDisplayedTapChanged(); break;
        case kValueFeedbackTap:
            DisableFeedbackIfNoTaps();
            if (IsVisible()) StartTimer();
            break;
        case kValueScaleXManual:
            if (GetValue(kValueAutoZoom) != 1) {
                UpdateScaleXManual();
                // A left edge set while the window was wider was held back
                // short of the range's end: at the new zoom it may fit.
                const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
                if (system && system->OnValueChanged(kValueScrollLeft)) Redraw(GetPxRect());
            }
            Redraw(UpdateOverlaps());
            break;
        case kValueScrollLeft:
            if (GetValue(kValueAutoZoom) != 1) manualLeft_ = GetValue(kValueScrollLeft);
            break;
        case kValueAutoZoom:
            if (GetValue(kValueAutoZoom) == 1) AutoZoom(), AutoZoom();
            break;
        default: break;
    }
}

// A tap displayed from outside is selected alone and scrolled 10 % inside
// the near edge of the window.
void ZUZGraphMultiTapDelay::OnDisplayedTapChanged() {
    const GRP<ZUZShLineMultiTapDelay> tap = GetTap(GetDisplayedTap());
    if (!tap) return;
    GGeoRect<float> area;
    if (selectionFromOutside_ && !tap->IsSelected()) {
        area |= DeselectChildren();
        tap->SetSelected(true);
    }
    SetActiveChild(GRP<ZUZObject>(tap.Get()));
    area |= tap->GetPxRect();
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (!system) {
        Redraw(area);
        return;
    }
    const ZUZCoRectXY view = system->GetCoRect();
    const double left = std::min(view.x1, view.x2), right = std::max(view.x1, view.x2);
    const double width = right - left, x = tap->GetCoPosition().x;
    if (x < left) system->SetOrigin(ZUZCoPointXY(x - width / 10, 0));
    else if (x > right) system->SetOrigin(ZUZCoPointXY(x - width + width / 10, 0));
    InvalidatePxRect(GetBounds(), 1);
}

void ZUZGraphMultiTapDelay::StampRemovalTime() { gettimeofday(&lastRemoval_, nullptr); }

double ZUZGraphMultiTapDelay::SecondsSinceRemoval() const {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec - lastRemoval_.tv_sec) +
           static_cast<double>(now.tv_usec - lastRemoval_.tv_usec) * 1e-6;
}
