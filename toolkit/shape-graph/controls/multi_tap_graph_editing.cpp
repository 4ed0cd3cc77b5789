// Editing taps on the tap graph with the mouse and the keyboard: a press on
// a free spot of the ruler creates a tap and goes on dragging it, a drag
// more than the tear-off distance below the press removes the selected
// taps, option-dragging copies them, command-drawing a line sets their
// levels, and Delete removes the selected taps.

#include <algorithm>
#include <cmath>

#include "toolkit/shape-graph/controls/multi_tap_graph.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/tools/overview_tool.h"

namespace {

constexpr int kOthersThanOption = GModifier::kShift | GModifier::kControl | GModifier::kCommand;
constexpr int kOthersThanCommand = GModifier::kShift | GModifier::kControl | GModifier::kOption;
constexpr int kOthersThanShift = GModifier::kControl | GModifier::kOption | GModifier::kCommand;

bool Alone(const GModifier& modifiers, int key, int others) {
    return (modifiers.GetBits() & key) != 0 && (modifiers.GetBits() & others) == 0;
}

bool InHalfOpen(const GGeoRect<float>& r, float x, float y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

bool RectHolds(ZUZCoRectXY r, const ZUZCoPointXY& p) { return r.Normalize().Contains(p.x, p.y); }

// The tap's value rectangle lies strictly between two times.
bool Between(ZUZCoRectXY r, double x0, double x1) {
    r.Normalize();
    return r.x1 > x0 && x1 > r.x2;
}

}  // namespace

ZUZGraphMultiTapDelay::Point ZUZGraphMultiTapDelay::Mouse() const { return GetCurrentMousePoint(); }

bool ZUZGraphMultiTapDelay::MouseValue(ZUZCoPointXY& point) const {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (!system) return false;
    const Point mouse = Mouse();
    point = system->PxToCo(ZUZPxPoint(mouse.x, mouse.y));
    return true;
}

bool ZUZGraphMultiTapDelay::IsBelowTearOff() const {
    return Mouse().y > pressPoint_.y + geometry_.tearOffDistance;
}

GControl::GHotSpot ZUZGraphMultiTapDelay::HitTestHotSpot(const Point& local) {
    if (IsActionModeTapAdjustY()) {
        SetTouchedObject(ZUZObject::GetRP());
        return {kPartChildSelection, 0};
    }
    const GHotSpot hit = ZUZGraphMultiTapDelayBase::HitTestHotSpot(local);
    return IsFreeRulerSpot(hit, local) ? GHotSpot{kPartFreeRuler, 0} : hit;
}

bool ZUZGraphMultiTapDelay::IsFreeRulerSpot(const GHotSpot& hit, const Point& local) const {
    const bool background = hit.part == 0 || hit.part == kPartChildSelection;
    return background && InHalfOpen(geometry_.rulerStrip, local.x, local.y) && GetTap(FindFreeTap());
}

bool ZUZGraphMultiTapDelay::HandleMouseMoved(const Point& point, long kind) {
    Point local = point;
    RootToLocal(local);
    lastMouse_ = local;
    if (IsActionModeTapAdjustY() && lineArmed_) {
        if (kind == 0) lineTarget_ = 0;
        InvalidatePxRect(GetBounds(), 1);
        return true;
    }
    const long partBefore = GetHoverHotSpot().part;
    const bool handled = ZUZGraphMultiTapDelayBase::HandleMouseMoved(point, kind);
    // The framework's hover finds empty space; a free ruler spot is ours.
    if (kind != kMouseLeft && IsFreeRulerSpot(GetHoverHotSpot(), local)) SetHoverHotSpot({kPartFreeRuler, 0});
    const long part = GetHoverHotSpot().part;
    const bool areaChanged =
        GetActionMode() == kModeTapAdjustY && SetAdjustYEnabled(InHalfOpen(geometry_.tapArea, local.x, local.y));
    // The pencil-plus comes and goes with the free spots of the ruler.
    if (areaChanged || (part != partBefore && (part == kPartFreeRuler || partBefore == kPartFreeRuler)))
        SetCursorForHotSpot(GetHoverHotSpot(), false);
    return handled;
}

void ZUZGraphMultiTapDelay::TrackMouseBegin(const GHotSpot& hotSpot) {
    pressPoint_ = Mouse();
    const GRP<ZUZObject> current = GetTouchedObject();
    const GRP<ZUZObject> feedbackPoint = FindChildById(kFeedbackPointId);
    if (current && feedbackPoint && current.Get() == feedbackPoint.Get()) {
        ZUZGraphMultiTapDelayBase::TrackMouseBegin(hotSpot);
        return;
    }
    ZUZCoPointXY q;
    if (hotSpot.part == kPartChildSelection && IsActionModeTapAdjustY()) {
        // A press on the background while command is held draws a line.
        if (!MouseValue(q)) return;
        if (lineArmed_) {
            if (lineTarget_ == 0) FindLineTarget(lineAnchor_, q);
            if (lineTarget_ == 1 || lineTarget_ == 2) ApplyLineToTaps(lineAnchor_, q);
            InvalidatePxRect(GetBounds(), 1);
        } else {
            Redraw(DeselectAllTaps());
        }
        if (lineArmed_) {
            lineArmed_ = false;
            SetCursorForHotSpot(hotSpot, true);
        }
        lineAnchor_ = q;
        return;
    }
    if (hotSpot.part == kPartFreeRuler) {
        const long free = FindFreeTap();
        const GRP<ZUZShLineMultiTapDelay> tap = GetTap(free);
        if (!tap) return;
        GGeoRect<float> area;
        if (!tap->IsVisible()) {
            ZUZObject::SetActionMode(kModeTapCreate);
            area |= DeselectAllTaps();
            tap->SetVisible(true);
            area |= MoveTapToPixel(*tap, ZUZPxPoint(pressPoint_.x, pressPoint_.y));
            area |= SelectTap(free, true);
        }
        SetActiveChild(GRP<ZUZObject>(tap.Get()));
        SetTouchedObject(GRP<ZUZObject>(tap.Get()));
        // The press goes on as a drag of the new tap's time.
        const GRP<ZUZValue> x = tap->HandlerValue(ZUZShLineMultiTapDelay::kHandlerX);
        const GHotSpot thumb{ZUZShLineMultiTapDelay::kPartThumb, x ? x->GetID() : -1};
        SetClickHotSpot(thumb);
        SetHoverHotSpot(thumb);
        ZUZGraphMultiTapDelayBase::TrackMouseBegin(thumb);
        Redraw(area);
        return;
    }
    const long displayed = GetDisplayedTap();
    if (current && current.Get() != static_cast<ZUZObject*>(this) && displayed >= 0 &&
        GetTap(displayed).Get() != current.Get())
        Redraw(SelectTap(GetTapIndex(current.Get()), false));
    ZUZGraphMultiTapDelayBase::TrackMouseBegin(hotSpot);
    if (IsActionModeTapCopy() && hotSpot.part != kPartChildSelection) {
        copies_.clear();
        ZUZObject::SetActionMode(0);
        selectionFromOutside_ = false;
        if (current && MouseValue(q)) Redraw(SelectChild(q, current));
        selectionFromOutside_ = true;
        ZUZObject::SetActionMode(kModeTapCopyA);
    }
    if (IsTapHotSpot(ZUZHotSpot(current, hotSpot.part, hotSpot.subPart)))
        Redraw(BuildDragImage(ZUZPxPoint(pressPoint_.x, pressPoint_.y)));
}

void ZUZGraphMultiTapDelay::TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) {
    const GRP<ZUZObject> current = GetTouchedObject();
    const bool onTap = IsTapHotSpot(ZUZHotSpot(current, hotSpot.part, hotSpot.subPart));
    if (onTap && !IsActionModeTapCopy()) {
        const bool wasShown = dragImageShown_;
        Redraw(ShowDragImage(IsBelowTearOff()));
        if (wasShown != dragImageShown_) SetCursorForHotSpot(hotSpot, true);
    }
    if (dragImageShown_) return;
    ZUZCoPointXY q;
    if (IsActionModeTapAdjustY() && hotSpot.part == kPartChildSelection) {
        if (!MouseValue(q)) return;
        if (lineTarget_ == 0) FindLineTarget(lineAnchor_, q);
        if (lineTarget_ == 1 || lineTarget_ == 2) ApplyLineToTaps(lineAnchor_, q);
        InvalidatePxRect(GetBounds(), 1);
        return;
    }
    if (IsActionModeTapCopy() && hotSpot.part != kPartChildSelection) {
        const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
        if (!system) return;
        const float dx = Mouse().x - pressPoint_.x;
        if (GetActionMode() == kModeTapCopyA && std::abs(dx) >= geometry_.copyThreshold) {
            ZUZObject::SetActionMode(kModeTapCopyB);
            Redraw(CopySelectedTaps());
        }
        if (GetActionMode() == kModeTapCopyB) {
            const double d = system->DXPxToCo(dx);
            for (const auto& [key, copy] : copies_) {
                const GGeoRect<float> before = copy->GetPxRect();
                copy->SetCoPosition({key + d, 0});
                Redraw(before | copy->GetPxRect());
            }
        }
        return;
    }
    ZUZGraphMultiTapDelayBase::TrackMouse(hotSpot, inside, wasInside);
}

