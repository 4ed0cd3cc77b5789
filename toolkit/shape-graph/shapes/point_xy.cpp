#include "toolkit/shape-graph/shapes/point_xy.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/shapes/styled_path.h"
#include "toolkit/shape-graph/values/point_handlers.h"

namespace {

void AddTriangle(GPath& path, const ZUZPxPoint& p, GGeoPoint<float> apex, GGeoPoint<float> b, GGeoPoint<float> c) {
    path.AddMoveTo(apex.x + p.x, apex.y + p.y);
    path.AddLineTo(b.x + p.x, b.y + p.y);
    path.AddLineTo(c.x + p.x, c.y + p.y);
    path.ClosePath();
}

}  // namespace

ZUZShPoint_XY::ZUZShPoint_XY(const std::string& name, ZUZObject* parent, long group, long id,
                             const GRP<ZUZValue>& x, const GRP<ZUZValue>& y)
    : ZUZShape(name, parent, group, id) {
    if (GRP<ZUZValueHandler> handler = ZUZVhPosition2D_XY::Create(x, y)) SetValueHandler(0, handler);
    SetPartMask(kPartPoint);
    SetPartInfo(kPartPoint, {1, 1, 0});
    SetPartInfo(kPartArrows, {2, 2, 0});
}

GRP<ZUZShPoint_XY> ZUZShPoint_XY::Create(const std::string& name, ZUZObject* parent, long group, long id,
                                         const GRP<ZUZValue>& x, const GRP<ZUZValue>& y) {
    return GRP<ZUZShPoint_XY>(new ZUZShPoint_XY(name, parent, group, id, x, y));
}

GRP<ZUZValue> ZUZShPoint_XY::HandledValue(long index) const {
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    return handler ? handler->GetValue(index) : GRP<ZUZValue>();
}

// ---- The point's image ----

std::optional<ZUZShPoint_XY::TFrame> ZUZShPoint_XY::GetStateFrame(uint32_t state) {
    TFrame frame;
    if (state & 0xf000u) frame.column = 2;
    else if (state & 0x0f00u) frame.column = 1;
    else if (state & 0x00ffu) frame.column = 0;
    else return std::nullopt;
    frame.row = (state & 0xf00000u) ? 1 : 0;
    return frame;
}

void ZUZShPoint_XY::SetImage(long id, const GRP<GImage>& image, long frame) {
    GImageArrayMixin::SetImage(id, image, frame);
    ImageChanged();
}

void ZUZShPoint_XY::SetImageFromResource(long id, const GResFormatImagePNG* record, long frame, bool flag) {
    GImageArrayMixin::SetImageFromResource(id, record, frame, flag);
    ImageChanged();
}

void ZUZShPoint_XY::SetImageByName(long id, const char* name, long frame, bool flag) {
    GImageArrayMixin::SetImageByName(id, name, frame, flag);
    ImageChanged();
}

void ZUZShPoint_XY::RemoveImage(long id) {
    GImageArrayMixin::RemoveImage(id);
    ImageChanged();
}

void ZUZShPoint_XY::SetImageOffset(long id, const GGeoPoint<float>& offset) {
    GImageArrayMixin::SetImageOffset(id, offset);
    ImageChanged();
}

void ZUZShPoint_XY::ImageChanged() {
    UpdateGeometry();
    UpdateValueRect();
}

ZUZShPoint_XY::ImageUse ZUZShPoint_XY::GetImageUse(TFrame& frame) const {
    if (!HasImage(kImagePoint)) return ImageUse::kNoImage;
    const std::optional<TFrame> state = GetStateFrame(GetState());
    if (!state) return ImageUse::kHidden;
    frame = *state;
    return ImageUse::kShown;
}

bool ZUZShPoint_XY::ImageExtent(GGeoRect<float>& extent) const {
    TFrame frame;
    const GRP<GImage> image = GetImage(kImagePoint);
    if (!image || GetImageUse(frame) != ImageUse::kShown) return false;
    const bool tiled = image->GetTilingKind() == kTilingTiled;
    const float w = static_cast<float>(tiled ? image->GetTileWidth() : image->GetWidth());
    const float h = static_cast<float>(tiled ? image->GetTileHeight() : image->GetHeight());
    const GGeoPoint<float> offset = GetImageOffset(kImagePoint);
    extent = GGeoRect<float>(-offset.x, -offset.y, w - offset.x, h - offset.y);
    return true;
}

