#pragma once
// The overview's visible-range indicator under the mouse: a click beside it
// makes it jump there, a drag moves it and, unless Shift is held or it was
// grabbed in its top or bottom fifth, zooms it with vertical motion (200
// pixels cover the whole zoom range); a drag from within 8 pixels of an edge
// of a wide indicator resizes it. Answers the scroll and zoom values to hand
// to the wave handler.

#include <optional>

#include "app/window/wave/wave_canvas.h"

// Indicator width and left edge in an overview W wide, and back.
double SvIndicator_Width(double overviewWidth, double zoomValue);
double SvIndicator_Left(double overviewWidth, double indicatorWidth, double scrollValue);
double SvIndicator_ZoomValue(double overviewWidth, double indicatorWidth);
// 0 when the indicator is as wide as the overview or wider.
double SvIndicator_ScrollValue(double overviewWidth, double left, double indicatorWidth);

struct SvIndicatorValues {
    double scrollValue = 0;
    double zoomValue = 0;
};

class SvIndicatorDrag {
public:
    enum class Mode { move, resizeLeft, resizeRight };

    // The mouse went down at `point` on the overview (not on its time bar).
    // `drawn` is the indicator as drawn (the handler's indicator rectangle).
    SvIndicatorDrag(double overviewWidth, const SvIndicatorValues& current, const SvRect& drawn,
                    const SvPoint& point);
    Mode mode() const { return m_mode; }
    // Set when the click beside the indicator made it jump.
    const std::optional<SvIndicatorValues>& jump() const { return m_jump; }
    bool zoomAllowed() const { return m_zoomAllowed; }
    // A drag or the mouse-up at `point`; nothing when nothing changed.
    std::optional<SvIndicatorValues> dragTo(const SvPoint& point, bool shiftHeld);
    // Whether the last drag zoomed with vertical motion (the pointer shows
    // the indicator cursor then).
    bool zooming() const { return m_zooming; }

private:
    SvIndicatorValues place(double left, double indicatorWidth) const;

    double m_width;
    Mode m_mode = Mode::move;
    double m_zoomValue;
    double m_grab = 0;  // -1 right edge .. 1 left edge
    double m_yLow = 0;
    double m_yHigh = 0;
    bool m_zoomAllowed = true;
    bool m_zooming = false;
    SvPoint m_last;
    std::optional<SvIndicatorValues> m_jump;
    // Edge resizing: the distance of the click from the edge and the edge
    // that stays.
    double m_edgeDistance = 0;
    double m_fixedEdge = 0;
};
