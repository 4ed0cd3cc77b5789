// Hit tests of the two wave views. Strips are tested in a fixed order and
// include their edges, so a point on the border of two strips belongs to
// the one tested first.

#include "app/window/wave/wave_hit_test.h"

#include "app/document/doc_data.h"
#include "app/window/wave/wave_handler.h"

using platform::appkit::Point;
using platform::appkit::Rect;

namespace {

bool inRect(Point p, const Rect& r) {
    return p.x >= r.left() && p.x <= r.right() && p.y >= r.top() && p.y <= r.bottom();
}

SvXSpan spanOf(const Rect& r) { return SvXSpan{r.left(), r.right()}; }

bool inSpan(Point p, SvXSpan span) { return p.x >= span.minX && p.x <= span.maxX; }

bool inYRange(Point p, float top, float height) { return p.y >= top && p.y <= top + height; }

int mainViewArea(Point p, SvXSpan span, const MainViewYRanges& layout, int& channel) {
    const MainviewTrackYRanges& upper = layout.m_mainTrackYRanges[0];
    const MainviewTrackYRanges& lower = layout.m_mainTrackYRanges[1];
    if (SvWave_PointInStrip(p, span, upper.m_markerBar)) return kSvAreaUpperMarkerBar;
    if (SvWave_PointInStrip(p, span, layout.m_timeBar[0])) return kSvAreaUpperTimeBar;
    if (SvWave_PointInLine(p, span, layout.m_separatorMinY[0], true)) return kSvAreaUpperSeparator;
    if (SvWave_ChannelUnderPoint(p, span, upper, channel)) return kSvAreaUpperLane;
    if (SvWave_PointInLine(p, span, layout.m_middleMinY, true)) return kSvAreaMiddleGap;
    if (SvWave_ChannelUnderPoint(p, span, lower, channel)) return kSvAreaLowerLane;
    if (SvWave_PointInStrip(p, span, layout.m_timeBar[1])) return kSvAreaLowerTimeBar;
    if (SvWave_PointInLine(p, span, layout.m_separatorMinY[1], false)) return kSvAreaLowerSeparator;
    if (SvWave_PointInStrip(p, span, lower.m_markerBar)) return kSvAreaLowerMarkerBar;
    if (SvWave_PointInStrip(p, span, YRange{layout.m_bottomMinY, kSvWaveBottomEdgeHeight})) return kSvAreaBottomEdge;
    return kSvAreaElsewhere;
}

int indicatorPart(Point p, const SvDocWaveHandler& handler) {
    Rect indicator = handler.indicatorRect();
    indicator.origin.y += 1.0;
    indicator.size.height -= 2.0;
    if (indicator.size.width >= 32.0 && inYRange(p, static_cast<float>(indicator.top()),
                                                 static_cast<float>(indicator.size.height))) {
        if (p.x >= indicator.left() && p.x <= indicator.left() + 8.0) return kSvIndicatorLeftEdge;
        if (p.x >= indicator.right() - 8.0 && p.x <= indicator.right()) return kSvIndicatorRightEdge;
    }
    if (!inRect(p, indicator)) return kSvIndicatorOutside;
    return SvWave_IsOnIndicatorEdgeBand(indicator, p) ? kSvIndicatorEdgeBand : kSvIndicatorInside;
}

}  // namespace

bool SvWave_PointInStrip(Point point, SvXSpan span, const YRange& range) {
    return inSpan(point, span) && inYRange(point, range.m_minY, range.m_height);
}

bool SvWave_PointInLine(Point point, SvXSpan span, float y, bool thick) {
    return inSpan(point, span) && inYRange(point, y, thick ? 3.0f : 2.0f);
}

bool SvWave_ChannelUnderPoint(Point point, SvXSpan span, const MainviewTrackYRanges& lane, int& channel) {
    if (lane.numTrackChanns <= 0) return false;
    if (SvWave_PointInStrip(point, span, lane.m_trackChann1[0])) {
        channel = 0;
        return true;
    }
    if (SvWave_PointInStrip(point, span, lane.m_trackChann1[lane.numTrackChanns - 1])) {
        channel = 1;
        return true;
    }
    return false;
}

bool SvWave_IsOnIndicatorEdgeBand(const Rect& rect, Point point) {
    const double height = rect.size.height;
    if (height < 24.0) return false;
    const double below = point.y - rect.top();
    return below < height / 5.0 || below > height * 4.0 / 5.0;
}

