#include "app/window/wave/region_graph.h"

#include <cmath>

#include "app/document/region.h"
#include "app/window/wave/wave_resources.h"

using platform::appkit::Color;
using platform::appkit::Point;
using platform::appkit::Rect;

namespace {

bool contains(const Rect& r, Point p) {
    return p.x >= r.left() && p.x < r.right() && p.y >= r.top() && p.y < r.bottom();
}

// The graph rectangle of one fade over the lane rectangle r at gain level u.
Rect graphRect(const Rect& r, double u, double xShift) {
    const double top = std::rint(r.top() + r.size.height - 5.0 - (r.size.height - 4.0) * u) - 0.5;
    const double bottom = std::rint(r.top() + r.size.height - 5.0) - 0.5;
    return Rect{{r.left() + xShift, top}, {r.size.width, bottom - top}};
}

SvViewRect toView(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
Point fromView(SvViewPoint p) { return {p.x, p.y}; }

}  // namespace

SvRgnFadePoints SvRgnGraph_Get(SvRegion& region, const SvWaveEditHost& host, int lanes) {
    SvRgnFadePoints graph;
    graph.numLanes = std::min(lanes, static_cast<int>(graph.lanes.size()));
    const int64_t start = region.startAbsTime();
    const int64_t stop = region.stopAbsTime();
    for (int k = 0; k < graph.numLanes; ++k) {
        const double gain = region.gainForChannel(k);
        const double u = 1.0 - std::pow(3.0, -gain);
        SvRgnFades& fades = graph.lanes[k];

        const Rect inLane = host.rectOnRgnAreaOfChannel(region, k, start, start + region.fadeInLength());
        const Rect gIn = graphRect(inLane, u, 2.0);
        SvViewPoint a, b;
        region.fadeInCurve().getControlPoints(a, b, toView(gIn), true);
        fades.fadeIn = {{gIn.left() - 1.0, gIn.bottom() + 2.0}, {gIn.right(), gIn.top()}, fromView(a), fromView(b), gIn};

        const Rect outLane = host.rectOnRgnAreaOfChannel(region, k, stop - region.fadeOutLength(), stop);
        const Rect gOut = graphRect(outLane, u, -3.0);
        region.fadeOutCurve().getControlPoints(a, b, toView(gOut), false);
        fades.fadeOut = {{gOut.left(), gOut.top()}, {gOut.right() + 1.0, gOut.bottom() + 2.0}, fromView(a),
                         fromView(b), gOut};
        if (fades.fadeOut.end.x != fades.fadeOut.start.x + 1.0) {
            fades.fadeOut.start.x += 2.0;
            fades.fadeOut.end.x += 2.0;
        }
    }
    return graph;
}

int SvRgnGraph_ElemUnderPoint(SvRegion& region, const SvWaveEditHost& host, Point p) {
    const SvRgnFadePoints graph = SvRgnGraph_Get(region, host);
    auto in = [&p](int image, Point at) { return contains(SvPointImage_HitRect(image, at), p); };
    const SvRgnFades& lane0 = graph.lanes[0];
    const SvRgnFades& lane1 = graph.lanes[1];
    const bool longFadeIn = region.fadeInLength() > kSvShortFadeIn;

    // A short fade-in's end handle sits on the fade-out start: the fade-out wins.
    if (in(0, lane0.fadeIn.end)) return longFadeIn || !in(0, lane0.fadeOut.start) ? 13 : 14;
    if (in(0, lane1.fadeIn.end)) return longFadeIn || !in(0, lane1.fadeOut.start) ? 15 : 16;
    if (in(0, lane0.fadeOut.start)) return 14;
    if (in(0, lane1.fadeOut.start)) return 16;

    auto controlPoints = [&](const SvFadePoints& fade, int imageA, int imageB, int codeA) {
        const bool a = in(imageA, fade.a);
        const bool b = in(imageB, fade.b);
        if (b) return a ? codeA + 1 : codeA + 2;
        return a ? codeA : 0;
    };
    if (region.fadeInLength() != 0) {
        if (int code = controlPoints(lane0.fadeIn, 6, 10, 1)) return code;
        if (int code = controlPoints(lane1.fadeIn, 6, 10, 7)) return code;
    }
    if (region.fadeOutLength() != 0) {
        if (int code = controlPoints(lane0.fadeOut, 2, 12, 4)) return code;
        if (int code = controlPoints(lane1.fadeOut, 2, 12, 10)) return code;
    }

    // The gain band runs between the two fade-bound handles of a lane.
    const Rect inEnd0 = SvPointImage_HitRect(0, lane0.fadeIn.end);
    const Rect outStart0 = SvPointImage_HitRect(0, lane0.fadeOut.start);
    Rect band{{inEnd0.right(), outStart0.top()}, {outStart0.left() - inEnd0.right(), outStart0.size.height}};
    if (contains(band, p)) return 17;
    band.origin.y = SvPointImage_HitRect(0, lane1.fadeOut.start).top();
    if (contains(band, p)) return 18;
    return 0;
}

bool SvRgnGraph_GetRgnHit(SvRegion& region, const SvWaveEditHost& host, SvRgnHit1& hit, Point p) {
    const Rect area = host.rectOnRgnArea(region);
    if (contains(area, p)) {
        hit.code = SvRgnGraph_ElemUnderPoint(region, host, p);
        if (hit.code == kSvRgnElem_none) {
            if (p.x < area.left() + kSvTrimStripWidth)
                hit.code = kSvRgnElem_trimBegin;
            else if (p.x >= area.right() - kSvTrimStripWidth)
                hit.code = kSvRgnElem_trimEnd;
            else
                hit.code = kSvRgnElem_body;
        }
    }
    return hit.code != kSvRgnElem_none;
}

Color SvRgnGraph_LineColor(bool selected) {
    return selected ? Color::fromRGB255(178, 255, 217) : Color::fromRGB255(18, 89, 54);
}
