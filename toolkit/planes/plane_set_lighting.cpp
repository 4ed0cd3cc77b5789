// The last stage of plane-set rendering: the height map embossed under one
// directional light, cut out where it is low, softened at the edges, given
// a drop shadow and scaled to the output size.

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/numbers.h"
#include "toolkit/images/resample.h"
#include "toolkit/planes/plane_set.h"

namespace {

constexpr float kDegree = 0.017453292f;

// Shadow offsets and lengths are a few pixels in any design; values from a
// damaged record are held to a range whose canvas stays of a drawable size.
float Bounded(float v) {
    if (v != v) return 0.0f;
    return std::clamp(v, -1024.0f, 1024.0f);
}

float HeightAt(const GImage& map, long x, long y) {
    const auto* p = reinterpret_cast<const float*>(map.GetPtr(x, y));
    return p ? *p : 0.0f;
}

GRGB PixelAt(const GImage& image, long x, long y) {
    GRGB c;
    image.GetPixel(x, y, c);
    return c;
}

// Stamps the silhouette along the shadow's direction every n + 1 steps.
void SmearShadow(const GRP<GImage>& silhouette, const GRP<GImage>& shadow, float dx, float dy, int n) {
    const long ex = static_cast<long>(dx), ey = static_cast<long>(dy);
    const bool majorIsX = 2 * std::labs(ex) > 2 * std::labs(ey);
    const long major = majorIsX ? ex : ey, minor = majorIsX ? ey : ex;
    const long majorStep = major < 0 ? -1 : 1, minorStep = minor < 0 ? -1 : 1;
    long error = 2 * std::labs(minor) - std::labs(major);
    long a = 0, b = 0;  // major and minor coordinates
    int counter = 0;
    auto stamp = [&](long x, long y) {
        silhouette->SetPosition(static_cast<float>(x), static_cast<float>(y));
        silhouette->DrawInto(shadow);
    };
    for (long step = 0; step <= std::labs(major); ++step) {
        const long x = majorIsX ? a : b, y = majorIsX ? b : a;
        if (counter < n) {
            ++counter;
        } else {
            stamp(x, y);
            counter = 0;
        }
        if (error >= 0) {
            b += minorStep;
            error -= 2 * std::labs(major);
        }
        a += majorStep;
        error += 2 * std::labs(minor);
    }
    stamp(ex, ey);
}

// The colour image lit from the height map's slopes into the canvas, inside
// a border of one pixel; pixels at or below the cut-off are cleared.
void Shade(GImage& canvas, const GImage& h, const GImage& colourImage, const GImgEffect& fx, float cutOffLevel) {
    const float lx = std::cos(fx.angle) * std::cos(fx.elevation) * fx.intensity;
    const float ly = std::sin(fx.angle) * std::cos(fx.elevation) * fx.intensity;
    const float lz = std::sin(fx.elevation) * fx.intensity;
    const float k = 1530.0f / fx.depth;
    const GMode srcAll(kModeSrc, kChannelsAll, 255);
    const long w = colourImage.GetWidth(), hh = colourImage.GetHeight();
    for (long y = 1; y < hh - 1; ++y) {
        for (long x = 1; x < w - 1; ++x) {
            const float gx = 255.0f * (HeightAt(h, x - 1, y - 1) + HeightAt(h, x - 1, y) + HeightAt(h, x - 1, y + 1) -
                                       HeightAt(h, x + 1, y - 1) - HeightAt(h, x + 1, y) - HeightAt(h, x + 1, y + 1));
            const float gy = 255.0f * (HeightAt(h, x - 1, y + 1) + HeightAt(h, x, y + 1) + HeightAt(h, x + 1, y + 1) -
                                       HeightAt(h, x - 1, y - 1) - HeightAt(h, x, y - 1) - HeightAt(h, x + 1, y - 1));
            float brightness;
            if (gx == 0.0f && gy == 0.0f) {
                brightness = lz;
            } else {
                const float e = lx * gx + ly * gy + k * lz;
                brightness = e < 0.0f ? 0.0f : e / std::sqrt(gx * gx + gy * gy + k * k);
            }
            GRGB c = PixelAt(colourImage, x, y);
            if (brightness > 1.0f) {
                const int m = GTruncatedByte(std::floor((brightness - 1.0f) * 255.0f + 0.5f));
                for (int i = 0; i < 3; ++i) c.Component(i) = static_cast<uint8_t>(std::min(c.Component(i) + m, 255));
            } else {
                const float f = std::max(fx.ambient, brightness);
                for (int i = 0; i < 3; ++i)
                    c.Component(i) = GTruncatedByte(static_cast<float>(c.Component(i)) * f);
            }
            // The cut-off looks at the row above, as the stored images expect.
            if (cutOffLevel >= HeightAt(h, x, y - 1))
                c = GRGB();
            else
                c.a = 255;
            canvas.SetPixel(x, y, c, srcAll);
        }
    }
}

// The canvas's outer pixels take their neighbours' colours, transparent.
void ClearEdge(GImage& canvas) {
    const GMode srcAll(kModeSrc, kChannelsAll, 255);
    const long wq = canvas.GetWidth(), hq = canvas.GetHeight();
    auto copyTransparent = [&](long x, long y, long fromX, long fromY) {
        GRGB c = PixelAt(canvas, fromX, fromY);
        c.a = 0;
        canvas.SetPixel(x, y, c, srcAll);
    };
    for (long y = 0; y < hq; ++y) {
        copyTransparent(0, y, 1, y);
        copyTransparent(wq - 1, y, wq - 3, y);
    }
    for (long x = 0; x < wq; ++x) {
        copyTransparent(x, 0, x, 1);
        copyTransparent(x, hq - 1, x, hq - 3);
    }
}

// The canvas's silhouette smeared along the shadow's direction and
// blurred, placed at the shadow's offset; null without a shadow or where
// the images cannot be made.
GRP<GImage> MakeShadow(const GRP<GImage>& canvas, const GImgEffect& fx, float a, float sx, float sy) {
    if (fx.shadowOpacity == 0) return GRP<GImage>();
    const long wq = canvas->GetWidth(), hq = canvas->GetHeight();
    float dx = Bounded(fx.shadowLength * std::cos(a)), dy = Bounded(fx.shadowLength * std::sin(a));
    // Stamps beyond the canvas draw nothing; a longer walk only takes time.
    const float reach = static_cast<float>(wq + hq), longest = std::max(std::fabs(dx), std::fabs(dy));
    if (longest > reach) {
        dx = dx * reach / longest;
        dy = dy * reach / longest;
    }
    GRP<GImage> silhouette = GImage::CreateBlank(wq, hq, kPixelFormatARGB);
    GRP<GImage> shadow = GImage::CreateBlank(wq, hq, kPixelFormatARGB);
    if (silhouette && shadow) {
        silhouette->Fill(GRGB());
        shadow->Fill(GRGB(0, 255, 255, 255));
        std::vector<uint8_t> row(static_cast<size_t>(wq));
        for (long y = 0; y < hq; ++y) {
            canvas->GetChannelRow(0, y, row.data(), wq, kChannelsAlpha);
            silhouette->SetChannelRow(0, y, row.data(), wq, kChannelsAlpha);
        }
        silhouette->SetFillModeType(kModeSrcOver);
        silhouette->DrawInto(shadow);
        const int n = std::max(1, static_cast<int>(std::floor(static_cast<float>(fx.shadowStep) + 0.5f)));
        SmearShadow(silhouette, shadow, dx, dy, n);
        shadow->GaussianBlur(fx.shadowBlur, kChannelsAlpha);
        shadow->SetPosition(sx, sy);
        shadow->SetFillOpacity(fx.shadowOpacity);
        return shadow;
    }
    return GRP<GImage>();
}

}  // namespace

