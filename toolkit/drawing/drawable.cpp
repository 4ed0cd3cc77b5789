#include "toolkit/drawing/drawable.h"

#include <algorithm>
#include <cmath>


namespace {

GModeRect ToModeRect(const GGeoRect<long>& r) {
    GModeRect m;
    m.left = static_cast<int32_t>(r.left);
    m.top = static_cast<int32_t>(r.top);
    m.right = static_cast<int32_t>(r.right);
    m.bottom = static_cast<int32_t>(r.bottom);
    return m;
}

}  // namespace

GDrawable::GDrawable() {
    GILine::operator=(gDefaultLine);
    GIFill::operator=(gDefaultFill);
    GIText::operator=(gDefaultText);
}

GDrawable::GDrawable(const GDrawable& other)
    : GAttribute(other), flags_(other.flags_), transform_(other.transform_), inverse_(other.inverse_) {}

GDrawable& GDrawable::operator=(const GDrawable& other) {
    if (this == &other) return *this;
    GAttribute::operator=(other);
    flags_ = other.flags_;
    bounds_ = other.bounds_;
    deviceBounds_ = other.deviceBounds_;
    transform_ = other.transform_;
    inverse_ = other.inverse_;
    rasterizer_ = other.rasterizer_;
    port_ = other.port_;
    drawRect_ = other.drawRect_;
    return *this;
}

void GDrawable::SetPosition(const GGeoPoint<float>& point) {
    DoSetPosition(point);
    UpdateBounds();
}

void GDrawable::MoveBy(const GGeoPoint<float>& delta) {
    const GGeoPoint<float> at = GetPosition();
    DoSetPosition({at.x + delta.x, at.y + delta.y});
    UpdateBounds();
}

const GGeoRect<float>& GDrawable::GetBounds() {
    UpdateIfDirty();
    return bounds_;
}

GGeoPoint<float> GDrawable::GetPosition() {
    UpdateIfDirty();
    return {bounds_.left, bounds_.top};
}

const GGeoRect<float>& GDrawable::GetDeviceBounds() {
    UpdateIfDirty();
    return deviceBounds_;
}

bool GDrawable::Contains(const GGeoPoint<float>& p) {
    UpdateIfDirty();
    return p.y >= bounds_.top && p.y < bounds_.bottom && p.x >= bounds_.left && p.x < bounds_.right;
}

bool GDrawable::ClipToBounds(GGeoRect<float>& rect) {
    UpdateIfDirty();
    return GGeoRect<float>::Intersect(rect, rect, bounds_);
}

bool GDrawable::ClipToDeviceBounds(GGeoRect<float>& rect) {
    UpdateIfDirty();
    return GGeoRect<float>::Intersect(rect, rect, TransformedBox(bounds_));
}

GGeoRect<float> GDrawable::TransformedBox(const GGeoRect<float>& box) const {
    const GGeoPoint<float> corners[4] = {
        transform_.Transform({box.left, box.top}), transform_.Transform({box.right, box.top}),
        transform_.Transform({box.right, box.bottom}), transform_.Transform({box.left, box.bottom})};
    GGeoRect<float> out(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const auto& c : corners) {
        out.left = std::min(out.left, c.x);
        out.top = std::min(out.top, c.y);
        out.right = std::max(out.right, c.x);
        out.bottom = std::max(out.bottom, c.y);
    }
    return out;
}

void GDrawable::UpdateBounds() {
    ComputeBounds();
    deviceBounds_ = TransformedBox(bounds_);
    flags_ &= ~kBoundsDirty;
}

void GDrawable::ResetTransform(bool force) {
    transform_ = GMatrix3();
    inverse_ = GMatrix3();
    if (IsBoundsDirty() || force) UpdateBounds();
}

void GDrawable::Transform(const GMatrix3& matrix, bool force) {
    transform_ = transform_ * matrix;
    inverse_ = transform_.GetInverse();
    if (IsBoundsDirty() || force) UpdateBounds();
}

void GDrawable::AddEdge(const GGeoPoint<float>& a, const GGeoPoint<float>& b) {
    if (rasterizer_) rasterizer_->AddEdge(transform_.Transform(a), transform_.Transform(b));
}

void GDrawable::DrawLine(const GGeoPoint<float>& a, const GGeoPoint<float>& b) {
    if (port_) port_->DrawLine(transform_.Transform(a), transform_.Transform(b), false);
}