int SvWave_RegionOnLane(int64_t frame, const SvDocWaveHandler& handler, int lane, int& fadeZone) {
    fadeZone = kSvFadeZoneGapBefore;
    const SvDocData* doc = handler.docData();
    if (doc == nullptr) return -1;
    const auto& regions = doc->rgnArray();
    for (size_t i = lane <= 0 ? 0 : 1; i < regions.size(); i += 2) {
        const SvRegion& region = *regions[i];
        if (region.stopAbsTime() < frame) continue;
        if (region.startAbsTime() <= frame) {
            const int64_t into = frame - region.startAbsTime();
            if (into < region.fadeInLength())
                fadeZone = kSvFadeZoneFadeIn;
            else if (into < region.audioLength() - region.fadeOutLength())
                fadeZone = kSvFadeZoneMiddle;
            else
                fadeZone = kSvFadeZoneFadeOut;
        }
        return static_cast<int>(i);
    }
    return -1;
}

int SvWave_HitTestMainView(SvWaveHitInfo& info, Point point, const Rect& rect, const SvDocWaveHandler& handler) {
    info = SvWaveHitInfo{};
    if (!(rect.size.width > 0.0) || !inRect(point, rect)) return info.area = kSvAreaNone;
    int channel = -1;
    info.area = mainViewArea(point, spanOf(rect), handler.mainViewYRanges(), channel);
    info.frame = handler.audioFramesFromLocPixels(static_cast<float>(point.x));

    const auto* doc = handler.docData();
    auto regionAt = [&](int index) -> const SvRegion* {
        return doc != nullptr && index >= 0 ? doc->rgnArray()[static_cast<size_t>(index)].get() : nullptr;
    };
    if (info.area == kSvAreaUpperMarkerBar || info.area == kSvAreaLowerMarkerBar) {
        const int lane = info.area == kSvAreaUpperMarkerBar ? 0 : 1;
        int zone = -1;
        const int index = SvWave_RegionOnLane(info.frame, handler, lane, zone);
        if (const SvRegion* region = regionAt(index)) {
            info.regionIndex = index;
            info.fadeZone = zone;
            info.hitType = handler.markerPartUnderPoint(*region, point);
        } else {
            int otherZone = -1;
            info.hitType = SvWave_RegionOnLane(info.frame, handler, 1 - lane, otherZone) >= 0 ? 0 : -1;
        }
    } else if (info.area == kSvAreaUpperLane || info.area == kSvAreaLowerLane) {
        info.channel = channel;
        int zone = -1;
        const int index = SvWave_RegionOnLane(info.frame, handler, info.area == kSvAreaUpperLane ? 0 : 1, zone);
        if (const SvRegion* region = regionAt(index)) {
            info.regionIndex = index;
            info.fadeZone = zone;
            info.hitType = handler.regionHitCode(*region, point);
        }
    }
    return info.area;
}

int SvWave_HitTestOverview(SvWaveHitInfo& info, Point point, const Rect& rect, const SvDocWaveHandler& handler) {
    info = SvWaveHitInfo{};
    if (!(rect.size.width > 0.0) || !inRect(point, rect)) return info.area = kSvAreaNone;
    const SvXSpan span = spanOf(rect);
    const OverviewYRanges& layout = handler.overviewYRanges();
    const YRange timeBar{layout.m_timeBar.m_minY, layout.m_timeBar.m_height + 1.0f};
    info.area = kSvAreaElsewhere;
    if (SvWave_PointInStrip(point, span, timeBar)) {
        info.area = kSvAreaOverviewTimeBar;
    } else {
        for (int lane = 0; lane < 2 && info.area == kSvAreaElsewhere; ++lane) {
            const OverviewTrackYRanges& record = layout.m_overTrackYRanges[lane];
            for (int row = 0; row < record.numTrackChanns; ++row) {
                if (SvWave_PointInStrip(point, span, record.m_trackChann2[row])) {
                    info.area = lane == 0 ? kSvAreaOverviewUpperLane : kSvAreaOverviewLowerLane;
                    info.channel = row;
                    break;
                }
            }
        }
    }
    info.frame = handler.audioFrameFromPixel_overview(static_cast<float>(point.x));
    info.hitType = indicatorPart(point, handler);
    return info.area;
}