bool GImgPlaneSet::Light() {
    if (!heightMap_ || heightMap_->GetFormat() != kPixelFormatFloat || !colourImage_) return false;
    const GImage& h = *heightMap_;
    const GImgEffect& fx = effect_;

    // Geometry: the image, the shadow's rectangle and the canvas over both.
    const GGeoRect<float> r0 = h.GetBounds();
    float degrees = std::isfinite(fx.angle) ? fx.angle * 57.29578f + 180.0f : 180.0f;
    // Whole turns off a vast angle first, so that the turn is found in a few steps.
    if (degrees > 720.0f) degrees = std::fmod(degrees, 360.0f);
    const float a = GInvertAngle(degrees) * kDegree;
    // Offsets and lengths from damaged records are held to what a canvas can hold.
    const float sx = Bounded(fx.shadowOffset * std::cos(a)), sy = Bounded(fx.shadowOffset * std::sin(a));
    const GGeoRect<float> shadowRect(sx, sy, r0.right + sx - r0.left, r0.bottom + sy - r0.top);
    GGeoRect<float> both;
    GGeoRect<float>::Union(both, r0, shadowRect);
    const GGeoRect<long> canvasRect(static_cast<long>(both.left), static_cast<long>(both.top),
                                    static_cast<long>(both.right), static_cast<long>(both.bottom));
    GRP<GImage> canvas = GImage::CreateFromRect(canvasRect, kPixelFormatARGB);
    if (!canvas) return false;
    canvas->Fill(GRGB());

    Shade(*canvas, h, *colourImage_, fx, cutOffLevel);
    ClearEdge(*canvas);
    GRP<GImage> shadow = MakeShadow(canvas, fx, a, sx, sy);

    canvas->GaussianBlur(blurRadius, kChannelsAlpha);

    // Result.
    result_ = GImage::CreateFromRect(canvasRect, kPixelFormatARGB);
    if (!result_) return false;
    result_->Fill(GRGB());
    canvas->SetFillModeType(kModeSrc);
    canvas->DrawInto(result_);
    if (shadow) {
        shadow->SetFillMode(GMode(kModeSrcOver, kChannelsAlpha, fx.shadowOpacity));
        shadow->DrawInto(result_);
    }

    if (outputScale_ != 1.0f) ScaleOutput(canvas, canvasRect);
    return true;
}

