#include "toolkit/editors/knobs/arc_mask.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "toolkit/drawing/coverage_mask.h"
#include "toolkit/drawing/port.h"
#include "toolkit/drawing/rasterizer.h"
#include "toolkit/images/rgb.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/drawing/path_iterator.h"
#include "toolkit/views/drawing/pie_rim.h"

namespace {

using Point = GGeoPoint<float>;

// Only the alpha channel is written, with alpha 0: the colour channels of
// the arc stay as they are and the pixels become transparent.
const GMode kClearAlpha(kModeSrc, kChannelsAlpha, 255);
const GRGB kTransparentBlue(0, 0, 0, 255);
constexpr float kPieReach = 1.2f;

void AddEdgeTo(void* rasterizer, int32_t, const Point& p, const Point& q) {
    static_cast<GRasterizer*>(rasterizer)->AddEdge(p, q);
}

// A pixel a word, so that the loop runs several pixels a step: alpha is a
// pixel's first byte, the low byte of its word on a little-endian machine.
static_assert(sizeof(GRGB) == 4 && offsetof(GRGB, a) == 0);
void ClearAlpha(uint8_t* pixels, long count) {
    if constexpr (std::endian::native == std::endian::little) {
        for (long i = 0; i < count; ++i) {
            uint32_t word;
            std::memcpy(&word, pixels + 4 * i, sizeof word);
            word &= 0xFFFFFF00u;
            std::memcpy(pixels + 4 * i, &word, sizeof word);
        }
    } else {
        for (long i = 0; i < count; ++i) reinterpret_cast<GRGB*>(pixels)[i].a = 0;
    }
}

// The pie's colour has alpha 0, and alpha 0 scaled by any coverage stays 0,
// so every pixel the pie covers at all becomes transparent, whatever its
// coverage.
void HidePixels(GRasterizer&, void* target, long x, long y, long count, int) {
    GImage& image = *static_cast<GImage*>(target);
    const long first = std::max(x, 0L), end = std::min(x + count, static_cast<long>(image.GetWidth()));
    if (y < 0 || y >= image.GetHeight() || first >= end) return;
    uint8_t* pixels = image.GetPtr(first, y);
    if (pixels == nullptr) return;
    ClearAlpha(pixels, end - first);
}

// The pie's edges go straight to a rasteriser that stops at the image's
// last row, and its coverage straight into the pixels: the pie reaches far
// beyond the image on every side, and each drag step of a knob cuts one.
// Pixel for pixel what drawing the pie through a port gives.
bool HideDirectly(GImage& image, const GPath& pie) {
    GRasterizer rasterizer;
    if (!rasterizer.Reset()) return false;
    rasterizer.LimitRows(static_cast<uint32_t>(image.GetHeight()));
    GPathCallbackIterator edges(&rasterizer, 0, AddEdgeTo);
    if (pie.DrawElementsTo(&edges, true) > 0) rasterizer.SortAndSweep(HidePixels, &image);
    return true;
}

// Each pixel the pie covers at all is hidden, whatever its coverage, so
// runs of different coverage side by side make one run.
struct RunCollector {
    std::vector<GFXPixelRun>& runs;
    long width, height;
};

void CollectRun(GRasterizer&, void* target, long x, long y, long count, int) {
    RunCollector& collector = *static_cast<RunCollector*>(target);
    const long first = std::max(x, 0L), end = std::min(x + count, collector.width);
    if (y < 0 || y >= collector.height || first >= end) return;
    std::vector<GFXPixelRun>& runs = collector.runs;
    if (!runs.empty() && runs.back().y == y && runs.back().end == first) {
        runs.back().end = end;
        return;
    }
    runs.push_back({y, first, end});
}

// The pie of every drag step is cut from one mask, whose sums stay
// allocated from one step to the next (main thread only, as all drawing).
GCoverageMask& PieMask() {
    static GCoverageMask mask;
    return mask;
}

bool RunBefore(const GFXPixelRun& a, const GFXPixelRun& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

// The sweep gives runs in order; should a rasteriser ever hand them out
// otherwise, sorting and merging keeps the promise of the header.
void SortAndMerge(std::vector<GFXPixelRun>& runs) {
    if (std::is_sorted(runs.begin(), runs.end(), RunBefore)) return;
    std::sort(runs.begin(), runs.end(), RunBefore);
    size_t kept = 0;
    for (size_t i = 1; i < runs.size(); ++i) {
        GFXPixelRun& last = runs[kept];
        if (runs[i].y == last.y && runs[i].x <= last.end) last.end = std::max(last.end, runs[i].end);
        else runs[++kept] = runs[i];
    }
    if (!runs.empty()) runs.resize(kept + 1);
}

bool HideThroughPort(const GRP<GImage>& image, GPath& pie) {
    GRP<GPort> port = GPort::CreateForImage(image);
    if (!port) return false;
    pie.GILine::SetWidth(0);
    pie.GIFill::SetColor(kTransparentBlue);
    pie.GIFill::SetMode(kClearAlpha);
    pie.Draw(port);
    return true;
}

bool StartPieRim(GPieRim& rim, long width, long height, const GGeoPoint<float>& centre, float hideFrom, float hideTo,
                 long direction, int32_t segments) {
    const float radius = GFXArcPieRadius(centre, static_cast<float>(width), static_cast<float>(height));
    return rim.Start(centre, radius, hideFrom, hideTo, segments, direction == 0 ? 0 : 1);
}

// The edges a path of the pie hands the rasteriser, in its order: out from
// the centre, along the rim and back. The path's transform is the identity,
// which changes no finite point, and an edge with an end that is not
// finite is left out either way.
void AddPieEdges(GCoverageMask& mask, const GPieRim& rim) {
    Point from = rim.Centre();
    for (int32_t i = 0; i <= rim.Segments(); ++i) {
        const Point to = rim.Point(i);
        mask.AddEdge(from, to);
        from = to;
    }
    mask.AddEdge(from, rim.Centre());
}

bool MakePie(GPath& pie, long width, long height, const GGeoPoint<float>& centre, float hideFrom, float hideTo,
             long direction, int32_t segments) {
    const float radius = GFXArcPieRadius(centre, static_cast<float>(width), static_cast<float>(height));
    return pie.SetPie(centre, radius, hideFrom, hideTo, segments, direction == 0 ? 0 : 1);
}

}  // namespace

bool GFXArcPieRuns(long width, long height, const GGeoPoint<float>& centre, float hideFrom, float hideTo,
                   long direction, int32_t segments, std::vector<GFXPixelRun>& runs) {
    return GFXArcPieRuns(width, height, centre, hideFrom, hideTo, direction, segments, runs, height);
}

bool GFXArcPieRuns(long width, long height, const GGeoPoint<float>& centre, float hideFrom, float hideTo,
                   long direction, int32_t segments, std::vector<GFXPixelRun>& runs, long rows) {
    runs.clear();
    rows = std::min(rows, height);
    if (rows <= 0) return true;
    GPieRim rim;
    const bool onRim = width > 0 && StartPieRim(rim, width, height, centre, hideFrom, hideTo, direction, segments);
    GCoverageMask& mask = PieMask();
    if (mask.Begin(onRim ? width : 0, rows)) {
        AddPieEdges(mask, rim);
        mask.Sweep(runs);
        return true;
    }
    GPath pie;
    const bool drawn = onRim && MakePie(pie, width, height, centre, hideFrom, hideTo, direction, segments);
    GRasterizer rasterizer;
    if (!rasterizer.Reset()) return false;
    if (!drawn) return true;
    rasterizer.LimitRows(static_cast<uint32_t>(rows));
    GPathCallbackIterator edges(&rasterizer, 0, AddEdgeTo);
    RunCollector collector{runs, width, rows};
    if (pie.DrawElementsTo(&edges, true) > 0) rasterizer.SortAndSweep(CollectRun, &collector);
    SortAndMerge(runs);
    return true;
}

bool GFXHideArcPie(const GRP<GImage>& image, const GGeoPoint<float>& centre, float hideFrom, float hideTo,
                   long direction, int32_t segments) {
    if (!image || image->GetData() == nullptr) return false;
    GPath pie;
    if (!MakePie(pie, image->GetWidth(), image->GetHeight(), centre, hideFrom, hideTo, direction, segments))
        return true;
    if (image->GetFormat() == kPixelFormatARGB && HideDirectly(*image, pie)) return true;
    return HideThroughPort(image, pie);
}

float GFXArcPieRadius(const GGeoPoint<float>& centre, float width, float height) {
    const float dx = std::max(std::fabs(centre.x), std::fabs(width - centre.x));
    const float dy = std::max(std::fabs(centre.y), std::fabs(height - centre.y));
    return kPieReach * std::hypot(dx, dy);
}
