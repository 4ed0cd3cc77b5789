#include "toolkit/graph-layer/values/image_shape.h"

#include <algorithm>

#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"

GAGAsImage::GAGAsImage(GAGLayer* layer, long id, long valueId, GAGValueMapper* mapper, double x, double y,
                       bool toggle)
    : GAGValueShape(layer, id, kKind), toggle_(toggle), anchor_{x, y} {
    value_.SetOwner(this);
    value_.SetValue(0.0);
    value_.SetId(valueId);
    value_.SetMapper(mapper);
    value_.SetFlags(false);
}

GAGAsImage* GAGAsImage::Create(GAGLayer* layer, long id, long valueId, GAGValueMapper* mapper, double x, double y,
                               GGeoPoint<float> offset, bool toggle) {
    if (!layer) return nullptr;
    const GGeoPoint<float> at = layer->XYNmToPxF({x, y});
    const NmPoint anchor = layer->XYPxToNm(at.x - offset.x, at.y - offset.y);
    auto* shape = new GAGAsImage(layer, id, valueId, mapper, anchor.x, anchor.y, toggle);
    layer->AddShape(shape);
    return shape;
}

bool GAGAsImage::SetToggle(bool toggle) {
    if (toggle == toggle_) return false;
    toggle_ = toggle;
    return true;
}

bool GAGAsImage::SetValue(double v, bool fromParameter) {
    if (v == value_.GetValue()) return false;
    GAGLayerView* view = GetView();
    if (!fromParameter && view && view->GetValuesViaControl() && value_.GetId() >= 0) {
        value_.SendToControl(v);
        return false;
    }
    value_.SetValue(v);
    SetSelected(v > 0);
    return true;
}

bool GAGAsImage::UpdateFromParameter(long) { return SetValue(value_.GetMappedValue(), true); }

long GAGAsImage::GetFrameIndex() const {
    if (IsPressed()) return 1;
    if (IsSelected()) return 2;
    if (IsHoveredPart()) return 0;
    if (IsHovered()) return 4;
    if (!IsEnabled()) return 3;
    return 0;
}

GGeoPoint<float> GAGAsImage::OriginPx() const {
    const GGeoPoint<float> at = GetLayer()->XYNmToPxF(anchor_);
    const GGeoPoint<float> offset = GetImageOffset(kImage);
    return {at.x - offset.x, at.y - offset.y};
}

long GAGAsImage::HitTest(NmPoint p, float, bool ignoreState) {
    if (!IsAttached() || !(ignoreState || (IsVisible() && IsEditable()))) return kMiss;
    const GRP<GImage> image = GetImage(kImage);
    if (!image) return kMiss;
    const GGeoPoint<float> at = GetLayer()->XYNmToPxF(p), origin = OriginPx();
    const float dx = at.x - origin.x, dy = at.y - origin.y;
    const bool tiled = image->GetTileColumns() > 0 && image->GetTileWidth() > 0;
    const float w = float(tiled ? image->GetTileWidth() : image->GetWidth());
    const float h = float(tiled ? image->GetTileHeight() : image->GetHeight());
    // Only a point on the picture is looked up, as a whole pixel.
    if (!(dx >= 0 && dx < w && dy >= 0 && dy < h)) return kMiss;
    return GImageArrayMixin::HitTest({dx, dy}, kImage, GetFrameIndex(), 0) ? kHitArea : kMiss;
}

GAGShape::HotSpot GAGAsImage::TakeMouse(NmPoint p) {
    if (!IsAttached() || HitTest(p, 0, false) <= 1) return {0, 0};
    return {toggle_ && !(value_.GetValue() > 0) ? 2 : 1, GetId()};
}

bool GAGAsImage::MouseDown(const HotSpot& hotSpot, NmPoint) {
    if (hotSpot.part > 0) {
        SetValue(1, false);
        SetPressedOutline(true);
        SetPressedArea(true);
    }
    return true;
}

bool GAGAsImage::MouseUp(const HotSpot& hotSpot, bool inside) {
    if (hotSpot.subPart == GetId()) SetValue(hotSpot.part == 1 ? 0 : 1, false);
    SetPressedOutline(false);
    SetPressedArea(false);
    GAGShape::MouseUp(hotSpot, inside);
    return true;
}

