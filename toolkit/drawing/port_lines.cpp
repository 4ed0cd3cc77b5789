// Lines of the drawing port: Bresenham's walk for plain lines, and for
// anti-aliased lines a fixed-point walk along the major axis that spreads
// every step over four pixels across the line with a bell-shaped profile.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/drawing/port.h"

namespace {

constexpr int kFractionBits = 20;
constexpr int64_t kOne = int64_t{1} << kFractionBits;

bool Finite(const GGeoPoint<float>& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

int64_t ToFixed(float v) { return static_cast<int64_t>(static_cast<double>(v) * static_cast<double>(kOne)); }

// Weight (0..256) of a step by how many steps lie behind it (taken) and
// ahead of it (still to go): full in the middle, the end fractions of the
// major coordinates at the two ends. fs and fe are those fractions in
// sixteenths times 8.
int EndWeight(int64_t taken, int64_t toGo, bool increasing, int fs, int fe) {
    const int i = static_cast<int>(std::min<int64_t>(taken, 2)), r = static_cast<int>(std::min<int64_t>(toGo, 2));
    int v;
    if (i == 2 && r == 2) return 256;
    if (i == 0 && r == 0) return 0;
    if ((i == 0 && r == 1) || (i == 1 && r == 0)) v = (increasing ? fe - fs : fs - fe) & 0x78;
    else if (i == 0) v = increasing ? 120 - fs : fs;
    else if (i == 1 && r == 1) v = increasing ? fe - fs + 128 : fs - fe + 128;
    else if (i == 1) v = increasing ? 248 - fs : fs + 128;
    else if (r == 0) v = increasing ? fe : 120 - fe;
    else v = increasing ? fe + 128 : 248 - fe;
    return v == 0 ? 0 : v | 4;
}

}  // namespace

void GPort::DrawLine(float x0, float y0, float x1, float y1, bool antialias) {
    DrawLine(GGeoPoint<float>(x0, y0), GGeoPoint<float>(x1, y1), antialias);
}

void GPort::DrawLine(const GGeoPoint<float>& a, const GGeoPoint<float>& b, bool antialias) {
    GGeoPoint<float> p(a.x + origin_.x, a.y + origin_.y), q(b.x + origin_.x, b.y + origin_.y);
    if (!Finite(p) || !Finite(q) || !GClipSegment(clip_, p, q)) return;
    if (antialias) SmoothLine(p, q);
    else PlainLine(p, q);
}

// In port coordinates, the line colour or the line gradient's colour there.
void GPort::PutOutlinePixel(long x, long y) {
    const GRP<GGradient>& gradient = GetLineGradient();
    const GRGB colour = gradient ? gradient->GetColor(x, y) : GetLineColor();
    PutLinePixel(x, y, &colour);
}

void GPort::PlainLine(const GGeoPoint<float>& a, const GGeoPoint<float>& b) {
    long ox, oy;
    GetOrigin(ox, oy);
    long x = static_cast<long>(a.x), y = static_cast<long>(a.y);
    const long xEnd = static_cast<long>(b.x), yEnd = static_cast<long>(b.y);
    const long dx = std::labs(xEnd - x), dy = std::labs(yEnd - y);
    const long sx = xEnd >= x ? 1 : -1, sy = yEnd >= y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    // A rightward row in a plain colour goes as one span; a leftward one
    // keeps its order, which the random modes depend on.
    if (dy == 0 && sx > 0 && !GetLineGradient() && PutLineSpan(x - ox, y - oy, dx + 1, GetLineColor())) return;
    long error = 2 * minor - major;
    for (long step = 0; step <= major; ++step) {
        PutOutlinePixel(x - ox, y - oy);
        if (error > 0) {
            if (xMajor) y += sy;
            else x += sx;
            error -= 2 * major;
        }
        error += 2 * minor;
        if (xMajor) x += sx;
        else y += sy;
    }
}

// a is the first point, b the second; the walk runs from b toward a.
void GPort::SmoothLine(const GGeoPoint<float>& a, const GGeoPoint<float>& b) {
    if (a == b) return;
    long ox, oy;
    GetOrigin(ox, oy);
    const int64_t ax = ToFixed(a.x), ay = ToFixed(a.y), bx = ToFixed(b.x), by = ToFixed(b.y);
    const bool xMajor = std::llabs(ax - bx) >= std::llabs(ay - by);
    const int64_t firstMajor = xMajor ? ax : ay, secondMajor = xMajor ? bx : by;
    const int64_t firstMinor = xMajor ? ay : ax, secondMinor = xMajor ? by : bx;
    const int64_t majorDiff = firstMajor - secondMajor;
    if (majorDiff == 0) return;
    const bool increasing = majorDiff > 0;
    const int64_t direction = increasing ? 1 : -1;
    const int64_t slope = (firstMinor - secondMinor) * kOne / std::llabs(majorDiff);

    // Pixels floor(second) .. floor(first) + 1 upward, floor(second) + 1 ..
    // floor(first) downward.
    const int64_t secondPixel = secondMajor >> kFractionBits, firstPixel = firstMajor >> kFractionBits;
    const int64_t start = increasing ? secondPixel : secondPixel + 1;
    const int64_t end = increasing ? firstPixel + 1 : firstPixel;
    const int64_t steps = (end - start) * direction + 1;

    // The minor position at the first visited major coordinate, rounded.
    const int64_t along = ((start << kFractionBits) - secondMajor) * direction;
    int64_t minor = secondMinor + ((slope * along) >> kFractionBits) + kOne / 2;

    int slopeIndex = static_cast<int>((slope >> 15) & 63);
    if (slope < 0) slopeIndex ^= 63;
    const int32_t normaliser = slopeIndex >= 32 ? 256 : GLineSlopeTable()[slopeIndex];
    const int32_t* profile = GLineProfileTable();
    const int fs = static_cast<int>((secondMajor >> 16) & 15) * 8;
    const int fe = static_cast<int>((firstMajor >> 16) & 15) * 8;

    GRGB colour = GetLineColor();
    for (int64_t step = 0; step < steps; ++step, minor += slope) {
        const int64_t weight = EndWeight(step, steps - 1 - step, increasing, fs, fe);
        const int64_t scale = std::min<int64_t>((weight * normaliser) & ~int64_t{0xFF}, 0x1FF00);
        const int64_t majorPixel = start + step * direction;
        const int64_t minorPixel = minor >> kFractionBits;
        const int n = static_cast<int>((minor >> 15) & 31) + 16;
        for (int k = 0; k < 4; ++k) {
            int index = n - 32 * k;
            if (index < 0) index = -index - 1;
            if (index > 47) continue;
            colour.a = static_cast<uint8_t>((profile[index] * scale) >> 16);
            const int64_t across = minorPixel - 1 + k;
            const long x = static_cast<long>(xMajor ? majorPixel : across);
            const long y = static_cast<long>(xMajor ? across : majorPixel);
            PutLinePixel(x - ox, y - oy, &colour);
        }
    }
}