// ---- Geometry ----

bool ZUZShPoint_XY::SetRadius(float radius) {
    if (radius == geometry_.radius) return false;
    geometry_.radius = radius;
    return UpdateValueRect();
}

bool ZUZShPoint_XY::SetStyle(long style) {
    if (style == style_ || (style != kStyleShelf && style != kStyleBell)) return false;
    style_ = style;
    return true;
}

// Each arrow is a square of side 1.6 r whose inner edge lies 1.5 r from the
// point's centre.
bool ZUZShPoint_XY::UpdateGeometry() {
    const float a = geometry_.radius;
    const float c = a * 0.5f;
    const float b = static_cast<float>(static_cast<double>(a) * 0.8);
    geometry_.left = GGeoRect<float>(-2 * b - c - a, -b, -a - c, b);
    geometry_.top = GGeoRect<float>(-b, -2 * b - c - a, b, -a - c);
    geometry_.right = GGeoRect<float>(c + a, -b, 2 * b + c + a, b);
    geometry_.bottom = GGeoRect<float>(-b, c + a, b, 2 * b + c + a);
    return false;
}

// The arrows show only under the pointer, and only towards the directions
// in which the values can still move (value y grows upwards on screen).
bool ZUZShPoint_XY::IsLeftArrowShown() const {
    const GRP<ZUZValue> x = HandledValue(0);
    return x && AreHandlesActive() && IsTouched() && x->GetValue() > x->GetMin();
}

bool ZUZShPoint_XY::IsTopArrowShown() const {
    const GRP<ZUZValue> y = HandledValue(1);
    return y && AreHandlesActive() && IsTouched() && y->GetValue() < y->GetMax();
}

bool ZUZShPoint_XY::IsRightArrowShown() const {
    const GRP<ZUZValue> x = HandledValue(0);
    return x && AreHandlesActive() && IsTouched() && x->GetValue() < x->GetMax();
}

bool ZUZShPoint_XY::IsBottomArrowShown() const {
    const GRP<ZUZValue> y = HandledValue(1);
    return y && AreHandlesActive() && IsTouched() && y->GetValue() > y->GetMin();
}

// The rectangle covers what is drawn: the circle of the radius or the
// image placed by its offset, the arrows that show, and the line width.
bool ZUZShPoint_XY::UpdateValueRect() {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    const float r = geometry_.radius;
    if (r <= 0 || !system) return false;
    const float w = 1 + GetPartLineInfo(AreHandlesActive() ? kPartArrows : kPartPoint).GetLineWidth();
    GGeoRect<float> body(-r, -r, r, r);
    ImageExtent(body);
    const GGeoRect<float> px((IsLeftArrowShown() ? std::min(geometry_.left.left, body.left) : body.left) - w,
                             (IsTopArrowShown() ? std::min(geometry_.top.top, body.top) : body.top) - w,
                             (IsRightArrowShown() ? std::max(geometry_.right.right, body.right) : body.right) + w,
                             (IsBottomArrowShown() ? std::max(geometry_.bottom.bottom, body.bottom) : body.bottom) +
                                 w);
    const ZUZCoRectXY extent = system->DPxToCo(px);
    const ZUZCoPointXY at = GetCoPosition();
    return StoreValueRect(ZUZCoRectXY(extent.x1 + at.x, extent.y1 + at.y, extent.x2 + at.x, extent.y2 + at.y));
}

bool ZUZShPoint_XY::InsideHitBox(const ZUZCoPointXY& d) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    const float r = geometry_.radius;
    if (r <= 0 || !system) return false;
    const float t = GetPxTolerance();
    // The y axis may run upwards, so its distances count as magnitudes.
    return std::fabs(d.x) < system->DXPxToCo(t) + system->DXPxToCo(r) &&
           std::fabs(d.y) < std::fabs(system->DYPxToCo(t)) + std::fabs(system->DYPxToCo(r));
}