void GImgPlaneSet::ScaleOutput(const GRP<GImage>& canvas, const GGeoRect<long>& canvasRect) {
    const float s = outputScale_;
    canvas->Copy(*result_);
    const long width = std::max(1L, static_cast<long>(std::ceil(static_cast<float>(canvasRect.right - canvasRect.left) * s)));
    const long height = std::max(1L, static_cast<long>(std::ceil(static_cast<float>(canvasRect.bottom - canvasRect.top) * s)));
    result_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!result_) return;
    if (filteredScaling) {
        GImgScale scale(s, s, static_cast<GImgScale::TType>(filterType));
        scale.SetDestination(result_);
        scale.SetSource1(canvas);
        scale.Run();
        return;
    }
    // The built-in 2 x 2 sampler.
    const GGeoRect<float> qb = canvas->GetBounds();
    auto inside = [&](long x, long y) {
        return x >= qb.left && x < qb.right - qb.left && y >= qb.top && y < qb.bottom - qb.top;
    };
    const GMode srcAll(kModeSrc, kChannelsAll, 255);
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) / s, fy = static_cast<float>(y) / s;
            const long l = static_cast<long>(std::floor(fx)), t = static_cast<long>(std::floor(fy));
            GRGB out(0, 255, 255, 255);
            if (inside(l, t)) {
                const float m = fx - static_cast<float>(l) - 0.5f, n = fy - static_cast<float>(t) - 0.5f;
                const long l2 = m < 0 ? l - 1 : l + 1, t2 = n < 0 ? t - 1 : t + 1;
                const float am = std::fabs(m), an = std::fabs(n);
                const float w1 = inside(l2, t) ? 0.7f * am * (1 - an) : 0.0f;
                const float w2 = inside(l, t2) ? 0.7f * (1 - am) * an : 0.0f;
                const float w3 = inside(l2, t2) ? 0.7f * am * an : 0.0f;
                const float w0 = 1 - w1 - w2 - w3;
                const GRGB c0 = PixelAt(*canvas, l, t), c1 = PixelAt(*canvas, l2, t);
                const GRGB c2 = PixelAt(*canvas, l, t2), c3 = PixelAt(*canvas, l2, t2);
                auto mix = [&](uint8_t v0, uint8_t v1, uint8_t v2, uint8_t v3) {
                    const float v = w0 * v0 + w1 * v1 + w2 * v2 + w3 * v3;
                    return static_cast<uint8_t>(std::clamp(std::round(v), 0.0f, 255.0f));
                };
                out = GRGB(mix(c0.a, c1.a, c2.a, c3.a), mix(c0.r, c1.r, c2.r, c3.r), mix(c0.g, c1.g, c2.g, c3.g),
                           mix(c0.b, c1.b, c2.b, c3.b));
            }
            result_->SetPixel(x, y, out, srcAll);
        }
    }
}

