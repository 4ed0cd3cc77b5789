#include "toolkit/images/scale_spans.h"

#include <cstdlib>

namespace {

long Direction(long difference) { return difference < 1 ? -1 : 1; }

// Calls copy(destination coordinate, source coordinate) for each of the
// |to - from| + 1 destination pixels.
template <typename Copy>
void WalkSpan(long dFrom, long dTo, long sFrom, long sTo, Copy copy) {
    const long dd = std::labs(dTo - dFrom), ds = std::labs(sTo - sFrom);
    const long dStep = Direction(dTo - dFrom), sStep = Direction(sTo - sFrom);
    long error = 2 * ds - dd;
    long s = sFrom, d = dFrom;
    for (long n = 0; n <= dd; ++n) {
        copy(d, s);
        while (error >= 0 && dd > 0) {
            s += sStep;
            error -= 2 * dd;
        }
        error += 2 * ds;
        d += dStep;
    }
}

void CopyColour(const GImage& source, GImage& destination, const GMode& mode, long sx, long sy, long dx, long dy) {
    GRGB c;
    if (source.GetPixel(sx, sy, c)) destination.SetPixel(dx, dy, c, mode);
}

void GreySpan(const GImage& source, GImage& destination, const GMode& mode, long dxFrom, long dxTo, long sxFrom, long sxTo,
              long sourceRow, long destinationRow) {
    uint8_t last = 0;  // a missing pixel repeats the last byte read
    WalkSpan(dxFrom, dxTo, sxFrom, sxTo, [&](long d, long s) {
        if (const uint8_t* p = source.GetPtr(s, sourceRow)) last = *p;
        destination.SetPixel(d, destinationRow, last, mode);
    });
}

}  // namespace

void Scale(TBltInfo& info, long dxFrom, long dxTo, long sxFrom, long sxTo, long sourceRow, long destinationRow) {
    if (!info.source || !info.destination) return;
    WalkSpan(dxFrom, dxTo, sxFrom, sxTo, [&](long d, long s) {
        CopyColour(*info.source, *info.destination, info.mode, s, sourceRow, d, destinationRow);
    });
}

void GScaleSpanGrey(const GImage& source, GImage& destination, const GMode& mode, long dxFrom, long dxTo, long sxFrom,
                    long sxTo, long sourceRow, long destinationRow) {
    GreySpan(source, destination, mode, dxFrom, dxTo, sxFrom, sxTo, sourceRow, destinationRow);
}

void GScaleSpanDouble(const GImage& source, GImage& destination, const GMode& mode, long dxFrom, long dxTo, long sxFrom,
                      long sxTo, long sourceRow1, long destinationRow1, long sourceRow2, long destinationRow2) {
    WalkSpan(dxFrom, dxTo, sxFrom, sxTo, [&](long d, long s) {
        CopyColour(source, destination, mode, s, sourceRow1, d, destinationRow1);
        CopyColour(source, destination, mode, s, sourceRow2, d, destinationRow2);
    });
}

void GScaleDisc(const GImage& source, GImage& destination, const GMode& mode, long sxFrom, long sxTo, long cx, long cy,
                long radius) {
    if (radius < 0) return;
    auto chord = [&](long halfWidth, long j) {
        for (long sign : {-1L, 1L}) {
            WalkSpan(cx - halfWidth, cx + halfWidth, sxFrom, sxTo, [&](long d, long s) {
                CopyColour(source, destination, mode, s, radius + sign * j, d, cy + sign * j);
            });
            if (j == 0) break;
        }
    };
    // Midpoint circle: i is the chord's half-width at row offset j.
    long i = radius, j = 0, decision = 3 - 2 * radius;
    while (j <= i) {
        chord(i, j);
        chord(j, i);
        if (decision < 0) {
            decision += 4 * j + 6;
        } else {
            decision += 4 * (j - i) + 10;
            --i;
        }
        ++j;
    }
}

void GScaleRect(const GImage& source, GImage& destination, const GMode& mode, long sx0, long sy0, long sx1, long sy1,
                long dx0, long dy0, long dx1, long dy1) {
    const int32_t kind = destination.GetFormat();
    if (kind != kPixelFormatGray && kind != kPixelFormatARGB) return;
    WalkSpan(dy0, dy1, sy0, sy1, [&](long dy, long sy) {
        if (kind == kPixelFormatGray)
            GreySpan(source, destination, mode, dx0, dx1, sx0, sx1, sy, dy);
        else
            WalkSpan(dx0, dx1, sx0, sx1, [&](long d, long s) { CopyColour(source, destination, mode, s, sy, d, dy); });
    });
}