bool ZUZShPoint_XY::HitTest(const ZUZCoPointXY& point) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (geometry_.radius <= 0 || !system) return false;
    const ZUZCoPointXY at = GetCoPosition();
    const ZUZCoPointXY d(point.x - at.x, point.y - at.y);
    TFrame frame;
    const ImageUse use = GetImageUse(frame);
    if (use == ImageUse::kNoImage) return InsideHitBox(d);
    if (use == ImageUse::kHidden) return false;
    GGeoRect<float> extent;
    if (!ImageExtent(extent)) return false;
    const ZUZPxPoint px = system->DCoToPx(d);
    const GGeoPoint<float> offset = GetImageOffset(kImagePoint);
    // Whole pixels counted from the image's corner: a point just left of
    // it is outside, not in its first column. Far or undefined points never
    // reach the pixel lookup, which takes whole numbers.
    const GGeoPoint<float> pixel(std::floor(px.x + offset.x), std::floor(px.y + offset.y));
    if (!(pixel.x >= 0 && pixel.x < extent.Width() && pixel.y >= 0 && pixel.y < extent.Height())) return false;
    return GImageArrayMixin::HitTest(pixel, kImagePoint, frame.column, frame.row);
}

bool ZUZShPoint_XY::IntersectsRect(const ZUZCoRectXY& band, bool insideIsZero) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (geometry_.radius <= 0 || !system) return false;
    return InsideHitBox(system->GetCoDistance(GetCoPosition(), band, insideIsZero));
}

ZUZCoPointXY ZUZShPoint_XY::GetCoPosition() const {
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    return handler ? handler->GetPoint() : ZUZ::CoPointZero;
}

GGeoRect<float> ZUZShPoint_XY::SetCoPosition(const ZUZCoPointXY& position) {
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    if (!handler) return {};
    const GGeoRect<float> area = handler->SetPoint(position, true, false, true);
    if (area.IsEmpty()) return area;
    return ZUZObject::SetCoPosition(handler->GetPoint()) | area;
}

ZUZHotSpot ZUZShPoint_XY::OnZUZTestAction(const ZUZCoPointXY& point) {
    const ZUZHotSpot own = ZUZShape::OnZUZTestAction(point);
    if (own.part != 0) return own;
    const GRP<ZUZValue> x = HandledValue(0);
    if (!x || !HitTest(point)) return ZUZ::HotSpotNone;
    return ZUZHotSpot(GetRP(), kPartPoint, x->GetID());
}

GGeoRect<float> ZUZShPoint_XY::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    GGeoRect<float> area = ZUZShape::OnZUZBeginAction(hit, point);
    if (hit.part != kPartPoint) return area;
    if (const GRP<ZUZValueHandler> handler = GetValueHandler(0)) area |= handler->BeginActionPoint(point);
    return area;
}

GGeoRect<float> ZUZShPoint_XY::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                            bool wasInside) {
    GGeoRect<float> area = ZUZShape::OnZUZAction(hit, point, inside, wasInside);
    if (hit.part != kPartPoint) return area;
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    if (!handler) return area;
    area |= handler->ActionPoint(point);
    // The tips show the values' new texts in the point's colour.
    const GRGB colour = GetPartFillInfo(kPartPoint).GetFillColor();
    ApplyValueNameTo(handler->GetValue(0), colour);
    ApplyValueNameTo(handler->GetValue(1), colour);
    PlaceValueTips();
    return area;
}

GGeoRect<float> ZUZShPoint_XY::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) {
    GGeoRect<float> area;
    if (hit.part == kPartPoint) {
        // The last position is written even when it equals the one before.
        if (const GRP<ZUZValueHandler> handler = GetValueHandler(0)) {
            area |= handler->EndActionPoint(point);
            ApplyValueName(handler->GetValue(0));
            ApplyValueName(handler->GetValue(1));
            PlaceValueTips();
        }
    }
    return area | ZUZShape::OnZUZEndAction(hit, point, inside);
}

GGeoRect<float> ZUZShPoint_XY::OnZUZModifierClick(const ZUZHotSpot&, const ZUZCoPointXY&,
                                                   const GModifier& modifiers) {
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    return handler ? handler->HandleOptionClick(modifiers) : GGeoRect<float>();
}

bool ZUZShPoint_XY::DrawBack(GPort& port, const GGeoRect<float>&) {
    GPortSaver saver(&port);
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (HasDragImage() || !system) return false;
    const ZUZPxPoint p = system->CoToPx(GetCoPosition());
    const bool arrows = DrawArrows(port, p);
    TFrame frame;
    const ImageUse use = GetImageUse(frame);
    if (use == ImageUse::kHidden) return arrows;
    // An image that cannot be drawn leaves the point a circle rather than
    // invisible.
    if (use == ImageUse::kShown && DrawImage(port, p, frame)) return true;
    return DrawCircle(port, p) || arrows;
}

