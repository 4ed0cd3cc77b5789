#include "app/window/wave/wave_yrange.h"

#include <algorithm>
#include <cmath>

YRange SvYRange_FromRect(const SvRect& rect) {
    return YRange{static_cast<float>(rect.top()), static_cast<float>(rect.size.height)};
}

void SvYRange_ToRect(const YRange& range, SvRect& rect) {
    rect.origin.y = range.m_minY;
    rect.size.height = range.m_height;
}

void SvRect_SetXRange(double from, double to, SvRect& rect) {
    rect.origin.x = from;
    rect.size.width = to - from;
}

void SvRect_RoundVertical(SvRect& rect) {
    rect.origin.y = std::floor(rect.origin.y);
    rect.size.height = std::ceil(rect.size.height);
}

bool SvRange_Clip(double lo, double hi, double& start, double& end) {
    const double s = std::max(start, lo);
    const double e = std::min(end, hi);
    if (!(e > s)) return false;
    start = s;
    end = e;
    return true;
}

void SvLane_Span(const MainviewTrackYRanges& lane, SvRect& rect, bool withMarkerBar) {
    double top = lane.channelsTop();
    double bottom = lane.channelsBottom();
    if (withMarkerBar) {
        // The upper lane's marker bar lies above its channels, the lower one's below.
        if (lane.m_markerBar.m_minY < top)
            top = lane.m_markerBar.m_minY;
        else
            bottom = std::max<double>(bottom, lane.m_markerBar.bottom());
    }
    rect.origin.y = top;
    rect.size.height = bottom - top;
}

void SvYRange_SpanTwo(const YRange& first, const YRange& second, SvRect& rect) {
    rect.origin.y = first.m_minY;
    rect.size.height = second.bottom() - first.m_minY;
}

void SvOverview_Span(const OverviewYRanges& layout, SvRect& rect, bool withTimeBar) {
    const double top = withTimeBar ? layout.m_timeBar.m_minY : layout.m_overTrackYRanges[0].channelsTop();
    const double bottom = layout.m_overTrackYRanges[1].channelsBottom();
    rect.origin.y = top;
    rect.size.height = bottom - top;
}
