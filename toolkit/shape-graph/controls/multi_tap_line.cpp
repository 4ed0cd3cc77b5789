#include "toolkit/shape-graph/controls/multi_tap_line.h"

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/controls/multi_tap_graph.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/shapes/styled_path.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_handlers.h"
#include "toolkit/views/controls/control.h"

ZUZShLineMultiTapDelay::ZUZShLineMultiTapDelay(const std::string& name, ZUZObject* parent, long id,
                                               const GRP<ZUZValue>& x, const GRP<ZUZValue>& stateM,
                                               const GRP<ZUZValue>& stateX, const GRP<ZUZValue>& visible,
                                               const GRP<ZUZValue>& selected)
    : ZUZShape(name, parent, 2, id) {
    if (x) SetValueHandler(kHandlerX, ZUZVhPosition::Create(x));
    const GRP<ZUZValue> bits[] = {stateM, stateX, visible, selected};
    for (long handler = kHandlerMute; handler <= kHandlerSelected; ++handler)
        if (const GRP<ZUZValue>& value = bits[handler - kHandlerMute])
            SetValueHandler(handler, ZUZVhBitmap::Create(value));
    SetClicked(false);
    SetPartMask(kPartHead | kPartThumb | kPartStem);
    SetPartInfo(kPartStem, {kStemStyle, 0, 0});
}

ZUZShLineMultiTapDelay::~ZUZShLineMultiTapDelay() = default;

ZUZGraphMultiTapDelay* ZUZShLineMultiTapDelay::GetGraph() const {
    return dynamic_cast<ZUZGraphMultiTapDelay*>(GetParent());
}

bool ZUZShLineMultiTapDelay::SetGeometry(const TGeometry& geometry) {
    geometry_ = geometry;
    return UpdateValueRect();
}

GRP<ZUZValue> ZUZShLineMultiTapDelay::HandlerValue(long handler) const {
    const GRP<ZUZValueHandler> h = GetValueHandler(handler);
    return h ? h->GetValue(0) : GRP<ZUZValue>();
}

namespace {

bool BitOn(const GRP<ZUZValueHandler>& handler) { return handler && handler->IsOn(); }

GGeoRect<float> Grown(const GGeoRect<float>& r, float by) {
    return GGeoRect<float>(r.left - by, r.top - by, r.right + by, r.bottom + by);
}

}  // namespace

bool ZUZShLineMultiTapDelay::IsVisible() const {
    return drawn_ && ZUZShape::IsVisible() && BitOn(GetValueHandler(kHandlerUse));
}

bool ZUZShLineMultiTapDelay::IsSelected() const { return BitOn(GetValueHandler(kHandlerSelected)); }

bool ZUZShLineMultiTapDelay::SetVisible(bool visible) {
    const GRP<ZUZValueHandler> use = GetValueHandler(kHandlerUse);
    const bool before = BitOn(use), wasHidden = !drawn_;
    const GGeoRect<float> area = use ? use->SetOn(visible, true, false) : GGeoRect<float>();
    if (visible) drawn_ = true;
    const bool changed = before != BitOn(use) || !area.IsEmpty() || (visible && wasHidden);
    if (changed) {
        if (ZUZGraphMultiTapDelay* graph = GetGraph()) graph->OnTapShapeChanged(*this);
    }
    return changed;
}

bool ZUZShLineMultiTapDelay::SetSelected(bool selected) {
    ZUZShape::SetSelected(selected);
    if (const GRP<ZUZValueHandler> handler = GetValueHandler(kHandlerSelected)) handler->SetOn(selected, true, false);
    return true;
}

bool ZUZShLineMultiTapDelay::IsNearPoint(const ZUZCoPointXY& point) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return false;
    ZUZCoRectXY rect = GetCoRect();
    rect.Normalize();
    rect.Outset(std::abs(system->DXPxToCo(GetPxTolerance())), std::abs(system->DYPxToCo(GetPxTolerance())));
    return rect.Contains(point.x, point.y);
}

bool ZUZShLineMultiTapDelay::IntersectsRect(const ZUZCoRectXY& rect) const {
    const GRP<ZUZValue> x = HandlerValue(kHandlerX);
    if (!x) return false;
    const double low = std::min(rect.x1, rect.x2), high = std::max(rect.x1, rect.x2);
    return low <= x->GetValue() && x->GetValue() <= high;
}

ZUZCoPointXY ZUZShLineMultiTapDelay::GetCoPosition() const {
    const GRP<ZUZValue> x = HandlerValue(kHandlerX);
    return x ? ZUZCoPointXY(x->GetValue(), 1.0) : ZUZObject::GetCoPosition();
}