void ZUZGraphMultiTapDelay::EndAction(const GHotSpot& hotSpot, bool inside) {
    const GRP<ZUZObject> current = GetTouchedObject();
    if (IsTapHotSpot(ZUZHotSpot(current, hotSpot.part, hotSpot.subPart)) && !IsActionModeTapCopy())
        Redraw(DropDraggedTaps(IsBelowTearOff()));
    const bool wasArmed = lineArmed_;
    if (IsActionModeTapAdjustY()) {
        lineArmed_ = lineTarget_ == 0;
        lineTarget_ = 0;
    }
    if (GetActionMode() == kModeTapCreate) {
        ZUZObject::SetActionMode(0);
        if (GetValue(kValueAutoZoom) == 1) AutoZoom();
    }
    if (IsActionModeTapCopy()) {
        if (GetActionMode() != kModeTapCopyB)
            for (const auto& [key, copy] : copies_) copy->SetVisible(false);
        ZUZObject::SetActionMode(0);
        draggedTaps_.clear();
        // The shapes hear of no release here: the pressed tap (the source,
        // not the copy now current) is let go of here.
        for (const auto& [index, tap] : taps_)
            if (tap->IsClicked() && tap->SetClicked(false)) Redraw(tap->GetPxRect());
        Redraw(UpdateOverlaps());
        StartTimer();
        GControl::EndAction(hotSpot, inside);
        return;
    }
    ZUZGraphMultiTapDelayBase::EndAction(hotSpot, inside);
    RefreshAfterEditing();
    // The marquee tells that the next press ends the line.
    if (lineArmed_ != wasArmed) SetCursorForHotSpot(GetHoverHotSpot(), false);
}