void GImgPlaneSet::MakeAlphaMask() {
    if (!result_ || !heightMap_ || heightMap_->GetFormat() != kPixelFormatFloat) return;
    const long w = result_->GetWidth(), h = result_->GetHeight();
    const long mapPixels = static_cast<long>(heightMap_->GetWidth()) * heightMap_->GetHeight();
    const auto* heights = reinterpret_cast<const float*>(heightMap_->GetData());
    for (long y = 0; y < h; ++y) {
        for (long x = 0; x < w; ++x) {
            // The same storage position in the height map; past its end counts as zero.
            const long at = y * w + x;
            const bool raised = at < mapPixels && heights[at] != 0.0f;
            auto* pixel = reinterpret_cast<GRGB*>(result_->GetPtr(x, y));
            if (pixel) pixel->a = raised ? 255 : 0;
        }
    }
}

namespace {

// 0..1, with NaN as 0.
float Fraction(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

void DrawProfile(const GImgPlaneSet& set, GRP<GImage>& target, float width, float height, bool horizontal) {
    if (set.GetPlaneCount() == 0 || !(width > 0 && width < 65536) || !(height > 0 && height < 65536)) return;
    if (!target) target = GImage::CreateBlank(static_cast<long>(std::ceil(width)), static_cast<long>(std::ceil(height)),
                                              kPixelFormatGray);
    if (!target) return;
    target->Fill(GRGB(255, 255, 255, 255));
    const GMode src(kModeSrc, kChannelsAll, 255);
    const long across = horizontal ? target->GetWidth() : target->GetHeight();
    const long along = horizontal ? target->GetHeight() : target->GetWidth();
    auto bar = [&](long i, float value) {
        const long length = static_cast<long>(Fraction(value) * static_cast<float>(along));
        for (long j = 0; j < length; ++j) {
            if (horizontal)
                target->SetPixel(i, along - 1 - j, static_cast<uint8_t>(0), src);
            else
                target->SetPixel(j, i, static_cast<uint8_t>(0), src);
        }
    };
    for (long i = 0; i < across; ++i) {
        const float t = across > 1 ? static_cast<float>(i) / static_cast<float>(across - 1) : 0.0f;
        long plane = -1;
        const float value = horizontal ? set.CombinedValue(t, 0.5f, plane) : set.CombinedValue(0.5f, t, plane);
        bar(i, value);
    }
    // The cut-off mark.
    const long mark = static_cast<long>(Fraction(1.0f - set.cutOffLevel) * static_cast<float>(along));
    for (long i = 0; i < across; ++i) {
        if (horizontal)
            target->SetPixel(i, mark, static_cast<uint8_t>(0), src);
        else
            target->SetPixel(along - 1 - mark, i, static_cast<uint8_t>(0), src);
    }
}

}  // namespace

void GImgPlaneSet::DrawProfileH(GRP<GImage>& target, float width, float height) const {
    DrawProfile(*this, target, width, height, true);
}

void GImgPlaneSet::DrawProfileV(GRP<GImage>& target, float width, float height) const {
    DrawProfile(*this, target, width, height, false);
}
