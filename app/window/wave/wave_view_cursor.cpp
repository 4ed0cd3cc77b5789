// The main view's pointer cursor and hovering tooltip, chosen from what
// lies under the mouse.

#include "app/window/wave/wave_view.h"

#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_hit_test.h"
#include "app/window/wave/wave_resources.h"
#include "app/window/wave/wave_tooltip.h"
#include "app/window/wave/wave_view_drawing.h"

namespace {

SvPoint g_rememberedPoint;

int laneCursor(const SvWaveHitInfo& hit, const SvWaveMouseEvent& event) {
    const int code = hit.hitType;
    if (code >= 1 && code <= 12) return kSvCursor_FadePoint0;
    if (code >= 13 && code <= 16) return kSvCursor_FadeBound0;
    if (code == 17 || code == 18) return kSvCursor_RegionGain0;
    if (code == 19) return event.modifiers.option ? kSvCursor_ResizeRight : kSvCursor_TrimAtBegin0;
    if (code == 20) return event.modifiers.option ? kSvCursor_ResizeLeft : kSvCursor_TrimAtEnd0;
    return kSvCursor_RegionMove0;
}

}  // namespace

bool SvWaveView::mouseMovedOnMainWaveView(const SvWaveMouseEvent* event, bool force, bool* cursorWasSet) {
    if (cursorWasSet != nullptr) *cursorWasSet = false;
    if (event == nullptr || m_waveHandler == nullptr) return false;
    if (!force) g_rememberedPoint = event->location;
    const SvPoint point = g_rememberedPoint;
    SvDocWaveHandler& handler = *m_waveHandler;
    SvWaveHitInfo hit;
    const SvSize size = boundsSize();
    const int area = SvWave_HitTestMainView(hit, point, SvRect_Make(0, 0, size.width, size.height), handler);
    if (area == kSvAreaNone) return false;
    if (cursorWasSet != nullptr) *cursorWasSet = true;

    switch (area) {
        case kSvAreaUpperTimeBar:
        case kSvAreaLowerTimeBar: {
            const SvWaveWindowServices& window = handler.windowServices();
            const int64_t start = window.playRangeStart();
            const int64_t stop = window.playRangeStop();
            const SvPlayRangeRects rects = SvWave_GetSplAndCycleRects(handler, size.width, true);
            bool onRangePart = true;
            if (SvRect_ContainsPoint(rects.endHandle, point)) {
                SvCursor_Set(kSvCursor_NavigateLeft);
            } else if (SvRect_ContainsPoint(rects.startHandle, point)) {
                SvCursor_Set(kSvCursor_NavigateRight);
            } else if (SvRect_ContainsPoint(rects.playCursor, point)) {
                SvCursor_Set(kSvCursor_Crosshair);
                onRangePart = false;
            } else if (SvRect_ContainsPoint(rects.body, point)) {
                SvCursor_Set(kSvCursor_RegionMove0);
            } else {
                SvCursor_Set(kSvCursor_Crosshair);
                onRangePart = false;
            }
            if (onRangePart && start < stop)
                SvTooltip_ShowTimeRange(event, handler, start, stop);
            else
                SvTooltip_ShowTime(event, hit, handler);
            break;
        }
        case kSvAreaUpperLane:
        case kSvAreaLowerLane:
            if (hit.fadeZone == kSvFadeZoneGapBefore) {
                const SvRect cursorRect = playCursorRect_mainView(handler.windowServices().playCursorPosition());
                SvCursor_Set(SvRect_ContainsPoint(cursorRect, point) ? kSvCursor_Crosshair : kSvCursor_Background);
            } else if (handler.regionCutModeIsOn()) {
                SvCursor_Set(kSvCursor_CutRegion);
            } else {
                SvCursor_Set(laneCursor(hit, *event));
            }
            SvTooltip_Hide();
            break;
        case kSvAreaUpperMarkerBar:
        case kSvAreaLowerMarkerBar: {
            const bool lower = area == kSvAreaLowerMarkerBar;
            const int part = hit.hitType;
            if (part <= 0) {
                const bool tracks = handler.addMarkersAsTrackStarts();
                SvCursor_Set(lower ? (tracks ? kSvCursor_InsertTrackT + 2 : kSvCursor_InsertTrackT + 3)
                                   : (tracks ? kSvCursor_InsertTrackT : kSvCursor_InsertTrackT + 1));
                SvTooltip_ShowTime(event, hit, handler);
            } else if (part <= 3) {
                SvRegionMarker* marker = m_markerLookup ? m_markerLookup(point, part) : nullptr;
                if (marker == nullptr) break;
                if (part == 1) {
                    SvCursor_Set(2);
                    SvTooltip_ShowMarkerTime(event, *marker, handler);
                } else {
                    SvCursor_Set(6);
                    SvTooltip_ShowPauseLength(event, *marker, handler);
                }
            } else {
                SvCursor_Set(kSvCursor_Background);
                SvTooltip_ShowTime(event, hit, handler);
            }
            break;
        }
        default:
            SvCursor_Set(kSvCursor_Background);
            SvTooltip_Hide();
            break;
    }
    return true;
}
