#pragma once
// The overview: the whole project at once, with a time bar showing the
// track starts, the regions on their two lines, the main view's visible
// range as a framed indicator and the play cursor. Dragging the indicator
// scrolls and zooms the main view; a click or drag on the time bar places
// the play cursor.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/window/wave/overview_tracking.h"
#include "app/window/wave/wave_canvas.h"
#include "app/window/wave/wave_events.h"
#include "platform/appkit/interactive_view.h"

class SvDocWaveHandler;
class SvRegion;

class SvWaveOverview : public platform::appkit::InteractiveView {
public:
    SvWaveOverview(const SvRect& frame, SvDocWaveHandler* handler);
    ~SvWaveOverview() override;

    SvDocWaveHandler* waveHandler() const { return m_waveHandler; }
    // What a click on the time bar asks of the window: place the play
    // cursor (the main view's setting, so both views follow) and start or
    // stop playback on a double click. Pointer updates after a change go to
    // `pointerMoved`.
    void setPlayCursorSetter(std::function<void(int64_t frame)> setter) { m_setPlayCursor = std::move(setter); }
    void setPlaybackToggle(std::function<void()> toggle) { m_togglePlayback = std::move(toggle); }
    void setPointerUpdate(std::function<void()> update) { m_pointerMoved = std::move(update); }

    // The handler's copy of the visible range (not while the indicator
    // itself is dragged).
    void setScrollValue(double scrollValue, double zoomValue);
    double scrollValue() const { return m_scrollValue; }
    double zoomValue() const { return m_zoomValue; }
    bool showDropHighlight() const { return m_showDropHighlight; }
    void setShowDropHighlight(bool show);

    SvRect playCursorRect_overview(int64_t frame) const;
    void updatePlayCursor2();
    bool isClickOnTimeBar(const SvPoint& point) const;
    void doInvalidateBounds(const SvRegion& region);
    int64_t lastPlayCursorPos() const { return m_lastPlayCursorPos1; }

    void draw(platform::appkit::Painter& painter, const SvRect& dirtyRect) override;
    void drawRect1(SvWaveCanvas& canvas, const SvRect& dirtyRect);
    void mouseDown(const platform::appkit::MouseEvent& event) override;
    void mouseDragged(const platform::appkit::MouseEvent& event) override;
    void mouseUp(const platform::appkit::MouseEvent& event) override;
    // The pointer shape and the time tooltip for what lies under the mouse.
    void mouseMoved(const platform::appkit::MouseEvent& event) override;
    void mouseExited() override;
    bool scrollWheel(const platform::appkit::WheelEvent& event) override;
    void sizeChanged(const SvSize& size) override;

private:
    void trackPlayCursor(const platform::appkit::MouseEvent& event);
    void trackIndicator(const platform::appkit::MouseEvent& event, bool ended);
    void applyIndicator(const SvIndicatorValues& values);
    void updatePointer();

    SvDocWaveHandler* m_waveHandler;
    std::function<void(int64_t)> m_setPlayCursor;
    std::function<void()> m_togglePlayback;
    std::function<void()> m_pointerMoved;
    int64_t m_lastPlayCursorPos1 = -1;
    bool m_showDropHighlight = false;
    double m_scrollValue = 0.5;
    double m_zoomValue = 0.5;
    enum class Tracking { none, playCursor, indicator } m_tracking = Tracking::none;
    std::optional<SvIndicatorDrag> m_indicatorDrag;
};
