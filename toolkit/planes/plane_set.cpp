#include "toolkit/planes/plane_set.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The new height of h under a plane of height v and the mode.
float CombineHeight(int32_t mode, float h, float v) {
    const bool raised = h != 0.0f;
    switch (mode) {
        case 0: return h + v;
        case 1: return h - v;
        case 2: return h * v;
        case 4: return std::max(h, v);
        case 5: return std::min(h, v);
        case 6: return raised ? h + v : h;
        case 7: return raised ? h - v : h;
        case 8: return raised ? h * v : h;
        case 10: return raised ? std::max(h, v) : h;
        case 11: return raised ? std::min(h, v) : h;
        default: return h;  // 3 and 9 only paint; others do nothing
    }
}

bool PaintsOnly(int32_t mode) { return mode == 3 || mode == 9; }
bool KnownMode(int32_t mode) { return mode >= 0 && mode <= 11; }

float* FloatAt(const GImage& image, long x, long y) { return reinterpret_cast<float*>(image.GetPtr(x, y)); }

}  // namespace

GImgPlaneSet::GImgPlaneSet(uint32_t width, uint32_t height) : width_(width ? width : 1), height_(height ? height : 1) {}

GImgPlaneSet::GImgPlaneSet(const GImgPlaneSet& other) { *this = other; }

GImgPlaneSet& GImgPlaneSet::operator=(const GImgPlaneSet& other) {
    if (this == &other) return *this;
    ClearPlanes();
    for (const GImgPlane& plane : other.planes_) AddPlane(plane);
    DropImages();
    current_ = other.current_;
    width_ = other.width_;
    height_ = other.height_;
    effect_ = other.effect_;
    outputScale_ = other.outputScale_;
    filteredScaling = other.filteredScaling;
    blurRadius = other.blurRadius;
    filterType = other.filterType;
    cutOffLevel = other.cutOffLevel;
    std::copy(std::begin(other.reserved), std::end(other.reserved), reserved);
    return *this;
}

void GImgPlaneSet::AddPlane(const GImgPlane& plane) {
    planes_.push_back(plane);
    current_ = static_cast<int32_t>(planes_.size()) - 1;
}

long GImgPlaneSet::ErasePlane(long position) {
    if (position < 0 || position >= GetPlaneCount()) return position;
    planes_.erase(planes_.begin() + position);
    if (!planes_.empty()) current_ = static_cast<int32_t>(planes_.size()) - 1;
    else current_ = -1;
    return position;
}

void GImgPlaneSet::ClearPlanes() {
    planes_.clear();
    current_ = -1;
}

void GImgPlaneSet::DropImages() {
    heightMap_ = GRP<GImage>();
    colourImage_ = GRP<GImage>();
    result_ = GRP<GImage>();
}

void GImgPlaneSet::Reset() {
    DropImages();
    current_ = -1;
    width_ = 1;
    height_ = 1;
    outputScale_ = 1.0f;
    blurRadius = 2.75f;
    filterType = 6;
    filteredScaling = false;
    cutOffLevel = 0.01f;
    std::fill(std::begin(reserved), std::end(reserved), 0.0f);
    ClearPlanes();
}

long GImgPlaneSet::SelectPlane(long index) {
    if (index >= 0 && index < GetPlaneCount()) current_ = static_cast<int32_t>(index);
    return GetPlaneCount();
}

GImgPlane* GImgPlaneSet::GetPlane(long index) {
    return index >= 0 && index < GetPlaneCount() ? &planes_[static_cast<size_t>(index)] : nullptr;
}

const GImgPlane* GImgPlaneSet::GetPlane(long index) const {
    return index >= 0 && index < GetPlaneCount() ? &planes_[static_cast<size_t>(index)] : nullptr;
}

void GImgPlaneSet::ReplacePlane(const GImgPlane& plane, long index) {
    if (GImgPlane* target = GetPlane(index)) *target = plane;
}

void GImgPlaneSet::SwapPlanes(long a, long b) {
    if (a == b || !GetPlane(a) || !GetPlane(b)) return;
    const GImgPlane keep = planes_[static_cast<size_t>(a)];
    planes_[static_cast<size_t>(a)] = planes_[static_cast<size_t>(b)];
    planes_[static_cast<size_t>(b)] = keep;
    current_ = static_cast<int32_t>(b);
}

void GImgPlaneSet::SetScale(float scale) { SetSize(width_, height_, scale); }

void GImgPlaneSet::SetSize(uint32_t width, uint32_t height, float scale) {
    width_ = width & 0xFFFFu;
    height_ = height & 0xFFFFu;
    outputScale_ = std::clamp(scale, 0.01f, 1.0f);
    DropImages();
    Render();
}

