#include "app/window/wave/overview_tracking.h"

#include <algorithm>

#include "app/window/wave/wave_hit_test.h"

namespace {

constexpr double kZoomDragRange = 200;
constexpr double kMinIndicator = 3;
constexpr double kEdgeReach = 8;
constexpr double kResizableWidth = 32;

}  // namespace

double SvIndicator_Width(double overviewWidth, double zoomValue) {
    return (overviewWidth - kMinIndicator) * zoomValue + kMinIndicator;
}

double SvIndicator_Left(double overviewWidth, double indicatorWidth, double scrollValue) {
    return (overviewWidth - indicatorWidth) * scrollValue;
}

double SvIndicator_ZoomValue(double overviewWidth, double indicatorWidth) {
    return (indicatorWidth - kMinIndicator) / (overviewWidth - kMinIndicator);
}

double SvIndicator_ScrollValue(double overviewWidth, double left, double indicatorWidth) {
    return indicatorWidth >= overviewWidth ? 0.0 : left / (overviewWidth - indicatorWidth);
}

SvIndicatorDrag::SvIndicatorDrag(double overviewWidth, const SvIndicatorValues& current, const SvRect& drawn,
                                 const SvPoint& point)
    : m_width(overviewWidth), m_zoomValue(current.zoomValue), m_last(point) {
    const double iw = SvIndicator_Width(m_width, current.zoomValue);
    double left = SvIndicator_Left(m_width, iw, current.scrollValue);
    const double mx = point.x;
    bool jumped = false;
    if (left > mx) {
        left = std::max(mx - iw / 2, 0.0);
        jumped = true;
    } else if (mx > left + iw) {
        left = mx - iw / 2;
        if (left + iw > m_width) left = m_width - iw;
        jumped = true;
    } else if (iw >= kResizableWidth) {
        const bool nearLeft = mx - drawn.left() <= kEdgeReach;
        const bool nearRight = drawn.right() - mx <= kEdgeReach;
        if (nearLeft || nearRight) {
            m_mode = nearLeft ? Mode::resizeLeft : Mode::resizeRight;
            m_edgeDistance = nearLeft ? mx - left : left + iw - mx;
            m_fixedEdge = nearLeft ? left + iw : left;
            return;
        }
    }
    m_yLow = point.y - kZoomDragRange * (1 - current.zoomValue);
    m_yHigh = point.y + kZoomDragRange * current.zoomValue;
    m_zoomAllowed = !SvWave_IsOnIndicatorEdgeBand(drawn, point);
    m_grab = (left + iw / 2 - mx) / (iw / 2);
    if (jumped) m_jump = place(left, iw);
}

SvIndicatorValues SvIndicatorDrag::place(double left, double indicatorWidth) const {
    return {SvIndicator_ScrollValue(m_width, left, indicatorWidth), SvIndicator_ZoomValue(m_width, indicatorWidth)};
}

std::optional<SvIndicatorValues> SvIndicatorDrag::dragTo(const SvPoint& point, bool shiftHeld) {
    const bool xChanged = point.x != m_last.x;
    const bool yChanged = point.y != m_last.y;
    m_last = point;
    if (m_mode != Mode::move) {
        if (!xChanged) return std::nullopt;
        double left;
        double width;
        if (m_mode == Mode::resizeLeft) {
            left = point.x - m_edgeDistance;
            width = m_fixedEdge - left;
        } else {
            left = m_fixedEdge;
            width = point.x + m_edgeDistance - left;
        }
        left = std::max(left, 0.0);
        if (left + width > m_width) left = m_width - width;
        return place(left, width);
    }
    m_zooming = m_zoomAllowed && !shiftHeld;
    if (m_zooming && yChanged)
        m_zoomValue = 1 - (std::clamp(point.y, m_yLow, m_yHigh) - m_yLow) / kZoomDragRange;
    if (!((m_zooming && yChanged) || xChanged)) return std::nullopt;
    const double iw = SvIndicator_Width(m_width, m_zoomValue);
    const double middle = m_grab * iw / 2 + point.x;
    double left = std::max(middle - iw / 2, 0.0);
    left = std::min(left, m_width - iw);
    return place(left, iw);
}