GGeoRect<float> ZUZShLineMultiTapDelay::SetCoPosition(const ZUZCoPointXY& position) {
    const GRP<ZUZValueHandler> handler = GetValueHandler(kHandlerX);
    if (!handler) return {};
    const GGeoRect<float> area = handler->SetPosition(position.x, true, false, true);
    if (!area.IsEmpty()) ZUZObject::SetCoPosition(ZUZCoPointXY(handler->GetPosition(), 0.0));
    return area;
}

bool ZUZShLineMultiTapDelay::Anchor(ZUZPxPoint& anchor) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return false;
    anchor = system->CoToPx(GetCoPosition());
    return true;
}

float ZUZShLineMultiTapDelay::YToPx(double y) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    return system ? system->YCoToPx(y) : 0.0f;
}

// The head and the thumb with their line widths and a pixel of margin; the
// stem is not part of the bounds.
bool ZUZShLineMultiTapDelay::UpdateValueRect() {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    ZUZPxPoint anchor;
    if (!system || !Anchor(anchor)) return false;
    GGeoRect<float> px;
    if (HasHeadPart()) px |= Grown(geometry_.head, GetPartLine(kPartHead).GetLineWidth());
    if (HasThumbPart()) px |= Grown(geometry_.thumb, GetPartLine(kPartThumb).GetLineWidth());
    if (px.IsEmpty()) return StoreValueRect({});
    px = Grown(px, 1);
    px = GGeoRect<float>(px.left + anchor.x, px.top + anchor.y, px.right + anchor.x, px.bottom + anchor.y);
    return StoreValueRect(system->PxToCo(px));
}

ZUZHotSpot ZUZShLineMultiTapDelay::OnZUZTestAction(const ZUZCoPointXY& point) {
    const ZUZHotSpot own = ZUZShape::OnZUZTestAction(point);
    if (own.object) return own;
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system || !IsNearPoint(point)) return ZUZ::HotSpotNone;
    const ZUZPxPoint at = system->CoToPx(point), anchor = system->CoToPx(GetCoPosition());
    const float dx = at.x - anchor.x, dy = at.y - anchor.y;
    const GRP<ZUZValue> stateX = HandlerValue(kHandlerSwitch), x = HandlerValue(kHandlerX);
    if (geometry_.head.Contains(dx, dy) && stateX) return ZUZHotSpot(GetRP(), kPartHead, stateX->GetID());
    if (geometry_.thumb.Contains(dx, dy) && x) return ZUZHotSpot(GetRP(), kPartThumb, x->GetID());
    return ZUZ::HotSpotNone;
}

bool ZUZShLineMultiTapDelay::IsOptionAlone() const {
    constexpr int kOthers = GModifier::kShift | GModifier::kControl | GModifier::kCommand;
    const int bits = GControl::GetCurrentModifiers().GetBits();
    return (bits & GModifier::kOption) != 0 && (bits & kOthers) == 0;
}

GGeoRect<float> ZUZShLineMultiTapDelay::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    const bool wasClicked = IsClicked();
    GGeoRect<float> area = ZUZShape::OnZUZBeginAction(hit, point);
    if (hit.part == kPartHead) {
        const GRP<ZUZValueHandler> stateX = GetValueHandler(kHandlerSwitch);
        toggleOffPending_ = BitOn(stateX);
        if (stateX && !toggleOffPending_) area |= stateX->SetOn(true, true, false);
    } else if (hit.part == kPartThumb) {
        ZUZGraphMultiTapDelay* graph = GetGraph();
        const GRP<ZUZValue> x = HandlerValue(kHandlerX);
        if (graph && IsOptionAlone()) {
            graph->ZUZObject::SetActionMode(ZUZGraphMultiTapDelayBase::kModeTapCopyA);
        } else if (x && hit.valueId == x->GetID()) {
            area |= GetValueHandler(kHandlerX)->BeginActionPosition(point.x);
            if (graph) graph->PlaceTapToolTip(x->GetValue());
        }
    }
    if (!wasClicked && IsClicked()) area |= GetPxRect();
    return area;
}

GGeoRect<float> ZUZShLineMultiTapDelay::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                                    bool wasInside) {
    GGeoRect<float> area = ZUZShape::OnZUZAction(hit, point, inside, wasInside);
    const GRP<ZUZValue> x = HandlerValue(kHandlerX);
    if (hit.part != kPartThumb || !x || hit.valueId != x->GetID()) return area;
    const GGeoRect<float> moved = GetValueHandler(kHandlerX)->ActionPosition(point.x);
    area |= moved;
    if (!moved.IsEmpty()) ZUZObject::SetCoPosition(ZUZCoPointXY(point.x, ZUZObject::GetCoPosition().y));
    return area;
}

