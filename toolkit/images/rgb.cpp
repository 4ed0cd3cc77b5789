#include "toolkit/images/rgb.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t ClampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Half away from zero.
int Round(double x) { return x >= 0 ? static_cast<int>(x + 0.5) : -static_cast<int>(0.5 - x); }

int HueValue(int m1, int m2, int h) {
    if (h > 359) h -= 360;
    else if (h < 0) h += 360;
    if (h < 60) return m1 + (m2 - m1) * h / 60;
    if (h < 180) return m2;
    if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

// The hue sector of the float and 255-scale models: 0..6 before scaling.
double Sector(double r, double g, double b, double mx, double d) {
    if (r == mx) return (g - b) / d;
    if (g == mx) return 2 + (b - r) / d;
    return 4 + (r - g) / d;
}

}  // namespace

void GRGB::ToHLS(const GRGB& c, int& hue, int& lightness, int& saturation) {
    const int mx = std::max({c.r, c.g, c.b});
    const int mn = std::min({c.r, c.g, c.b});
    lightness = (mx + mn) / 2;
    if (mx == mn) {
        hue = 0;
        saturation = 0;
        return;
    }
    const int d = mx - mn;
    saturation = lightness <= 127 ? 255 * d / (mx + mn) : 255 * d / (510 - mx - mn);
    const int rc = 360 * (mx - c.r) / d, gc = 360 * (mx - c.g) / d, bc = 360 * (mx - c.b) / d;
    int h6;
    if (mx == c.r) h6 = bc - gc;
    else if (mx == c.g) h6 = rc - bc + 720;
    else h6 = gc - rc + 1440;
    hue = h6 / 6;
    if (hue < 0) hue += 360;
    else if (hue > 359) hue -= 360;
}

GRGB GRGB::FromHLS(int hue, int saturation, int lightness) {
    const int l = lightness, s = saturation;
    const int m2 = l <= 127 ? l * (s + 255) / 255 : l + s - l * s / 255;
    const int m1 = 2 * l - m2;
    GRGB out(255, 0, 0, 0);
    if (s == 0) {
        out.r = out.g = out.b = static_cast<uint8_t>(l);
    } else {
        out.r = static_cast<uint8_t>(HueValue(m1, m2, hue + 120));
        out.g = static_cast<uint8_t>(HueValue(m1, m2, hue));
        out.b = static_cast<uint8_t>(HueValue(m1, m2, hue - 120));
    }
    return out;
}

void GRGB::RGBToHLSFloat(float r, float g, float b, float& hue, float& saturation, float& lightness) {
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    lightness = (mx + mn) / 2;
    const float d = mx - mn;
    if (d < 1e-7f) {
        hue = 0;
        saturation = 0;
        return;
    }
    saturation = lightness <= 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
    hue = static_cast<float>(Sector(r, g, b, mx, d)) * 60;
    if (hue < 0) hue += 360;
}

