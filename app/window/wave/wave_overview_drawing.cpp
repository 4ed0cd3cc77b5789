#include "app/window/wave/wave_overview_drawing.h"

#include <algorithm>
#include <string>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/window/wave/marker_drawing.h"
#include "app/window/wave/region_geometry.h"
#include "app/window/wave/region_wave_drawing.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_paint.h"

namespace {

const SvFont kTrackNumberFont{9, true};

SvColor rgb(int r, int g, int b) { return SvColor_RGB255(r, g, b); }

}  // namespace

void SvWave_DrawOverviewChannelRows(SvWaveCanvas& canvas, const OverviewTrackYRanges& lane, double x0, double x1) {
    for (int i = 0; i < lane.numTrackChanns; ++i) {
        const YRange& row = lane.m_trackChann2[i];
        if (row.m_height > 0) canvas.fillRect(SvRect_Make(x0, row.m_minY, x1 - x0, row.m_height), rgb(170, 175, 187));
        if (i < lane.numTrackChanns - 1) canvas.fillHorizontalLine(x0, x1, row.bottom(), rgb(59, 67, 82));
    }
}

void SvWave_DrawOverviewBackground(SvWaveCanvas& canvas, double frameX, double frameWidth, double dirtyX,
                                   double dirtyWidth, const OverviewYRanges& layout, const SvDocWaveHandler& handler) {
    const double x0 = std::max(frameX, dirtyX);
    const double x1 = std::min(frameX + frameWidth, dirtyX + dirtyWidth);
    if (!(x0 < x1)) return;
    const YRange& bar = layout.m_timeBar;
    const double bottomRow = bar.bottom() - 1;
    canvas.fillRect(SvRect_Make(x0, bar.m_minY, x1 - x0, bar.m_height), SvWave_RulerBackgroundColor());
    canvas.fillHorizontalLine(x0, x1, bar.m_minY + 1, rgb(221, 219, 228));
    canvas.fillHorizontalLine(x0, x1, bottomRow, rgb(45, 52, 65));
    for (const SvTrackMarker* track : handler.tracksArray()) {
        if (!track->isRealTrackMarker()) continue;
        const double x = handler.pixelFromAudioFrame_overview(track->absTime());
        const double top = bar.m_minY + 2;
        canvas.fillRect(SvRect_Make(x, top, 1, bottomRow - top), rgb(118, 122, 136));
        canvas.fillRect(SvRect_Make(x + 1, top, 1, bottomRow - top), rgb(181, 183, 194));
        canvas.drawText(std::to_string(track->trackNumber()), {x + 3, bottomRow - 12}, kTrackNumberFont,
                        SvColor{0, 0, 0, 1}, 0);
    }
    SvWave_DrawOverviewChannelRows(canvas, layout.m_overTrackYRanges[0], x0, x1);
    const double t = layout.m_overTrackYRanges[0].channelsBottom();
    canvas.fillHorizontalLine(x0, x1, t, rgb(59, 67, 82));
    canvas.fillHorizontalLine(x0, x1, t + 1, rgb(141, 146, 159));
    canvas.fillHorizontalLine(x0, x1, t + 2, rgb(59, 67, 82));
    SvWave_DrawOverviewChannelRows(canvas, layout.m_overTrackYRanges[1], x0, x1);
}

SvRect SvWave_PlayCursorRectOverview(const SvDocWaveHandler& handler, int64_t frame, const SvRect& viewFrame) {
    return SvRect_Make(handler.pixelFromAudioFrame_overview(frame) - 6, viewFrame.top(), 13, viewFrame.size.height);
}

int64_t SvWave_DrawOverview(SvWaveCanvas& canvas, SvDocWaveHandler& handler, const SvRect& dirty,
                            const SvRect& viewFrame) {
    if (SvDocData::atUndoOrRedo()) return -1;
    const std::vector<SvRegion*> regions = handler.rgnArray();
    SvWave_DrawOverviewBackground(canvas, 0, viewFrame.size.width, dirty.left(), dirty.size.width,
                                  handler.overviewYRanges(), handler);
    for (SvRegion* region : regions) {
        if (!SvRect_Intersects(SvRgn_OverviewResponsibility(*region, handler), dirty)) continue;
        SvRgn_DrawWaveOnOverview(*region, handler, canvas, dirty);
        SvRgn_DrawMarkersOnOverview(*region, handler, canvas, dirty);
    }
    if (!regions.empty()) SvWave_DrawOverviewIndicator(canvas, handler.indicatorRect(), viewFrame.size.width);
    const int64_t cursor = handler.windowServices().playCursorPosition();
    const SvRect localFrame = SvRect_Make(0, 0, viewFrame.size.width, viewFrame.size.height);
    const SvRect cursorRect = SvWave_PlayCursorRectOverview(handler, cursor, localFrame);
    if (SvRect_Intersects(cursorRect, dirty)) {
        SvWave_DrawPlayCursor(canvas, cursorRect, false);
        return cursor;
    }
    return -1;
}