GGeoRect<float> ZUZShLineMultiTapDelay::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                                       bool inside) {
    const bool wasClicked = IsClicked();
    GGeoRect<float> area;
    bool named = false;
    if (hit.part == kPartHead && toggleOffPending_) {
        toggleOffPending_ = false;
        area |= GetValueHandler(kHandlerSwitch)->SetOn(false, true, false);
        named = ApplyValueName(HandlerValue(kHandlerSwitch));
    } else if (hit.part == kPartThumb) {
        const GRP<ZUZValue> x = HandlerValue(kHandlerX);
        if (x && hit.valueId == x->GetID()) {
            area |= GetValueHandler(kHandlerX)->EndActionPosition(point.x);
            named = ApplyValueName(x);
        }
    }
    GGeoRect<float> base = ZUZShape::OnZUZEndAction(hit, point, inside);
    if ((wasClicked && !IsClicked()) || named) area |= GetPxRect();
    return area | base;
}

GGeoRect<float> ZUZShLineMultiTapDelay::OnValueHandlerChanged(bool, long handlerId, long) {
    switch (handlerId) {
        case kHandlerUse: {
            const bool on = BitOn(GetValueHandler(kHandlerUse));
            if (on) drawn_ = true;
            if (ZUZGraphMultiTapDelay* graph = GetGraph()) graph->OnTapShapeChanged(*this);
            return GetPxRect();
        }
        case kHandlerSelected:
            ZUZShape::SetSelected(IsSelected());
            return GetPxRect();
        case kHandlerX: {
            const GRP<ZUZValue> x = HandlerValue(kHandlerX);
            if (!x) return {};
            const GGeoRect<float> before = GetPxRect();
            ZUZObject::SetCoPosition(ZUZCoPointXY(x->GetValue(), 0.0));
            // A marked tap keeps its new time as the value's anchor.
            if (marked_) {
                if (auto* rational = dynamic_cast<ZUZVaRational*>(x.Get())) rational->ResetDesiredValue();
                marked_ = false;
            }
            if (ZUZGraphMultiTapDelay* graph = GetGraph()) graph->UpdateOverlaps();
            return before | GetPxRect();
        }
        default:
            return {};
    }
}

bool ZUZShLineMultiTapDelay::OnZUZUpdateCursor(const ZUZHotSpot& hit, const GModifier&, bool down) {
    ZUZGraphMultiTapDelay* graph = GetGraph();
    if (!graph) return false;
    if (graph->IsActionModeTapAdjustY()) return graph->SetCursorForHotSpot(hit, down);
    const bool copying = hit.part == kPartThumb && graph->GetActionMode() == ZUZGraphMultiTapDelayBase::kModeTapCopyB;
    return graph->SetThemeCursor(copying ? kCopyCursor : 0);
}

GILine ZUZShLineMultiTapDelay::GetPartLine(long part) const {
    const ZUZGraphMultiTapDelay* graph = GetGraph();
    const long graphPart = graph ? graph->GetHoverHotSpot().part : 0;
    long mask = ZUZShape::IsEnabled() ? 240 : 15;
    if (IsClicked()) mask = graphPart > 0xfffff ? 0xffff : 240;
    else if (IsTouched()) mask = graphPart > 0xfffff ? 0xfff : 240;
    const TPartInfo* info = FindPartInfo(part);
    const long style = info ? info->lineStyle : 0;
    GILine line = GetLineInfoConst(style, mask);
    if (IsSelected()) {
        // The selected look overrides only what it changes from the plain look.
        const GILine plain = GetLineInfoConst(style, 0), chosen = GetLineInfoConst(style, kKeySelected);
        if (chosen.GetLineColor() != plain.GetLineColor()) line.SetColor(chosen.GetLineColor());
        if (chosen.GetLineWidth() != plain.GetLineWidth()) line.SetWidth(chosen.GetLineWidth());
        if (chosen.GetLineStyle() != plain.GetLineStyle()) line.SetStyle(chosen.GetLineStyle());
    }
    if (part > 0xffffff && BitOn(GetValueHandler(kHandlerMute))) {
        GRGB colour = line.GetLineColor();
        colour.a = static_cast<uint8_t>(colour.a / 3);
        line.SetColor(colour);
    }
    return line;
}

bool ZUZShLineMultiTapDelay::DrawSegment(GPort& port, const GILine& line, float x, float y1, float y2) const {
    if (line.GetLineWidth() <= 0 || line.GetLineColor().a == 0) return false;
    GPath path = ZUZStyledPath(line, GIFill());
    path.AddMoveTo(x, y1);
    path.AddLineTo(x, y2);
    path.DrawInPort(&port);
    return true;
}