bool ZUZShPoint_XY::DrawImage(GPort& port, const ZUZPxPoint& p, const TFrame& frame) {
    const GGeoPoint<float> offset = GetImageOffset(kImagePoint);
    return DrawImageFrameInPort(&port, GGeoPoint<float>(p.x - offset.x, p.y - offset.y), kImagePoint, frame.column,
                                frame.row);
}

bool ZUZShPoint_XY::DrawArrows(GPort& port, const ZUZPxPoint& p) {
    const GILine line = GetPartLineInfo(kPartArrows);
    const GIFill fill = GetPartFillInfo(kPartArrows);
    if (!ZUZStylesDraw(line, fill)) return false;
    GPath path = ZUZStyledPath(line, fill);
    const auto mid = [](float a, float b) { return (a + b) / 2; };
    bool any = false;
    if (IsLeftArrowShown()) {
        const GGeoRect<float>& r = geometry_.left;
        AddTriangle(path, p, {r.left, mid(r.top, r.bottom)}, {r.right, r.top}, {r.right, r.bottom});
        any = true;
    }
    if (IsTopArrowShown()) {
        const GGeoRect<float>& r = geometry_.top;
        AddTriangle(path, p, {mid(r.left, r.right), r.top}, {r.right, r.bottom}, {r.left, r.bottom});
        any = true;
    }
    if (IsRightArrowShown()) {
        const GGeoRect<float>& r = geometry_.right;
        AddTriangle(path, p, {r.right, mid(r.top, r.bottom)}, {r.left, r.bottom}, {r.left, r.top});
        any = true;
    }
    if (IsBottomArrowShown()) {
        const GGeoRect<float>& r = geometry_.bottom;
        AddTriangle(path, p, {mid(r.left, r.right), r.bottom}, {r.left, r.top}, {r.right, r.top});
        any = true;
    }
    if (!any) return false;
    path.DrawInPort(&port);
    return true;
}

bool ZUZShPoint_XY::DrawCircle(GPort& port, const ZUZPxPoint& p) {
    const GILine line = GetPartLineInfo(kPartPoint);
    const GIFill fill = GetPartFillInfo(kPartPoint);
    if (geometry_.radius <= 0 || !ZUZStylesDraw(line, fill)) return false;
    GPath path = ZUZStyledPath(line, fill);
    path.AddCircle(GGeoPoint<float>(p.x, p.y), geometry_.radius);
    if (style_ == kStyleBell) {
        path.AddMoveTo(p.x - geometry_.radius, p.y);
        path.AddLineTo(p.x + geometry_.radius, p.y);
    }
    path.DrawInPort(&port);
    return true;
}

// ---- Value tips ----

// A tip that names one of the point's values sits beside the point, on
// the right and above, turned to the other side where its owner's frame
// ends, so it never covers the point it describes.
void ZUZShPoint_XY::PlaceValueTips() {
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    if (!handler) return;
    const ZUZTool* placed = nullptr;
    for (long index : {0L, 1L}) {
        const GRP<ZUZValue> value = handler->GetValue(index);
        const GRP<ZUZTool> tool = value ? FindTool(kToolTip, value->GetTag(), true) : GRP<ZUZTool>();
        ZUZObject* owner = tool ? tool->GetOwner() : nullptr;
        if (!owner || tool.Get() == placed) continue;
        placed = tool.Get();
        const GGeoRect<float> tip = tool->GetPxRect();
        const GGeoRect<float> box = GetPxRect();
        if (tip.IsEmpty() || box.IsEmpty()) continue;
        const GGeoRect<float> around = owner->ControlToLocal(LocalToControl(box));
        const float width = tip.Width();
        const float height = tip.Height();
        const GGeoRect<float> frame = owner->GetPxFrame();
        float x = around.right;
        float y = around.top - height;
        if (!frame.IsEmpty()) {
            if (x + width > frame.right) x = around.left - width;
            if (y < frame.top) y = around.bottom;
        }
        const ZUZPxPoint offset = tool->GetPxOffset();
        if (tool->SetPxOffset(ZUZPxPoint(offset.x + x - tip.left, offset.y + y - tip.top))) {
            owner->InvalidatePxRect(tip | tool->GetPxRect(), 2);
        }
    }
}
