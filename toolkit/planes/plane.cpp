#include "toolkit/planes/plane.h"

#include <algorithm>
#include <cmath>

GImgPlane::GImgPlane() = default;

GImgPlane::GImgPlane(const char* name) : name_(name ? name : "") {}

GImgPlane::GImgPlane(const GImgPlane& other) : GImgFunctor() { *this = other; }

GImgPlane& GImgPlane::operator=(const GImgPlane& other) {
    if (this == &other) return *this;
    GImgFunctor::operator=(other);
    reservedWord = other.reservedWord;
    reservedByte = other.reservedByte;
    reservedHalf = other.reservedHalf;
    flags_ = other.flags_;
    name_ = other.name_;
    mode_ = other.mode_;
    opacity_ = other.opacity_;
    colour_ = other.colour_;
    bounds_ = other.bounds_;
    // The height image belongs to one plane; the copy renders its own.
    image_ = GRP<GImage>();
    return *this;
}

void GImgPlane::Reset() {
    GImgFunctor::Reset();
    reservedWord = 0;
    reservedByte = 0;
    reservedHalf = 0;
    mode_ = 0;
    opacity_ = 1.0f;
    colour_ = GRGB(255, 128, 128, 128);
    image_ = GRP<GImage>();
    bounds_ = GGeoRect<float>();
    flags_ |= kFlagOn;
}

void GImgPlane::On(bool on) {
    if (on)
        flags_ |= kFlagOn;
    else
        flags_ &= static_cast<uint8_t>(~kFlagOn);
}

void GImgPlane::SetOpacity(float opacity) {
    if (opacity < 0.0f) opacity = 0.0f;
    if (opacity > 1.0f) opacity = 1.0f;
    opacity_ = opacity;
}

void GImgPlane::Render() {
    if (!image_ || image_->GetFormat() != kPixelFormatFloat || !image_->HasPixelBuffer()) return;
    const long w = image_->GetWidth(), h = image_->GetHeight();
    float minX = static_cast<float>(w), minY = static_cast<float>(h), maxX = 0, maxY = 0;
    const int32_t mirror = GetMirrorFlags();
    // The symmetries present, closed under composition.
    const bool half = (mirror & kMirrorHalfTurn) || ((mirror & kMirrorLeftRight) && (mirror & kMirrorTopBottom));
    const bool leftRight = (mirror & kMirrorLeftRight) || ((mirror & kMirrorTopBottom) && half);
    const bool topBottom = (mirror & kMirrorTopBottom) || ((mirror & kMirrorLeftRight) && half);
    const long lastColumn = leftRight ? w / 2 : w - 1;
    const long lastRow = (topBottom || half) ? h / 2 : h - 1;

    auto put = [&](long x, long y, float value) {
        auto* p = reinterpret_cast<float*>(image_->GetPtr(x, y));
        if (p) *p = value;
        if (value > 0.0f) {
            minX = std::min(minX, static_cast<float>(x));
            minY = std::min(minY, static_cast<float>(y));
            maxX = std::max(maxX, static_cast<float>(x));
            maxY = std::max(maxY, static_cast<float>(y));
        }
    };
    for (long i = 0; i <= lastRow && i < h; ++i) {
        for (long j = 0; j <= lastColumn && j < w; ++j) {
            // A one-pixel side has no span to divide; it samples the start.
            const float x = w > 1 ? static_cast<float>(j) / static_cast<float>(w - 1) : 0.0f;
            const float y = h > 1 ? static_cast<float>(i) / static_cast<float>(h - 1) : 0.0f;
            float value = 0;
            Evaluate(&value, &x, &y);
            if (value < 0.0f || value != value) value = 0.0f;
            if (value > 1.0f) value = 1.0f;
            put(j, i, value);
            if (leftRight) put(w - 1 - j, i, value);
            if (topBottom) put(j, h - 1 - i, value);
            if (half) put(w - 1 - j, h - 1 - i, value);
        }
    }
    bounds_ = GGeoRect<float>(minX, minY, maxX, maxY);
}

GImgEffect GImgEffect::Interpolate(float t, const GImgEffect& a, const GImgEffect& b) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [t](uint8_t x, uint8_t y) {
        const float v = std::floor(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f);
        return v >= 0.0f && v <= 255.0f ? static_cast<uint8_t>(v) : x;
    };
    GImgEffect r = a;
    r.angle = mix(a.angle, b.angle);
    r.elevation = mix(a.elevation, b.elevation);
    r.depth = mix(a.depth, b.depth);
    r.ambient = mix(a.ambient, b.ambient);
    r.intensity = mix(a.intensity, b.intensity);
    r.shadowBlur = mix(a.shadowBlur, b.shadowBlur);
    r.shadowLength = mix(a.shadowLength, b.shadowLength);
    r.shadowOffset = mix(a.shadowOffset, b.shadowOffset);
    r.colour = GMixRGBA(t, a.colour, b.colour);
    r.shadowOpacity = mixByte(a.shadowOpacity, b.shadowOpacity);
    r.shadowStep = mixByte(a.shadowStep, b.shadowStep);
    return r;
}