bool ZUZShLineMultiTapDelay::IsDisplayedTap() const {
    const ZUZGraphMultiTapDelay* graph = GetGraph();
    return graph && graph->GetDisplayedTap() >= 0 && graph->GetTap(graph->GetDisplayedTap()).Get() == this;
}

bool ZUZShLineMultiTapDelay::DrawHead(GPort& port, const ZUZPxPoint& anchor) {
    if (!HasHeadPart() || !HasImage(kImageHead)) return false;
    const bool on = BitOn(GetValueHandler(kHandlerSwitch));
    const ZUZGraphMultiTapDelay* graph = GetGraph();
    const uint32_t state = GetState();
    long column = -1;
    if ((state & 0xf00u) != 0 && graph && graph->GetHoverHotSpot().part == kPartHead) column = on ? 3 : 2;
    else if (BitOn(GetValueHandler(kHandlerMute))) column = on ? 7 : 6;
    else if ((state & 0xffu) != 0) column = on ? 1 : 0;
    if (column < 0) return false;
    const long row = (state & 0xf00000u) != 0 ? 1 : 0;
    return DrawImageFrameInPort(&port, {anchor.x + geometry_.head.left, anchor.y + geometry_.head.top}, kImageHead,
                                column, row);
}

bool ZUZShLineMultiTapDelay::DrawStem(GPort& port, const ZUZPxPoint& anchor) {
    if (!HasStemPart()) return false;
    GILine line = GetPartLine(kPartStem);
    if (graphDrawing_) {
        const GILine graphStyle = GetLineInfoConst(kGraphStemStyle, 0);
        line.SetColor(graphStyle.GetLineColor());
        line.SetGradient(graphStyle.GetLineGradient());
        line.SetWidth(graphStyle.GetLineWidth());
    }
    return DrawSegment(port, line, anchor.x, anchor.y + geometry_.stem.top, anchor.y + geometry_.stem.bottom);
}

bool ZUZShLineMultiTapDelay::DrawThumb(GPort& port, const ZUZPxPoint& anchor) {
    if (!HasThumbPart() || !HasImage(kImageThumb)) return false;
    const bool muted = BitOn(GetValueHandler(kHandlerMute));
    const bool displayed = IsDisplayedTap();
    const long column = displayed ? (muted ? 5 : IsSelected() ? 3 : 2) : (muted ? 4 : IsSelected() ? 1 : 0);
    const GGeoPoint<float> offset = GetImageOffset(kImageThumb);
    DrawImageFrameInPort(&port,
                         {anchor.x + geometry_.thumb.left - offset.x, anchor.y + geometry_.thumb.top - offset.y},
                         kImageThumb, column, static_cast<long>(geometry_.frameRow));
    const ZUZGraphMultiTapDelay* graph = GetGraph();
    if (IsTouched() && graph && graph->GetHoverHotSpot().part == kPartThumb && HasImage(kImageThumbHover)) {
        const GGeoPoint<float> hover = GetImageOffset(kImageThumbHover);
        DrawImageFrameInPort(&port,
                             {anchor.x + geometry_.thumb.left + hover.x, anchor.y + geometry_.thumb.top + hover.y},
                             kImageThumbHover, 0, 0);
    }
    return true;
}

bool ZUZShLineMultiTapDelay::DrawBody(GPort& port, const GGeoRect<float>&) {
    ZUZPxPoint anchor;
    if (!IsVisible() || !Anchor(anchor)) return false;
    GPortSaver saver(&port);
    DrawHead(port, anchor);
    const bool stem = DrawStem(port, anchor);
    DrawThumb(port, anchor);
    return stem;
}

std::string ZUZShLineMultiTapDelay::GetTipText(const ZUZHotSpot& hit) const {
    const ZUZGraphMultiTapDelay* graph = GetGraph();
    if (!graph || hit.part != kPartThumb) return {};
    if (graph->IsGridVisible()) return graph->GetValueText(gridPositionValueId_);
    const GRP<ZUZValue> x = HandlerValue(kHandlerX);
    return x ? graph->GetValueText(x->GetID()) : std::string();
}

bool ZUZShLineMultiTapDelay::CopyValuesFrom(const ZUZShLineMultiTapDelay& other) {
    const GRP<ZUZValueHandler> mute = GetValueHandler(kHandlerMute), state = GetValueHandler(kHandlerSwitch);
    const GRP<ZUZValueHandler> otherMute = other.GetValueHandler(kHandlerMute);
    const GRP<ZUZValueHandler> otherState = other.GetValueHandler(kHandlerSwitch);
    if (!mute || !state || !otherMute || !otherState) return false;
    SetCoPosition(other.GetCoPosition());
    mute->SetOn(otherMute->IsOn(), true, false);
    state->SetOn(otherState->IsOn(), true, false);
    return true;
}