GGeoRect<float> ZUZGraphMultiTapDelay::DropDraggedTaps(bool removed) {
    GGeoRect<float> area;
    for (const auto& [index, tap] : draggedTaps_) {
        area |= tap->GetPxRect();
        if (removed) {
            tap->SetSelected(false);
            tap->SetVisible(false);
        } else {
            tap->SetVisible(true);
        }
    }
    dragImageShown_ = false;
    tapDragImage_.Reset();
    draggedTaps_.clear();
    if (IsVisible()) {
        area |= UpdateOverlaps();
        StartTimer();
    }
    return area;
}

bool ZUZGraphMultiTapDelay::HandleKeyDown(const GKeyDownEvent& event) {
    if (event.GetKey() != kKeyDelete) return false;
    std::vector<GRP<ZUZShLineMultiTapDelay>> selected;
    for (const auto& [index, tap] : taps_)
        if (tap->IsVisible() && tap->IsSelected()) selected.push_back(tap);
    if (selected.empty()) return SecondsSinceRemoval() < kDeleteRepeatSeconds;
    StampRemovalTime();
    GGeoRect<float> area;
    bool changed = false;
    for (const GRP<ZUZShLineMultiTapDelay>& tap : selected) {
        area |= tap->GetPxRect();
        tap->SetSelected(false);
        changed |= tap->SetVisible(false);
    }
    area |= UpdateOverlaps();
    Redraw(area);
    StartTimer();
    return changed;
}

bool ZUZGraphMultiTapDelay::HandleModifiers(const GModifier& modifiers) {
    if (modifiers == modifiers_) return true;
    const bool wasAdjusting = IsActionModeTapAdjustY();
    modifiers_ = modifiers;
    const bool pressed = GetClickHotSpot().part != 0 && IsTracking();
    Redraw(SetOverviewToolInFront(Alone(modifiers, GModifier::kShift, kOthersThanShift)));
    if (GetActiveTool()) return true;
    if (Alone(modifiers, GModifier::kOption, kOthersThanOption) && !pressed) {
        ZUZObject::SetActionMode(kModeTapCopyA);
        return true;
    }
    if (wasAdjusting && lineArmed_) InvalidatePxRect(GetBounds(), 1);
    if (Alone(modifiers, GModifier::kCommand, kOthersThanCommand)) {
        ZUZObject::SetActionMode(kModeTapAdjustY);
        lineArmed_ = false;
        lineTarget_ = 0;
        if (SetAdjustYEnabled(InHalfOpen(geometry_.tapArea, lastMouse_.x, lastMouse_.y)))
            SetCursorForHotSpot(GetHoverHotSpot(), false);
    } else if (wasAdjusting && pressed) {
        ZUZObject::SetActionMode(kModeAdjustLeft);
    } else {
        ZUZObject::SetActionMode(0);
        InvalidatePxRect(GetBounds(), 1);
    }
    return true;
}

