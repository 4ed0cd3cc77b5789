#include "toolkit/shape-graph/shapes/window.h"

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/shapes/styled_path.h"
#include "toolkit/shape-graph/values/point_handlers.h"

namespace {

constexpr float kTitleHeight = 12;
constexpr float kGripSize = 8;

bool SameRect(const GGeoRect<float>& a, const GGeoRect<float>& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Half open: the left and top edges are inside, the right and bottom out.
bool Inside(const GGeoRect<float>& r, const ZUZPxPoint& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

bool HasArea(const GGeoRect<float>& r) { return r.left != r.right && r.top != r.bottom; }

bool Meets(const GGeoRect<float>& r, const GGeoRect<float>& u) {
    return u.left <= r.right && r.left < u.right && u.top <= r.bottom && r.top < u.bottom;
}

GGeoRect<float> Offset(const GGeoRect<float>& r, const ZUZPxPoint& o) {
    return {r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

}  // namespace

bool ZUZShWindow_XY::TGeometry::operator==(const TGeometry& other) const {
    return SameRect(outerRect, other.outerRect) && SameRect(clientRect, other.clientRect) &&
           SameRect(titleRect, other.titleRect) && SameRect(titleTextRect, other.titleTextRect) &&
           title == other.title;
}

ZUZShWindow_XY::ZUZShWindow_XY(const std::string& name, ZUZObject* parent, long group, long id,
                               const GRP<ZUZValue>& x, const GRP<ZUZValue>& y)
    : ZUZShape(name, parent, group, id) {
    if (x || y) SetValueHandler(0, ZUZVhPosition2D_XY::Create(x, y));
    SetPartMask(kPartBody);
    SetPartInfo(kPartBody, {1, 1, 0});
    SetPartInfo(kPartFrame, {2, 2, 0});
    SetPartInfo(kPartTitle, {3, 3, 0});
    SetPartInfo(kPartTitleText, {0, 0, 1});
    for (const long grip : {kPartGrip, kPartGripFirst, kPartGripSecond}) SetPartInfo(grip, {4, 4, 0});
}

GRP<ZUZShWindow_XY> ZUZShWindow_XY::Create(const std::string& name, ZUZObject* parent, long group, long id,
                                           const GRP<ZUZValue>& x, const GRP<ZUZValue>& y) {
    return GRP<ZUZShWindow_XY>(new ZUZShWindow_XY(name, parent, group, id, x, y));
}

bool ZUZShWindow_XY::SetTitle(const std::string& title) {
    const bool changed = title != geometry_.title;
    if (changed) geometry_.title = title;
    return UpdateGeometry() || changed;
}

bool ZUZShWindow_XY::SetDragStartRect(const GGeoRect<float>& rect) {
    if (SameRect(rect, dragStartRect_)) return false;
    dragStartRect_ = rect;
    return true;
}

bool ZUZShWindow_XY::SetWidth(const float& width) {
    if (!(width >= kMinimumSize)) return false;
    const float right = geometry_.outerRect.left + width;
    if (right == geometry_.outerRect.right) return false;
    geometry_.outerRect.right = right;
    // The layout hands the client area's size to the window's systems.
    UpdateGeometry();
    UpdateValueRect();
    return true;
}

bool ZUZShWindow_XY::SetHeight(const float& height) {
    if (!(height >= kMinimumSize)) return false;
    const float bottom = geometry_.outerRect.top + height;
    if (bottom == geometry_.outerRect.bottom) return false;
    geometry_.outerRect.bottom = bottom;
    UpdateGeometry();
    UpdateValueRect();
    return true;
}

ZUZCoPointXY ZUZShWindow_XY::GetCoPosition() const {
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    return handler ? handler->GetPoint() : ZUZ::CoPointZero;
}

GGeoRect<float> ZUZShWindow_XY::SetCoPosition(const ZUZCoPointXY& position) {
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    if (!handler) return ZUZ::PxRectEmpty;
    GGeoRect<float> area = handler->SetPoint(position, true, false, true);
    if (area.IsEmpty()) return area;
    return area | ZUZObject::SetCoPosition(handler->GetPoint());
}

bool ZUZShWindow_XY::RelativePx(const ZUZCoPointXY& point, ZUZPxPoint& px) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return false;
    px = system->DCoToPx(point - GetCoPosition());
    return true;
}

bool ZUZShWindow_XY::HitTest(const ZUZCoPointXY& point) const {
    ZUZPxPoint px;
    return RelativePx(point, px) && Inside(geometry_.outerRect, px);
}

ZUZHotSpot ZUZShWindow_XY::OnZUZTestAction(const ZUZCoPointXY& point) {
    const ZUZHotSpot own = ZUZObject::OnZUZTestAction(point);
    if (own.part != 0) return own;
    ZUZPxPoint px;
    if (!RelativePx(point, px)) return ZUZ::HotSpotNone;
    if (IsTitleShown() && Inside(geometry_.titleRect, px)) return ZUZHotSpot(GetRP(), kPartTitle, 0);
    if (IsGripShown() && Inside(geometry_.gripRect, px)) return ZUZHotSpot(GetRP(), kPartGrip, 0);
    if (Inside(geometry_.clientRect, px)) return ZUZHotSpot(GetRP(), kPartBody, 0);
    return ZUZ::HotSpotNone;
}

bool ZUZShWindow_XY::UpdateGeometry() {
    if (!GetActiveCoordSystem()) return false;
    float lw = GetPartLineInfo(kPartTitle).GetLineWidth();
    float h = kTitleHeight, g = kGripSize;
    const GRP<GImage> title = GetImage(kImageTitle), grip = GetImage(kImageGrip);
    if (title && title->GetTilingKind() == kTilingTiled) h = static_cast<float>(title->GetTileHeight());
    if (grip && grip->GetTilingKind() != kTilingTiled) g = static_cast<float>(grip->GetWidth());
    if (HasImage(kImageFrame) && title && grip) lw = 0;

    TGeometry next = geometry_;
    const float t = IsTitleShown() || IsTitleTextShown() ? h : 0;
    const float width = next.outerRect.right - next.outerRect.left;
    const float height = next.outerRect.bottom - next.outerRect.top;
    next.outerRect = {-lw, -(t + lw), -lw + width, -(t + lw) + height};
    next.clientRect = {0, 0, next.outerRect.right - lw, next.outerRect.bottom - lw};
    next.titleRect = IsTitleShown() ? GGeoRect<float>{next.outerRect.left, next.outerRect.top, next.outerRect.right,
                                                      next.outerRect.top + h + lw}
                                    : ZUZ::PxRectEmpty;
    next.titleTextRect = IsTitleTextShown() ? GGeoRect<float>{next.titleRect.left + 1, next.titleRect.top + 1,
                                                              next.titleRect.right - 1, next.titleRect.bottom - 1}
                                            : ZUZ::PxRectEmpty;
    next.gripRect = IsGripShown() ? GGeoRect<float>{next.outerRect.right - g, next.outerRect.bottom - g,
                                                    next.outerRect.right, next.outerRect.bottom}
                                  : ZUZ::PxRectEmpty;
    const bool changed = !(next == geometry_);
    geometry_ = next;
    SetPxRect(geometry_.clientRect);
    return changed;
}

bool ZUZShWindow_XY::UpdateValueRect() {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return false;
    float m = 0;
    const auto widest = [this](long part) {
        float w = 0;
        for (const long state : {0L, 0xfL, 0xf0L, 0xffL, 0xfffL, 0xffffL})
        {
            const TPartInfo* info = FindPartInfo(part);
            w = std::max(w, GetLineInfo(info ? info->lineStyle : 0, state).GetLineWidth());
        }
        return w;
    };
    if (IsClientShown()) m = std::max(m, widest(kPartBody));
    if (IsTitleShown()) m = std::max(m, widest(kPartTitle));
    if (IsGripShown()) m = std::max(m, widest(kPartGrip));
    const float grow = 1 + m;
    const GGeoRect<float> outer = geometry_.outerRect;
    const ZUZPxPoint at = system->CoToPx(GetCoPosition());
    const GGeoRect<float> px{at.x + outer.left - grow, at.y + outer.top - grow, at.x + outer.right + grow,
                             at.y + outer.bottom + grow};
    return StoreValueRect(system->PxToCo(px));
}

GGeoRect<float> ZUZShWindow_XY::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    GGeoRect<float> area = ZUZShape::OnZUZBeginAction(hit, point);
    if (hit.part == kPartTitle) {
        bool changed = false;
        if (const GRP<ZUZValueHandler> handler = GetValueHandler(0)) {
            const GGeoRect<float> moved = handler->BeginActionPoint(point);
            area |= moved;
            changed = !moved.IsEmpty();
        }
        PrepareDragImage();
        return changed ? area | GetPxInvalidRect(hit) : ZUZ::PxRectEmpty;
    }
    if (hit.part == kPartGrip) SetDragStartRect(geometry_.outerRect);
    return ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZShWindow_XY::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                            bool wasInside) {
    GGeoRect<float> area = ZUZShape::OnZUZAction(hit, point, inside, wasInside);
    bool changed = false;
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    if (hit.part == kPartTitle && handler) {
        const GGeoRect<float> moved = handler->ActionPoint(point);
        area |= moved;
        changed = !moved.IsEmpty();
        const GRGB colour = GetPartLineInfo(kPartTitle).GetLineColor();
        changed |= ApplyValueNameTo(handler->GetValue(0), colour);
        changed |= ApplyValueNameTo(handler->GetValue(1), colour);
    } else if (hit.part == kPartGrip) {
        if (const GRP<ZUZCoordSystem> system = GetParentCoordSystem()) {
            // From the press each time, so steps never add up rounding.
            const ZUZPxPoint d = system->DCoToPx(point - GetLastHitPoint());
            changed |= SetWidth(dragStartRect_.right - dragStartRect_.left + d.x);
            changed |= SetHeight(dragStartRect_.bottom - dragStartRect_.top + d.y);
        }
    }
    return changed ? area | GetPxInvalidRect(hit) : ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZShWindow_XY::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) {
    GGeoRect<float> area;
    if (hit.part == kPartTitle) {
        bool changed = false;
        if (const GRP<ZUZValueHandler> handler = GetValueHandler(0)) {
            area = handler->EndActionPoint(point);
            changed = !area.IsEmpty();
            changed |= ApplyValueName(handler->GetValue(0));
            changed |= ApplyValueName(handler->GetValue(1));
        }
        ReleaseDragImage();
        if (changed) area |= GetPxInvalidRect(hit);
    }
    return area | ZUZShape::OnZUZEndAction(hit, point, inside);
}

bool ZUZShWindow_XY::DrawPart(GPort& port, long part, long image, const GGeoRect<float>& rect,
                              const GGeoRect<float>& area, bool lineToo) {
    if (!HasArea(rect) || !Meets(rect, area)) return false;
    if (image >= 0 && HasImage(image)) {
        DrawImagePanel(&port, image, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        return false;
    }
    GILine line = GetPartLineInfo(part);
    if (!lineToo) line.SetWidth(0);
    const GIFill fill = GetPartFillInfo(part);
    if (!ZUZStylesDraw(line, fill)) return false;
    GPath path = ZUZStyledPath(line, fill);
    path.AddRoundRect(rect, 0, 0);
    path.DrawInPort(&port);
    return true;
}

bool ZUZShWindow_XY::DrawBack(GPort& port, const GGeoRect<float>& area) {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (IsRoot() || HasDragImage() || !system) return false;
    const GPortSaver saver(&port);
    const ZUZPxPoint o = system->CoToPx(GetCoPosition());
    bool drawn = false;
    if (IsBodyVisible()) drawn |= DrawPart(port, kPartFrame, kImageFrame, Offset(geometry_.outerRect, o), area, true);
    if (IsClientShown()) drawn |= DrawPart(port, kPartBody, -1, Offset(geometry_.clientRect, o), area, false);
    return drawn;
}

bool ZUZShWindow_XY::DrawFront(GPort& port, const GGeoRect<float>& area) {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (IsRoot() || HasDragImage() || !system || !IsBodyVisible()) return false;
    const GPortSaver saver(&port);
    const ZUZPxPoint o = system->CoToPx(GetCoPosition());
    const GGeoRect<float> outer = Offset(geometry_.outerRect, o);
    if (!HasArea(outer) || !Meets(outer, area)) return false;
    bool drawn = false;
    if (IsTitleShown()) drawn |= DrawPart(port, kPartTitle, kImageTitle, Offset(geometry_.titleRect, o), area, true);
    const GGeoRect<float> text = Offset(geometry_.titleTextRect, o);
    if (IsTitleTextShown() && HasArea(text) && Meets(text, area)) {
        const GPortSaver textState(&port);
        static_cast<GIText&>(port) = GetPartTextInfo(kPartTitleText);
        port.DrawText(text, {0, 0}, geometry_.title);
    }
    if (IsGripShown()) drawn |= DrawPart(port, kPartGrip, kImageGrip, Offset(geometry_.gripRect, o), area, true);
    return drawn;
}