void GAGAsImage::Draw(GPort& port) {
    if (!GetImage(kImage) || !GetLayer()) return;
    DrawImageFrameInPort(&port, OriginPx(), kImage, GetFrameIndex(), 0);
}

// ---- Image point ----

GAGVsImagePoint* GAGVsImagePoint::Create(GAGLayer* layer, long id, const Binding& binding, float radius, double x,
                                         double y, uint8_t moveMask, uint8_t guideMask) {
    if (!layer) return nullptr;
    const NmPoint start = layer->SetInRangeXY({x, y});
    auto* point = new GAGVsImagePoint(layer, id, binding, radius, start.x, start.y, moveMask, guideMask);
    point->SetMinXY(layer->GetNmMin());
    layer->AddShape(point);
    return point;
}

bool GAGVsImagePoint::SetHandleOffset(GGeoPoint<float> offset) {
    const GGeoPoint<float> whole{GAGWholePixel(offset.x), GAGWholePixel(offset.y)};
    if (whole == offset_) return false;
    offset_ = whole;
    return true;
}

long GAGVsImagePoint::GetFrameIndex() const {
    if (IsPressed()) return 1;
    if (IsSelected() || IsHoveredPart()) return 2;
    if (IsHovered()) return 4;
    if (!IsEnabled()) return 3;
    return 0;
}

long GAGVsImagePoint::HitTest(NmPoint p, float, bool ignoreState) {
    if (!IsAttached() || !(ignoreState || (IsVisible() && IsEditable())) || !GetLayer()) return kMiss;
    const GRP<GImage> image = GetImage(kHandleImage);
    if (!image) return kMiss;
    const GGeoPoint<float> at = GetLayer()->XYNmToPxF(p), centre = GetPointPx();
    const float dx = GAGWholePixel(at.x) - GAGWholePixel(centre.x) + offset_.x;
    const float dy = GAGWholePixel(at.y) - GAGWholePixel(centre.y) + offset_.y;
    const bool tiled = image->GetTileColumns() > 0 && image->GetTileWidth() > 0;
    const float w = float(tiled ? image->GetTileWidth() : image->GetWidth());
    const float h = float(tiled ? image->GetTileHeight() : image->GetHeight());
    if (!(dx >= 0 && dx < w && dy >= 0 && dy < h)) return kMiss;
    return GImageArrayMixin::HitTest({dx, dy}, kHandleImage, 0, 0) ? kHitArea : kMiss;
}

void GAGVsImagePoint::DrawHandle(GPort& port) {
    if (!GetImage(kHandleImage)) {
        GAGVsPoint::DrawHandle(port);
        return;
    }
    const GGeoPoint<float> p = GetPointPx();
    DrawImageFrameInPort(&port, {p.x - offset_.x, p.y - offset_.y}, kHandleImage, GetFrameIndex(), 0);
}

void GAGVsImagePoint::DrawArrows(GPort& port) {
    const GRP<GImage> handle = GetImage(kHandleImage), arrows = GetImage(kArrowImage);
    const long size = handle ? std::max(handle->GetWidth(), handle->GetHeight()) : 0;
    if (!arrows || size <= 0 || arrows->GetTileColumns() <= 0 || arrows->GetTileRows() <= 0) {
        GAGVsPoint::DrawArrows(port);
        return;
    }
    const float tw = float(arrows->GetWidth() / arrows->GetTileColumns());
    const float th = float(arrows->GetHeight() / arrows->GetTileRows());
    const float g = 1.2f * float(size);
    const long frame = GetFrameIndex();
    const GGeoPoint<float> p = GetPointPx();
    const NmPoint at = GetValueXY(), lo = GetLayer()->GetNmMin(), hi = GetLayer()->GetNmMax();
    struct Arrow {
        int bit;
        bool open;
        long column;
        GGeoPoint<float> corner;
    };
    const Arrow list[] = {
        {0, at.x > lo.x, 0, {p.x - (tw + g), p.y - th / 2}},
        {1, at.x < hi.x, 2, {p.x + g, p.y - th / 2}},
        {2, at.y < hi.y, 1, {p.x - tw / 2, p.y - (th + g)}},
        {3, at.y > lo.y, 3, {p.x - tw / 2, p.y + g}},
    };
    for (const Arrow& arrow : list)
        if ((GetMoveMask() & (1 << arrow.bit)) && arrow.open)
            DrawImageFrameInPort(&port, arrow.corner, kArrowImage, arrow.column, frame);
}