bool ZUZGraphMultiTapDelay::HandleMouseDown(const GMouseDownEvent& event) {
    bool handled = false;
    const GRP<ZUZTool> overview = FindTool(ZUZObject::kToolOverview, kOverviewToolId, false);
    if (overview && GetActiveTool().Get() == overview.Get()) {
        const GGeoRect<float> area = overview->OnZUZActionOther({ZUZToOverview::kPartStrip, 0}, GModifier());
        Redraw(area);
        handled = !area.IsEmpty();
    }
    return ZUZGraphMultiTapDelayBase::HandleMouseDown(event) || handled;
}

// Shift alone brings the overview tool in front of the taps.
GGeoRect<float> ZUZGraphMultiTapDelay::SetOverviewToolInFront(bool front) {
    const GRP<ZUZTool> overview = FindTool(ZUZObject::kToolOverview, kOverviewToolId, false);
    if (!overview) return {};
    RemoveTool(ZUZObject::kToolOverview, kOverviewToolId);
    AddOverviewTool(kOverviewToolId, overview, front ? ZUZObject::kToolModeTop : 0);
    return overview->GetPxRect();
}

GGeoRect<float> ZUZGraphMultiTapDelay::DeselectAllTaps() { return DeselectChildren(); }

GGeoRect<float> ZUZGraphMultiTapDelay::CopySelectedTaps() {
    GGeoRect<float> area;
    std::vector<std::pair<long, GRP<ZUZShLineMultiTapDelay>>> sources;
    long sourceMask = 0, targetMask = 0;
    for (const auto& [index, tap] : taps_) {
        if (!tap->IsVisible() || !tap->IsSelected()) continue;
        area |= tap->GetPxRect();
        tap->SetSelected(false);
        sources.emplace_back(index, tap);
        sourceMask |= 1L << index;
    }
    std::vector<GRP<ZUZShLineMultiTapDelay>> made;
    for (const auto& [index, source] : sources) {
        const long free = FindFreeTap();
        const GRP<ZUZShLineMultiTapDelay> copy = GetTap(free);
        if (!copy) break;
        targetMask |= 1L << free;
        copy->SetCoPosition(source->GetCoPosition());
        copy->SetVisible(true);
        copies_.emplace(copy->GetCoPosition().x, copy);
        made.push_back(copy);
    }
    SetValue(sourceMask, true, true, false, kValueTapsToCopy, 1);
    SetValue(targetMask, true, true, false, kValueTapsToPaste, 1);
    for (const GRP<ZUZShLineMultiTapDelay>& copy : made) {
        copy->SetSelected(true);
        area |= copy->GetPxRect();
    }
    if (!made.empty()) SetTouchedObject(GRP<ZUZObject>(made.back().Get()));
    return area;
}

bool ZUZGraphMultiTapDelay::FindLineTarget(const ZUZCoPointXY& a, const ZUZCoPointXY& b) {
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    for (const auto& [index, tap] : taps_) {
        if (!tap->IsVisible()) continue;
        tap->UpdateValueRect();
        const ZUZCoRectXY r = tap->GetCoRect();
        if (!RectHolds(r, {x0, 0.5}) && !RectHolds(r, {x1, 0.5}) && !Between(r, x0, x1)) continue;
        // A line whose ends share one time has no slope: its height is the
        // anchor's wherever it is read.
        const double xt = tap->GetCoPosition().x;
        const double y = b.x == a.x ? a.y : a.y + (xt - a.x) * (b.y - a.y) / (b.x - a.x);
        lineTarget_ = std::abs(tap->GetLowLevel() - y) > std::abs(tap->GetHighLevel() - y) ? 2 : 1;
        return true;
    }
    return false;
}

void ZUZGraphMultiTapDelay::ApplyLineToTaps(const ZUZCoPointXY& a, const ZUZCoPointXY& b) {
    if (!IsActionModeTapAdjustY() || (lineTarget_ != 1 && lineTarget_ != 2)) return;
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const long handler = lineTarget_ == 1 ? 5 : 6;
    for (const auto& [index, tap] : taps_) {
        if (!tap->IsVisible()) continue;
        tap->UpdateValueRect();
        const ZUZCoRectXY r = tap->GetCoRect();
        double level;
        if (RectHolds(r, a)) level = a.y;
        else if (RectHolds(r, b)) level = b.y;
        else if (Between(r, x0, x1) && b.x != a.x)
            level = a.y + (tap->GetCoPosition().x - a.x) * (b.y - a.y) / (b.x - a.x);
        else continue;
        if (const GRP<ZUZValueHandler> h = tap->GetValueHandler(handler))
            Redraw(h->SetPosition(level, true, true, true));
    }
    lineAnchor_ = b;
}

long ZUZGraphMultiTapDelay::TapIndexAt(const Point& local) {
    ZUZGraphMultiTapDelayBase::HitTestHotSpot(local);
    return GetTapIndex(GetTouchedObject().Get());
}
