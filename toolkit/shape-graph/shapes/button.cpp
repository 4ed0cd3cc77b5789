#include "toolkit/shape-graph/shapes/button.h"

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/shapes/styled_path.h"
#include "toolkit/shape-graph/values/control_binding.h"
#include "toolkit/shape-graph/values/point_handlers.h"
#include "toolkit/shape-graph/values/value_handlers.h"

namespace {

bool IsUnset(const GGeoRect<float>& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

bool SameRect(const GGeoRect<float>& a, const GGeoRect<float>& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr long kHandlerPosition = 1;

}  // namespace

ZUZShButton_S::ZUZShButton_S(const std::string& name, ZUZObject* parent, long group, long id,
                             const GRP<ZUZValue>& value, const ZUZCoPointXY& position)
    : ZUZShape(name, parent, group, id) {
    if (GRP<ZUZValueHandler> handler = ZUZVhBitmap::Create(value)) SetValueHandler(0, handler);
    ZUZObject::SetCoPosition(position);
    SetPartMask(kPartFace);
    SetPartInfo(kPartFace, {1, 1, 1});
}

GRP<ZUZShButton_S> ZUZShButton_S::Create(const std::string& name, ZUZObject* parent, long group, long id,
                                         const GRP<ZUZValue>& value, const ZUZCoPointXY& position) {
    return GRP<ZUZShButton_S>(new ZUZShButton_S(name, parent, group, id, value, position));
}

bool ZUZShButton_S::IsOn() const {
    const GRP<ZUZValueHandler> handler = FindValueHandler(0);
    const GRP<ZUZValue> value = handler ? handler->GetValue(0) : GRP<ZUZValue>();
    return value && value->IsOn();
}

bool ZUZShButton_S::SetFaceRect(const GGeoRect<float>& rect) {
    if (SameRect(rect, face_)) return false;
    face_ = rect;
    return true;
}

bool ZUZShButton_S::SetLabelRect(const GGeoRect<float>& rect) {
    if (SameRect(rect, labelRect_)) return false;
    labelRect_ = rect;
    return true;
}

bool ZUZShButton_S::SetLabel(const std::string& label) {
    if (label == label_) return false;
    label_ = label;
    return true;
}

bool ZUZShButton_S::SetToggle(long toggle) {
    if (toggle == toggle_) return false;
    toggle_ = toggle;
    return true;
}

std::optional<ZUZShButton_S::TFrame> ZUZShButton_S::GetStateFrame(uint32_t state) const {
    const long on = IsOn() ? 1 : 0;
    long column = -1;
    if (state & 0xf000u) column = 4 + on;
    else if (state & 0xf00u) column = 2 + on;
    else if (state & 0xffu) column = on;
    if (column < 0) return std::nullopt;
    return TFrame{column, (state & 0xf00000u) ? 1L : 0L};
}

void ZUZShButton_S::SetImage(long id, const GRP<GImage>& image, long frame) {
    GImageArrayMixin::SetImage(id, image, frame);
    UpdateGeometry();
    UpdateValueRect();
}

bool ZUZShButton_S::UpdateGeometry() {
    const GRP<GImage> image = GetImage(kImageFace);
    if (!image) return false;
    const bool tiled = image->GetTilingKind() == kTilingTiled;
    const float w = static_cast<float>(tiled ? image->GetTileWidth() : image->GetWidth());
    const float h = static_cast<float>(tiled ? image->GetTileHeight() : image->GetHeight());
    return SetFaceRect({face_.left, face_.top, face_.left + w, face_.top + h});
}

bool ZUZShButton_S::FaceCoRect(ZUZCoRectXY& rect) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (IsUnset(face_) || !system) return false;
    const ZUZCoRectXY extent = system->DPxToCo(face_);
    const ZUZCoPointXY at = GetCoPosition();
    rect = ZUZCoRectXY(extent.x1 + at.x, extent.y1 + at.y, extent.x2 + at.x, extent.y2 + at.y);
    return true;
}

bool ZUZShButton_S::UpdateValueRect() {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (IsUnset(face_) || !system) return false;
    GGeoRect<float> px = face_;
    if (!HasImage(kImageFace)) {
        const float grow = 1 + GetPartLineInfo(kPartFace).GetLineWidth();
        px = {px.left - grow, px.top - grow, px.right + grow, px.bottom + grow};
    }
    const ZUZCoRectXY extent = system->DPxToCo(px);
    const ZUZCoPointXY at = GetCoPosition();
    return StoreValueRect(ZUZCoRectXY(extent.x1 + at.x, extent.y1 + at.y, extent.x2 + at.x, extent.y2 + at.y));
}

bool ZUZShButton_S::HitTest(const ZUZCoPointXY& point) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (IsUnset(face_) || !system) return false;
    if (HasImage(kImageFace)) {
        const ZUZPxPoint d = system->DCoToPx(point - GetCoPosition());
        const GGeoPoint<float> offset = GetImageOffset(kImageFace);
        const std::optional<TFrame> frame = GetStateFrame(GetState());
        const TFrame tile = frame.value_or(TFrame{});
        return GImageArrayMixin::HitTest({d.x - face_.left + offset.x, d.y - face_.top + offset.y}, kImageFace,
                                         tile.column, tile.row);
    }
    // The face in pixels, reached within the catch tolerance, edges included.
    const ZUZPxPoint d = system->DCoToPx(point - GetCoPosition());
    const float t = GetPxTolerance();
    return face_.left - t <= d.x && d.x <= face_.right + t && face_.top - t <= d.y && d.y <= face_.bottom + t;
}

