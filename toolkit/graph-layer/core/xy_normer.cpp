#include "toolkit/graph-layer/core/xy_normer.h"

#include <algorithm>
#include <cmath>

namespace {

// A NaN never equals what is stored, so it is always taken.
bool StoreIfDifferent(double& field, double value) {
    if (field == value) return false;
    field = value;
    return true;
}

double ClampKeepingNaN(double v, double lo, double hi) {
    if (std::isnan(v)) return v;
    return std::min(hi, std::max(lo, v));
}

}  // namespace

bool GAGXYNormer::SetNmMinXY(NmPoint point) {
    bool changed = StoreIfDifferent(nmMin_.x, point.x);
    return StoreIfDifferent(nmMin_.y, point.y) || changed;
}

bool GAGXYNormer::SetNmMaxXY(NmPoint point) {
    bool changed = StoreIfDifferent(nmMax_.x, point.x);
    return StoreIfDifferent(nmMax_.y, point.y) || changed;
}

bool GAGXYNormer::SetFlipX(bool flip) {
    if (flipX_ == flip) return false;
    flipX_ = flip;
    return true;
}

bool GAGXYNormer::SetFlipY(bool flip) {
    if (flipY_ == flip) return false;
    flipY_ = flip;
    return true;
}

GAGXYNormer::Mapping GAGXYNormer::GetMapping() const {
    return {GetPxRect(), GetNmOffset(), GetNmZoom(), {GetNmRangeX(), GetNmRangeY()}, flipX_, flipY_};
}

GAGXYNormer::NmPoint GAGXYNormer::XYPxToNm(float px, float py) const {
    const Mapping m = GetMapping();
    return {m.XPxToNm(px), m.YPxToNm(py)};
}

GAGXYNormer::NmPoint GAGXYNormer::XYNmToPx(double x, double y) const {
    const Mapping m = GetMapping();
    return {m.XNmToPx(x), m.YNmToPx(y)};
}

double GAGXYNormer::Mapping::XPxToNm(float px) const {
    const float width = rect.right - rect.left;
    float d = px - rect.left;
    if (flipX) d = width - d;
    return offset.x + (double(d) * range.x) / (double(width) * zoom.x);
}

double GAGXYNormer::Mapping::YPxToNm(float py) const {
    const float height = rect.bottom - rect.top;
    float d = py - rect.top;
    if (flipY) d = height - d;
    const float t = 1.0f - d / height;
    return offset.y + (double(t) * range.y) / zoom.y;
}

float GAGXYNormer::Mapping::XNmToPx(double x) const {
    const float width = rect.right - rect.left;
    float v = 0.0f;
    if (range.x != 0.0) v = float(((x - offset.x) * zoom.x * width) / range.x);
    if (flipX) v = width - v;
    return v + rect.left;
}

float GAGXYNormer::Mapping::YNmToPx(double y) const {
    const float height = rect.bottom - rect.top;
    const double u = (y - offset.y) * zoom.y;
    float v = float((1.0 - u / range.y) * height);
    if (flipY) v = height - v;
    return v + rect.top;
}

double GAGXYNormer::DXYPxToNm(float distance) const {
    const PxRect r = GetPxRect();
    const NmPoint zoom = GetNmZoom();
    const float sy = float(GetNmRangeY() / (double(r.bottom - r.top) * zoom.y));
    const float sx = float(GetNmRangeX() / (double(r.right - r.left) * zoom.x));
    return double(distance * std::sqrt(sx * sx + sy * sy));
}

float GAGXYNormer::DXYNmToPx(double distance) const {
    const float rx = float(GetNmRangeX());
    const float ry = float(GetNmRangeY());
    if (std::sqrt(rx * rx + ry * ry) == 0.0f) return 0.0f;
    const PxRect r = GetPxRect();
    const NmPoint zoom = GetNmZoom();
    const float py = float(double(r.bottom - r.top) * zoom.y / GetNmRangeY());
    const float px = float(double(r.right - r.left) * zoom.x / GetNmRangeX());
    return float(double(std::sqrt(px * px + py * py)) * distance);
}

double GAGXYNormer::DYPxToNm(float distance) const {
    const PxRect r = GetPxRect();
    return double(distance) * GetNmRangeY() / (double(r.bottom - r.top) * GetNmZoom().y);
}

bool GAGXYNormer::IsInRangeXY(NmPoint p) const {
    return nmMin_.x <= p.x && p.x <= nmMax_.x && nmMin_.y <= p.y && p.y <= nmMax_.y;
}

GAGXYNormer::NmPoint GAGXYNormer::SetInRangeXY(NmPoint p) const {
    return {ClampKeepingNaN(p.x, nmMin_.x, nmMax_.x), ClampKeepingNaN(p.y, nmMin_.y, nmMax_.y)};
}
