#pragma once
// Arithmetic on the vertical layout records of the wave views and on the
// rectangles built from them (flipped coordinates: y grows downwards).

#include "app/window/wave/wave_canvas.h"
#include "app/window/wave/wave_layout.h"

inline float SvYRange_Top(const YRange& r) { return r.m_minY; }
inline float SvYRange_Height(const YRange& r) { return r.m_height; }
inline float SvYRange_Bottom(const YRange& r) { return r.m_minY + r.m_height; }
inline float SvYRange_Middle(const YRange& r) { return r.m_minY + r.m_height * 0.5f; }
inline YRange SvYRange_Make(float top, float bottom) { return YRange{top, bottom - top}; }
YRange SvYRange_FromRect(const SvRect& rect);
void SvYRange_ToRect(const YRange& range, SvRect& rect);
// Both ends belong to the range.
inline bool SvYRange_Contains(float value, const YRange& r) {
    return SvYRange_Top(r) <= value && value <= SvYRange_Bottom(r);
}
void SvRect_SetXRange(double from, double to, SvRect& rect);
// y rounded down, height rounded up.
void SvRect_RoundVertical(SvRect& rect);
// Narrows start..end to lo..hi; stores and answers true only when something
// is left (end > start).
bool SvRange_Clip(double lo, double hi, double& start, double& end);
// The lane from the top of its first channel row to the bottom of its last
// one in use; with the marker bar it reaches over that too (above the upper
// lane, below the lower one).
void SvLane_Span(const MainviewTrackYRanges& lane, SvRect& rect, bool withMarkerBar);
// From the first range's top to the second's bottom.
void SvYRange_SpanTwo(const YRange& first, const YRange& second, SvRect& rect);
// The overview from the upper lane's first row to the lower lane's last one
// in use; with the time bar it reaches over that too.
void SvOverview_Span(const OverviewYRanges& layout, SvRect& rect, bool withTimeBar);
