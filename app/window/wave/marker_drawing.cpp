#include "app/window/wave/marker_drawing.h"

#include <cmath>

#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_resources.h"

namespace {

const SvFont kLabelFont{9, true};

struct MarkerGeometry {
    const MainviewTrackYRanges* lanes;
    double yb;  // bottom of the marker bar
    double timeBarTop;
    double timeBarBottom;
    bool lower;
};

// A line through the time bar and every channel row at x.
void drawMarkerLines(SvWaveCanvas& canvas, const MarkerGeometry& g, double x, const SvColor& color) {
    SvWavePath path;
    SvWavePath_AddSegment(path, x, g.timeBarTop, x, g.timeBarBottom);
    const int n = g.lanes->numTrackChanns;
    for (int i = 0; i < n; ++i) {
        const YRange& lane = g.lanes->m_trackChann1[i];
        const double bottom = i == n - 1 ? lane.bottom() - 0.5 : lane.bottom();
        SvWavePath_AddSegment(path, x, lane.m_minY, x, bottom);
    }
    canvas.strokePath(path, color, 0);
}

void drawPause(SvWaveCanvas& canvas, const MarkerGeometry& g, double xp, double x, bool selected) {
    const SvColor track = SvMarker_TrackColor();
    SvWavePath lines;
    SvWavePath_AddSegment(lines, xp, g.timeBarTop, xp, g.timeBarBottom);
    SvWavePath_AddSegment(lines, x, g.timeBarTop, x, g.timeBarBottom);
    const int n = g.lanes->numTrackChanns;
    for (int i = 0; i < n; ++i) {
        const YRange& lane = g.lanes->m_trackChann1[i];
        if (i < n - 1) {
            SvWavePath_AddSegment(lines, xp, lane.m_minY, xp, lane.bottom());
            SvWavePath_AddSegment(lines, x, lane.m_minY, x, lane.bottom());
        } else {
            lines.moveTo({xp, lane.m_minY});
            lines.lineTo({xp, lane.bottom() - 0.5});
            lines.lineTo({x, lane.bottom() - 0.5});
            lines.lineTo({x, lane.m_minY});
        }
    }
    canvas.strokePath(lines, track, 0);

    const SvColor fill = SvMarker_PauseFillColor();
    for (int i = 0; i < n; ++i) {
        const YRange& lane = g.lanes->m_trackChann1[i];
        canvas.fillRect(SvRect_Make(xp + 0.5, lane.m_minY, x - xp - 1, lane.m_height - 1), fill);
    }
    canvas.fillRect(SvRect_Make(xp + 0.5, g.lower ? g.yb - 10 : g.yb - 14, x - xp - 1, 10), fill);

    SvWavePath across;
    const double y = g.lower ? g.yb - 10.5 : g.yb - 3.5;
    SvWavePath_AddSegment(across, xp + 0.5, y, x - 0.5, y);
    canvas.strokePath(across, track, 0);

    SvMarkerImage_DrawPause(canvas, g.lower, selected, xp, x, g.yb);
}

double markerX(const SvDocWaveHandler& handler, int64_t frame) {
    return std::rint(handler.locPixelsFromAudioFrames(frame)) + 0.5;
}

}  // namespace

SvColor SvMarker_TrackColor() { return SvColor_RGB255(45, 0, 68); }
SvColor SvMarker_IndexColor() { return SvColor_RGB255(68, 34, 0); }
SvColor SvMarker_OtherColor() { return SvColor_RGB255(255, 155, 0); }
SvColor SvMarker_PauseFillColor() { return SvColor_RGB255(161, 108, 225, 0.5); }

void SvRgn_PrintMarkerLabel(SvWaveCanvas& canvas, const std::string& name, double x, double y, double maxX,
                            double markerBarHeight, bool lower) {
    const double top = y - markerBarHeight - 1 + (lower ? 1 : 0);
    canvas.drawText(name, {x, top}, kLabelFont, SvColor{0, 0, 0, 1}, maxX > 0 ? maxX : 0);
}

void SvRgn_DrawMarkersOnMainView(const SvRegion& region, const SvDocWaveHandler& handler, SvWaveCanvas& canvas,
                                 const SvRect& dirty) {
    (void)dirty;
    const int line = region.lineIndex() > 0 ? 1 : 0;
    const MainviewTrackYRanges& lanes = handler.trackYRanges(line);
    const YRange& timeBar = handler.mainViewYRanges().m_timeBar[line];
    const MarkerGeometry g{&lanes, lanes.m_markerBar.bottom(), timeBar.m_minY + 1.0, timeBar.bottom() - 1.0,
                           line == 1};
    for (const SvRegionMarker* marker : region.sortedMarkers()) {
        const double x = markerX(handler, marker->absTime());
        const bool selected = marker->markerIsSelected();
        const SvRegionMarker* next = marker->nextLineMarker();
        const double maxX = next != nullptr ? handler.locPixelsFromAudioFrames(next->firstAbsTime()) - 8 : 0;
        SvRgn_PrintMarkerLabel(canvas, marker->name(), x + 8, g.yb, maxX, lanes.m_markerBar.m_height, g.lower);
        if (marker->isTrackStart() && marker->pauseLength() > 0) {
            drawPause(canvas, g, markerX(handler, marker->firstAbsTime()), x, selected);
        } else if (marker->isTrackStart()) {
            drawMarkerLines(canvas, g, x, SvMarker_TrackColor());
            SvMarkerImage_DrawTrack(canvas, g.lower, selected, x, g.yb);
        } else {
            drawMarkerLines(canvas, g, x, marker->isIndexPoint() ? SvMarker_IndexColor() : SvMarker_OtherColor());
            SvMarkerImage_DrawIndex(canvas, g.lower, selected, x, g.yb);
        }
    }
}

void SvRgn_DrawMarkersOnOverview(const SvRegion& region, const SvDocWaveHandler& handler, SvWaveCanvas& canvas,
                                 const SvRect& dirty) {
    (void)dirty;
    const OverviewTrackYRanges& lanes = handler.overviewYRanges().m_overTrackYRanges[region.lineIndex() > 0 ? 1 : 0];
    const double top = lanes.channelsTop();
    const double bottom = lanes.channelsBottom();
    const SvColor track = SvMarker_TrackColor();
    for (const SvRegionMarker* marker : region.sortedMarkers()) {
        if (!marker->isTrackStart()) continue;
        const double x = std::rint(handler.pixelFromAudioFrame_overview(marker->absTime())) + 0.5;
        SvWavePath path;
        if (marker->pauseLength() > 0) {
            const double xp = std::rint(handler.pixelFromAudioFrame_overview(marker->firstAbsTime())) + 0.5;
            path.moveTo({xp, top});
            path.lineTo({xp, bottom + 0.5});
            path.lineTo({x, bottom + 0.5});
            path.lineTo({x, top});
            canvas.strokePath(path, track, 0);
            canvas.fillRect(SvRect_Make(xp + 0.5, top, x - xp - 1, bottom - top), SvMarker_PauseFillColor());
        } else {
            SvWavePath_AddSegment(path, x, top, x, bottom + 1);
            canvas.strokePath(path, track, 0);
        }
    }
}