float GRGB::HueComponentFloat(float m1, float m2, float hue) {
    if (hue > 360) hue -= 360;
    else if (hue < 0) hue += 360;
    if (hue < 60) return m1 + (m2 - m1) * hue / 60;
    if (hue < 180) return m2;
    if (hue < 240) return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

void GRGB::HLSToRGBFloat(float hue, float saturation, float lightness, float& r, float& g, float& b) {
    const float m2 = lightness <= 0.5f ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const float m1 = 2 * lightness - m2;
    if (saturation == 0) {
        r = g = b = lightness;
        return;
    }
    r = HueComponentFloat(m1, m2, hue + 120);
    g = HueComponentFloat(m1, m2, hue);
    b = HueComponentFloat(m1, m2, hue - 120);
}

void GRGB::HLSFloatToBytes(GRGB& out, float hue, float saturation, float lightness) {
    float r, g, b;
    HLSToRGBFloat(hue, saturation, lightness, r, g, b);
    out.r = static_cast<uint8_t>(Round(r));
    out.g = static_cast<uint8_t>(Round(g));
    out.b = static_cast<uint8_t>(Round(b));
}

void GRGB::ToHLSBytes(const uint8_t* argb, int& hue, int& saturation, int& lightness) {
    ToHLS(GRGB(255, argb[1], argb[2], argb[3]), hue, lightness, saturation);
}

void GRGB::FromHLSInto(GRGB& out, int hue, int saturation, int lightness) { out = FromHLS(hue, saturation, lightness); }

GRGB GRGB::AdjustHLS(const GRGB& c, int hueShift, int saturationPerMille, int lightnessShift) {
    int h, l, s;
    ToHLS(c, h, l, s);
    h += hueShift;
    l = std::clamp(l + lightnessShift, 0, 255);
    if (saturationPerMille != 0)
        s = std::clamp(s + static_cast<int>(std::floor(s * saturationPerMille * 0.001 + 0.5)), 0, 255);
    GRGB out = FromHLS(h, s, l);
    out.a = c.a;
    return out;
}

GRGB GRGB::MixHLS(float t, const GRGB& a, const GRGB& b) {
    int ha, la, sa, hb, lb, sb;
    ToHLS(a, ha, la, sa);
    ToHLS(b, hb, lb, sb);
    auto mix = [t](int x, int y) { return Round(x + (y - x) * static_cast<double>(t)); };
    GRGB out = FromHLS(mix(ha, hb), mix(sa, sb), mix(la, lb));
    out.a = static_cast<uint8_t>(mix(a.a, b.a));
    return out;
}

GRGB GMixRGBA(float t, const GRGB& a, const GRGB& b) {
    auto mix = [t](int x, int y) { return static_cast<uint8_t>(Round(x + (y - x) * static_cast<double>(t))); };
    return GRGB(mix(a.a, b.a), mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

GRGB GRGB::MixWeighted(int w, const GRGB& a, const GRGB& b) {
    if (w == 255) return b;
    if (w == 0) return a;
    auto mix = [w](int x, int y) { return static_cast<uint8_t>(((y + 1) * w + (x + 1) * (255 - w)) >> 8); };
    return GRGB(mix(a.a, b.a), mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

GRGB GRGB::Darker(long amount) const {
    auto lower = [amount](uint8_t v) { return static_cast<uint8_t>(std::clamp<long>(v - amount, 0, 255)); };
    return GRGB(a, lower(r), lower(g), lower(b));
}
GRGB GRGB::Brighter(long amount) const {
    auto raise = [amount](uint8_t v) { return static_cast<uint8_t>(std::clamp<long>(v + amount, 0, 255)); };
    return GRGB(a, raise(r), raise(g), raise(b));
}
GRGB GRGB::AddClamped(const GRGB& c, int n) { return GRGB(c.a, ClampByte(c.r + n), ClampByte(c.g + n), ClampByte(c.b + n)); }
GRGB GRGB::SubtractClamped(const GRGB& c, int n) {
    return GRGB(c.a, ClampByte(c.r - n), ClampByte(c.g - n), ClampByte(c.b - n));
}
GRGB GRGB::MultiplyClamped(const GRGB& c, int n) {
    auto mul = [n](int v) { return ClampByte(static_cast<int>(std::clamp<long long>(1LL * v * n, -1, 256))); };
    return GRGB(c.a, mul(c.r), mul(c.g), mul(c.b));
}
GRGB GRGB::Divide(const GRGB& c, int n) {
    if (n == 0) return c;
    auto div = [n](int v) { return static_cast<uint8_t>(std::clamp(v / n, 0, 255)); };
    return GRGB(c.a, div(c.r), div(c.g), div(c.b));
}

int GRGB::DistanceSquared(const GRGB& a, const GRGB& b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}
int GRGB::Distance(const GRGB& a, const GRGB& b) { return static_cast<int>(std::sqrt(static_cast<double>(DistanceSquared(a, b)))); }

void GRGB::Clamp01(float* rgb) {
    for (int k = 0; k < 3; ++k) rgb[k] = std::clamp(rgb[k], 0.0f, 1.0f);
}
float GRGB::Max3(float a, float b, float c) { return std::max({a, b, c}); }
void GRGB::NormalizeFloat(float* rgb) {
    for (int k = 0; k < 3; ++k) rgb[k] = std::max(rgb[k], 0.0f);
    const float mx = Max3(rgb[0], rgb[1], rgb[2]);
    if (mx > 1)
        for (int k = 0; k < 3; ++k) rgb[k] /= mx;
}

void GRGB::RGBToHLS255(int& r, int& g, int& b) {
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const int lightness = (mx + mn) / 2;
    int hue = 0, saturation = 0;
    if (mx != mn) {
        const int s = lightness < 128 ? mx + mn : 511 - mx - mn;
        saturation = (mx - mn) * 255 / s;
        double h = Sector(r, g, b, mx, mx - mn) * 42.5;
        if (h < 0) h += 255;
        else if (h > 255) h -= 255;
        hue = static_cast<int>(h);
    }
    r = hue;
    g = lightness;
    b = saturation;
}

int GRGB::HueComponent255(double m1, double m2, double hue) {
    if (hue > 255) hue -= 255;
    else if (hue < 0) hue += 255;
    double v;
    if (hue < 42.5) v = m1 + (m2 - m1) * hue / 42.5;
    else if (hue < 127.5) v = m2;
    else if (hue < 170) v = m1 + (m2 - m1) * (170 - hue) / 42.5;
    else v = m1;
    return static_cast<int>(v * 255);
}

void GRGB::HLS255ToRGB(int& hue, int& lightness, int& saturation) {
    const double h = hue, l = lightness, s = saturation;
    if (saturation == 0) {
        hue = saturation = lightness;
        return;
    }
    const double m2 = lightness >= 128 ? (l + s - s * l / 255) / 255 : (s + 255) * l / 65025;
    const double m1 = l / 127.5 - m2;
    const int r = HueComponent255(m1, m2, h + 85);
    const int g = HueComponent255(m1, m2, h);
    const int b = HueComponent255(m1, m2, h - 85);
    hue = r;
    lightness = g;
    saturation = b;
}

void GRGB::RGBToHSV255(int& r, int& g, int& b) {
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    int hue = 0, saturation = 0;
    if (mx != 0) saturation = (mx - mn) * 255 / mx;
    if (saturation != 0) {
        double h = Sector(r, g, b, mx, mx - mn) * 42.5;
        if (h < 0) h += 255;
        else if (h > 255) h -= 255;
        hue = static_cast<int>(h) & 0xFF;
    }
    r = hue;
    g = saturation;
    b = mx;
}

void GRGB::HSV255ToRGB(int& hue, int& saturation, int& value) {
    if (saturation == 0) {
        hue = saturation = value;
        return;
    }
    const double h = hue * 6.0 / 255;
    const int sector = static_cast<int>(h);
    const double f = h - sector, S = saturation / 255.0, V = value / 255.0;
    const int p = static_cast<int>((1 - S) * V * 255);
    const int q = static_cast<int>((1 - S * f) * V * 255);
    const int t = static_cast<int>((1 - S * (1 - f)) * V * 255);
    const int v = static_cast<int>(V * 255);
    // Hue 255 is a full turn: sector 6 is sector 0 again.
    int r, g, b;
    switch (sector % 6) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    hue = r;
    saturation = g;
    value = b;
}