bool GImgPlaneSet::Render() {
    if (planes_.empty()) return true;
    if (width_ == 0 || height_ == 0) return false;
    if (!colourImage_) {
        colourImage_ = GImage::CreateBlank(width_, height_, kPixelFormatARGB);
        if (!colourImage_) return false;
        for (GImgPlane& plane : planes_) plane.SetImage(GRP<GImage>());
    }
    if (!heightMap_) {
        heightMap_ = GImage::CreateBlank(width_, height_, kPixelFormatFloat);
        if (!heightMap_) return false;
        heightMap_->Fill(GRGB());
    }
    for (GImgPlane& plane : planes_) {
        if ((plane.IsOn() && !plane.GetImage()) || !plane.IsPrepared()) {
            if (!plane.GetImage()) {
                GRP<GImage> image = GImage::CreateBlank(width_, height_, kPixelFormatFloat);
                if (!image) return false;
                image->Fill(GRGB());
                plane.SetImage(image);
            }
            plane.Render();
        }
    }
    auto first = std::find_if(planes_.begin(), planes_.end(), [](const GImgPlane& p) { return p.IsOn(); });
    if (first == planes_.end()) {
        heightMap_->Fill(GRGB());
        colourImage_->Fill(GRGB(255, 255, 255, 255));
        if (result_) result_->Fill(GRGB(255, 0, 0, 0));
        return false;
    }
    heightMap_->Copy(*first->GetImage());
    colourImage_->Fill(first->GetColor());
    for (auto it = first + 1; it != planes_.end(); ++it)
        if (it->IsOn()) CombinePlane(*it);
    return Light();
}

void GImgPlaneSet::CombinePlane(const GImgPlane& plane) {
    const GRP<GImage>& heights = plane.GetImage();
    if (!heights) return;
    const int32_t mode = plane.GetMode();
    const GRGB colour = plane.GetColor();
    for (long y = 0; y < static_cast<long>(height_); ++y) {
        for (long x = 0; x < static_cast<long>(width_); ++x) {
            float* h = FloatAt(*heightMap_, x, y);
            const float* v = FloatAt(*heights, x, y);
            if (!h || !v) continue;
            float next = CombineHeight(mode, *h, *v);
            const float previous = PaintsOnly(mode) ? *h + 0.02f * *v : *h;
            next = std::clamp(next, 0.0f, 1.0f);
            const float change = KnownMode(mode) ? std::fabs(next - previous) : 0.0f;
            if (change > 0.0f) {
                float f = plane.GetOpacity();
                if (change < 0.02f) f *= 50.0f * change;
                auto* pixel = reinterpret_cast<GRGB*>(colourImage_->GetPtr(x, y));
                if (pixel) {
                    pixel->a = 255;
                    for (int k = 0; k < 3; ++k)
                        pixel->Component(k) = GTruncatedByte(static_cast<float>(colour.Component(k)) * f +
                                                             static_cast<float>(pixel->Component(k)) * (1 - f));
                }
            }
            *h = next;
        }
    }
}

void GImgPlaneSet::GetPlaneBounds(long index, GGeoRect<float>& out) const {
    const GImgPlane* plane = GetPlane(index);
    out = plane ? plane->GetBounds() : GGeoRect<float>();
}

float GImgPlaneSet::CombinedValue(float x, float y, long& result) const {
    result = -1;
    bool started = false;
    float acc = 0, best = -1;
    long position = 0;
    for (const GImgPlane& constPlane : planes_) {
        if (!constPlane.IsOn()) continue;
        // Evaluating prepares the functor; the plane itself is logically unchanged.
        GImgPlane& plane = const_cast<GImgPlane&>(constPlane);
        float value = 0;
        plane.Evaluate(&value, &x, &y);
        if (!started) {
            started = true;
            acc = value;
            if (acc > -1) {
                best = acc;
                result = 0;
            } else {
                best = -1;
                result = -1;
            }
        } else {
            if (!PaintsOnly(plane.GetMode())) acc = CombineHeight(plane.GetMode(), acc, value);
            if (acc > best) {
                best = acc;
                result = position;
            }
        }
        ++position;
    }
    return acc;
}

long GImgPlaneSet::HitTest(const GGeoPoint<float>& point) const {
    if (!(point.x > 0 && point.x < static_cast<float>(width_) && point.y > 0 && point.y < static_cast<float>(height_)))
        return -1;
    long plane = -1;
    CombinedValue(point.x / static_cast<float>(width_), point.y / static_cast<float>(height_), plane);
    return plane;
}

GImgPlaneSet GImgPlaneSet::Interpolate(float t, const GImgPlaneSet& a, const GImgPlaneSet& b) {
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    GImgPlaneSet result(a);
    result.effect_ = GImgEffect::Interpolate(t, a.effect_, b.effect_);
    // Key sets hold parallel plane lists; planes beyond the shorter list keep a's values.
    const size_t common = std::min(a.planes_.size(), b.planes_.size());
    for (size_t i = 0; i < common; ++i) {
        const GImgPlane& pa = a.planes_[i];
        const GImgPlane& pb = b.planes_[i];
        GImgPlane& out = result.planes_[i];
        for (int k = 0; k < GImgFunctor::kParamCount; ++k)
            if (GImgFunctor::IsInterpolated(k))
                out.SetParam(k, pa.GetParam(k) + (pb.GetParam(k) - pa.GetParam(k)) * t);
        out.SetOpacity(pa.GetOpacity() + (pb.GetOpacity() - pa.GetOpacity()) * t);
        out.SetColor(GMixRGBA(t, pa.GetColor(), pb.GetColor()));
    }
    return result;
}
