#include "toolkit/images/image_colour_shift.h"

#include <algorithm>
#include <cmath>

GImgColor::GImgColor(int32_t hueShift, int32_t saturationPercent, int32_t lightnessShift)
    : hueShift_(hueShift), saturationPercent_(saturationPercent), lightnessShift_(lightnessShift) {}

GRP<GImage> GImgColor::CreateDest(long width, long height, int32_t) {
    return GImage::CreateBlank(width, height, kPixelFormatARGB);
}

GRGB GImgColor::Shift(const GRGB& colour) const {
    int hue = 0, lightness = 0, saturation = 0;
    GRGB::ToHLS(colour, hue, lightness, saturation);
    hue += hueShift_;
    lightness = std::clamp(lightness + lightnessShift_, 0, 255);
    if (saturationPercent_ != 0) {
        const double change = std::floor(saturation * (saturationPercent_ / 100.0) + 0.5);
        saturation = std::clamp(saturation + static_cast<int>(change), 0, 255);
    }
    GRGB shifted = GRGB::FromHLS(hue, saturation, lightness);
    shifted.a = colour.a;
    return shifted;
}

bool GImgColor::Process0() {
    if (!destination_ || destination_->GetFormat() != kPixelFormatARGB) return false;
    for (long y = 0; y < height_; ++y) {
        GRGB* row = reinterpret_cast<GRGB*>(destination_->GetPtr(0, y));
        for (long x = 0; x < width_; ++x) row[x] = Shift(row[x]);
    }
    return true;
}

bool GImgColor::Process1() {
    if (!source1_ || source1_->GetFormat() != kPixelFormatARGB) return false;
    // The destination is written pixel for pixel, so it must match the source.
    if (destination_->GetFormat() != kPixelFormatARGB || destination_->GetWidth() != source1_->GetWidth() ||
        destination_->GetHeight() != source1_->GetHeight())
        return false;
    const GRGB key = source1_->GetKeyColour();
    auto isKey = [&key](const GRGB& c) { return c.r == key.r && c.g == key.g && c.b == key.b; };
    for (long y = 0; y < height_; ++y) {
        const GRGB* in = reinterpret_cast<const GRGB*>(source1_->GetPtr(0, y));
        GRGB* out = reinterpret_cast<GRGB*>(destination_->GetPtr(0, y));
        for (long x = 0; x < width_; ++x) {
            if (isKey(in[x])) {
                out[x] = key;
                continue;
            }
            GRGB shifted = Shift(in[x]);
            if (isKey(shifted)) shifted = GRGB::SubtractClamped(shifted, 1);
            out[x] = shifted;
        }
    }
    return true;
}