namespace {

// Whole pixels of a coordinate, held to a range every pixel loop can count
// in: a damaged record can hold coordinates no integer can, or NaN.
long WholePixels(float coordinate) {
    constexpr float kLimit = 1 << 30;
    if (std::isnan(coordinate)) return 0;
    return static_cast<long>(std::clamp(coordinate, -kLimit, kLimit));
}

}  // namespace

GGeoRect<long> GDrawable::IntegerDrawRect() const {
    return {WholePixels(drawRect_.left), WholePixels(drawRect_.top), WholePixels(drawRect_.right),
            WholePixels(drawRect_.bottom)};
}

bool GDrawable::BeginDraw(GDrawablePort* port) {
    if (!port) return false;
    UpdateIfDirty();
    drawRect_ = {deviceBounds_.left - 1, deviceBounds_.top - 1, deviceBounds_.right + 2, deviceBounds_.bottom + 2};
    const GGeoRect<long> area = IntegerDrawRect();
    bool ok = true;
    if (IsFillOn()) ok = GetFillMode().Begin(ToModeRect(area));
    if (GetLineWidth() != 0) ok = GetLineMode().Begin(ToModeRect(area));
    if (GetFillGradient() && ok) ok = GetFillGradient()->Prepare(area);
    if (GetLineGradient() && ok) ok = GetLineGradient()->Prepare(area);
    port->GIFill::Assign(*this);
    port->GILine::Assign(*this);
    port->GIText::Assign(*this);
    return ok;
}

bool GDrawable::DrawInPort(GDrawablePort* port) {
    if (!BeginDraw(port)) return false;
    port_ = port;
    DrawContents(port);
    port_ = nullptr;
    return EndDraw(port);
}

// The blend modes keep no state between rows that would need closing; only
// the gradients hear that the shape is done.
bool GDrawable::EndDraw(GDrawablePort*) {
    const GGeoRect<long> area = IntegerDrawRect();
    if (GetFillGradient()) GetFillGradient()->Finish(area);
    if (GetLineGradient()) GetLineGradient()->Finish(area);
    return true;
}

void GDrawable::FillSpan(long x1, long x2, long y) {
    if (!port_) return;
    if (GetFillGradient()) {
        FillSpanGradient(x1, x2, y);
        return;
    }
    const GRGB colour = GetFillColor();
    for (long x = x1; x <= x2; ++x) port_->PutFillPixel(x, y, &colour);
}

void GDrawable::FillSpanGradient(long x1, long x2, long y) {
    const GRP<GGradient>& gradient = GetFillGradient();
    if (!port_ || !gradient) return;
    for (long x = x1; x <= x2; ++x) {
        const GRGB colour = gradient->GetColor(x, y);
        port_->PutFillPixel(x, y, &colour);
    }
}

void GDrawable::FillPixel(long x, long y, int coverage) {
    if (!port_) return;
    GRGB colour;
    if (GetFillGradient()) {
        colour = GetFillGradient()->GetColor(x, y);
        colour.a = static_cast<uint8_t>(coverage);
    } else {
        colour = GetFillColor();
        colour.a = static_cast<uint8_t>(((colour.a + 1) * coverage) >> 8);
    }
    port_->PutFillPixel(x, y, &colour);
}

void GDrawable::SetAttributes(const GAttribute& attributes) {
    GILine::Assign(attributes);
    GIFill::Assign(attributes);
    GIText::Assign(attributes);
    flags_ |= kBoundsDirty;
}

void GDrawable::ResetAttributes() {
    GILine::Assign(gDefaultLine);
    GIFill::Assign(gDefaultFill);
    GIText::Assign(gDefaultText);
    flags_ |= kBoundsDirty;
}

void GDrawable::SetDefaultAttributes() {
    GILine::operator=(gDefaultLine);
    GIFill::operator=(gDefaultFill);
    GIText::operator=(gDefaultText);
    rasterizer_ = nullptr;
    port_ = nullptr;
    flags_ = kBoundsDirty;
}

void GDrawable::SetMarked(bool marked) {
    if (marked) flags_ |= kMarked;
    else flags_ &= ~kMarked;
}

// ---- List ----

GDrawableList::GDrawableList() { SetLocalBounds({0, 0, 0, 0}); }

bool GDrawableList::DrawContents(GDrawablePort* port) {
    for (GDrawable* child : children_)
        if (child) child->DrawInPort(port);
    return true;
}

void GDrawableList::ComputeBounds() {
    for (GDrawable* child : children_)
        if (child) child->UpdateBounds();
}