bool ZUZShButton_S::IntersectsRect(const ZUZCoRectXY& rect) const {
    ZUZCoRectXY face;
    return FaceCoRect(face) && rect.Intersects(face);
}

ZUZHotSpot ZUZShButton_S::OnZUZTestAction(const ZUZCoPointXY& point) {
    const ZUZHotSpot own = ZUZObject::OnZUZTestAction(point);
    if (own.part != 0) return own;
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    const GRP<ZUZValue> value = handler ? handler->GetValue(0) : GRP<ZUZValue>();
    if (!value || !HitTest(point)) return ZUZ::HotSpotNone;
    return ZUZHotSpot(GetRP(), kPartFace, value->GetID());
}

GGeoRect<float> ZUZShButton_S::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    GGeoRect<float> area = ZUZShape::OnZUZBeginAction(hit, point);
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    if (hit.part != kPartFace || !handler) return area;
    if (!handler->IsOn()) {
        area |= handler->SetOn(true, true, true);
        onAtPress_ = false;
    } else {
        onAtPress_ = true;
    }
    return area;
}

GGeoRect<float> ZUZShButton_S::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) {
    GGeoRect<float> area;
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    if (hit.part == kPartFace && handler && (onAtPress_ || toggle_ == 0)) {
        onAtPress_ = false;
        area = handler->SetOn(false, true, true);
    }
    return area | ZUZShape::OnZUZEndAction(hit, point, inside);
}

GGeoRect<float> ZUZShButton_S::OnZUZModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                                  const GModifier& modifiers) {
    GGeoRect<float> area;
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    if (handler && ZUZ::IsOptionAlone(modifiers)) area = handler->ResetToDefault();
    return area | ZUZShape::OnZUZModifierClick(hit, point, modifiers);
}

bool ZUZShButton_S::DrawBack(GPort& port, const GGeoRect<float>&) {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (HasDragImage() || !system) return false;
    const GPortSaver saver(&port);
    const ZUZPxPoint p = system->CoToPx(GetCoPosition());
    bool drawn = false, imaged = false;
    if (HasImage(kImageFace)) {
        if (const std::optional<TFrame> frame = GetStateFrame(GetState())) {
            const GGeoPoint<float> offset = GetImageOffset(kImageFace);
            imaged = DrawImageFrameInPort(&port, {p.x + face_.left - offset.x, p.y + face_.top - offset.y},
                                          kImageFace, frame->column, frame->row);
        }
    }
    if (!imaged) {
        const GILine line = GetPartLineInfo(kPartFace);
        const GIFill fill = GetPartFillInfo(kPartFace);
        if (ZUZStylesDraw(line, fill)) {
            GPath path = ZUZStyledPath(line, fill);
            path.AddRoundRect({p.x + face_.left, p.y + face_.top, p.x + face_.right, p.y + face_.bottom}, 0, 0);
            path.DrawInPort(&port);
            drawn = true;
        }
    }
    const GIText text = GetPartTextInfo(kPartFace);
    if (!label_.empty() && text.GetTextColor().a != 0) {
        const GGeoRect<float> r = IsUnset(labelRect_) ? face_ : labelRect_;
        static_cast<GIText&>(port) = text;
        port.DrawText({p.x + r.left, p.y + r.top, p.x + r.right, p.y + r.bottom}, {0, 0}, label_);
    }
    return drawn;
}

ZUZShButtonB::ZUZShButtonB(const std::string& name, ZUZObject* parent, long group, long id,
                           const GRP<ZUZValue>& value, const GRP<ZUZValue>& x, const GRP<ZUZValue>& y)
    : ZUZShButton_S(name, parent, group, id, value, ZUZ::CoPointZero) {
    if (GRP<ZUZValueHandler> handler = ZUZVhPosition2D_XY::Create(x, y)) SetValueHandler(kHandlerPosition, handler);
}

ZUZShButtonB::ZUZShButtonB(Polar, const std::string& name, ZUZObject* parent, long group, long id,
                           const GRP<ZUZValue>& value, const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle)
    : ZUZShButton_S(name, parent, group, id, value, ZUZ::CoPointZero) {
    if (GRP<ZUZValueHandler> handler = ZUZVhPosition2D_RA::Create(radius, angle))
        SetValueHandler(kHandlerPosition, handler);
}

ZUZCoPointXY ZUZShButtonB::GetCoPosition() const {
    const GRP<ZUZValueHandler> handler = FindValueHandler(kHandlerPosition);
    return handler ? handler->GetPoint() : ZUZ::CoPointZero;
}

GGeoRect<float> ZUZShButtonB::SetCoPosition(const ZUZCoPointXY& position) {
    const GRP<ZUZValueHandler> handler = FindValueHandler(kHandlerPosition);
    if (!handler) return ZUZ::PxRectEmpty;
    GGeoRect<float> area = handler->SetPoint(position, true, false, true);
    if (area.IsEmpty()) return area;
    return area | ZUZObject::SetCoPosition(handler->GetPoint());
}
