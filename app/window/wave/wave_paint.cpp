#include "app/window/wave/wave_paint.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/window/wave/wave_resources.h"

namespace {

constexpr int kStripeCount = 21;
constexpr int kPlainStripes = 4;

struct Rgb {
    int r, g, b;
};

constexpr std::array<double, kStripeCount> kStripeHeights{1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3,
                                                          0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
constexpr std::array<Rgb, kStripeCount> kSelectedStripes{{
    {59, 67, 82},    {60, 68, 83},    {79, 82, 90},    {60, 68, 83},    {171, 247, 197}, {82, 161, 126},
    {150, 227, 202}, {82, 161, 126},  {157, 224, 185}, {98, 170, 138},  {127, 204, 169}, {98, 170, 138},
    {145, 212, 176}, {107, 175, 145}, {120, 193, 162}, {107, 175, 145}, {130, 195, 164}, {111, 177, 148},
    {116, 184, 154}, {111, 177, 148}, {109, 174, 145},
}};
constexpr std::array<Rgb, kStripeCount> kUnselectedStripes{{
    {59, 67, 82},    {60, 68, 83},    {79, 82, 90},    {60, 68, 83},    {172, 237, 198}, {124, 186, 161},
    {188, 255, 234}, {124, 186, 161}, {170, 232, 196}, {136, 193, 170}, {163, 225, 200}, {136, 193, 170},
    {165, 224, 191}, {143, 196, 175}, {161, 217, 194}, {143, 196, 175}, {157, 211, 186}, {146, 198, 177},
    {151, 207, 184}, {146, 198, 177}, {143, 194, 174},
}};
constexpr Rgb kSelectedBase{111, 177, 148};
constexpr Rgb kUnselectedBase{146, 198, 177};

SvColor color(const Rgb& c) { return SvColor_RGB255(c.r, c.g, c.b); }

// The stripe colours, made once.
struct BodyTables {
    std::array<SvColor, kStripeCount> selected;
    std::array<SvColor, kStripeCount> unselected;
    std::array<SvEdge, kStripeCount> edges;
};

const BodyTables& bodyTables() {
    static const BodyTables tables = [] {
        BodyTables built;
        for (int i = 0; i < kStripeCount; ++i) {
            built.selected[i] = color(kSelectedStripes[i]);
            built.unselected[i] = color(kUnselectedStripes[i]);
            built.edges[i] = SvEdge::top;
        }
        return built;
    }();
    return tables;
}

}  // namespace

SvColor SvWave_RulerBackgroundColor() { return SvColor_RGB255(206, 208, 216); }
SvColor SvWave_WindowDarkBackgroundColor() { return SvColor_RGB255(92, 98, 112); }

void SvWave_FillRegionBody(SvWaveCanvas& canvas, const SvRect& rect, bool selected, bool full) {
    const BodyTables& tables = bodyTables();
    const SvRect rest = SvWave_FillEdgeLines(canvas, rect, tables.edges.data(),
                                             selected ? tables.selected.data() : tables.unselected.data(),
                                             full ? kStripeCount : kPlainStripes, kStripeHeights.data());
    if (!SvRect_IsEmpty(rest)) canvas.fillRect(rest, color(selected ? kSelectedBase : kUnselectedBase));
}

SvRect SvWave_MainRegionBodyRect(int64_t startPixel, int64_t stopPixel, double laneTop, double laneHeight,
                                 double viewWidth) {
    const double x0 = startPixel >= 4 ? static_cast<double>(startPixel) : -4.0;
    double x1 = static_cast<double>(stopPixel);
    if (viewWidth < x1 + 4) x1 = std::trunc(viewWidth + 4);
    return SvRect_Make(x0, laneTop - 1, x1 - x0 + 1, laneHeight + 1);
}

void SvWave_FillMainRegionBody(SvWaveCanvas& canvas, int64_t startPixel, int64_t stopPixel, double laneTop,
                               double laneHeight, double viewWidth, bool selected, bool focused) {
    SvWave_FillRegionBody(canvas, SvWave_MainRegionBodyRect(startPixel, stopPixel, laneTop, laneHeight, viewWidth),
                          selected, focused);
}

void SvWave_FillOverviewRegionBody(SvWaveCanvas& canvas, const SvRect& rect, bool selected) {
    SvWave_FillRegionBody(canvas, SvRect_Inset(rect, 0, 1), selected, false);
}

SvColor SvWave_WaveColor(bool selected) {
    return selected ? SvColor_RGB255(35, 72, 59) : SvColor_RGB255(92, 140, 124);
}

SvIndicatorLayout SvWave_IndicatorLayout(const SvRect& indicator, double overviewWidth) {
    double x = indicator.left();
    double y = std::floor(indicator.top());
    double w = indicator.size.width;
    double h = std::ceil(indicator.size.height);
    SvIndicatorLayout layout;
    if (w >= 7) {
        layout.withFrameImages = true;
        x = std::max(std::floor(x) - 3, 0.0);
        y = std::floor(y) + 0.5;
        w = std::rint(w) + 7;
        if (x + w > overviewWidth) w = overviewWidth - x;
        h = std::rint(h);
    } else {
        x = std::floor(x) - 2;
        y = std::floor(y);
        w = std::rint(w) + 3;
        h = std::rint(h);
    }
    layout.rect = SvRect_Make(x, y, w, h);
    return layout;
}

void SvWave_DrawOverviewIndicator(SvWaveCanvas& canvas, const SvRect& indicator, double overviewWidth) {
    const SvIndicatorLayout layout = SvWave_IndicatorLayout(indicator, overviewWidth);
    const SvRect& r = layout.rect;
    SvWave_DimOutsideIndicator(canvas, overviewWidth, r.left(), r.top(), r.size.width, r.size.height);
    if (layout.withFrameImages) {
        SvIndicator_DrawFrame(canvas, r.left(), r.top(), r.size.width, r.size.height);
        return;
    }
    const SvRect outer = SvRect_Inset(r, -1, -1);
    SvWave_StrokeIndicatorFrame(canvas, SvColor_RGB255(149, 9, 0), outer.left(), outer.top(), outer.size.width,
                                outer.size.height);
    const SvRect inner = SvRect_Inset(r, -2, -2);
    SvWave_StrokeIndicatorFrame(canvas, SvColor_RGB255(240, 14, 4), inner.left(), inner.top(), inner.size.width,
                                inner.size.height);
}

void SvWave_DimOutsideIndicator(SvWaveCanvas& canvas, double overviewWidth, double x, double y, double width,
                                double height) {
    const SvColor dim = SvColor_RGB255(0, 9, 26, 0.16);
    if (x > 0) canvas.fillRect(SvRect_Make(0, y, x, height), dim);
    if (overviewWidth > x + width) canvas.fillRect(SvRect_Make(x + width, y, overviewWidth - (x + width), height), dim);
}

void SvWave_StrokeIndicatorFrame(SvWaveCanvas& canvas, const SvColor& color, double x, double y, double width,
                                 double height) {
    const SvRect frame = SvRect_Make(std::floor(x) - 0.5, std::floor(y) - 0.5, std::rint(width) + 1,
                                     std::rint(height) + 1);
    SvWavePath path;
    if (frame.size.width >= 4) {
        SvWavePath_AppendRoundedRect(path, frame, 2);
    } else {
        SvWavePath_AppendRect(path, frame);
    }
    canvas.strokePath(path, color, 1);
}

void SvWave_DrawPlayCursor(SvWaveCanvas& canvas, const SvRect& rect, bool mainView) {
    const double middle = rect.left() + rect.size.width * 0.5;
    canvas.fillRect(SvRect_Make(middle - 0.5, rect.top(), 1, rect.size.height), SvColor{0, 0, 0, 1});
    if (mainView)
        SvPointImage_Draw(canvas, kSvPoint_PlayCursor, {middle - 1, rect.top() + 5});
    else
        SvPointImage_Draw(canvas, kSvPoint_PlayCursorSmall, {middle - 1, rect.top() + 3});
}
