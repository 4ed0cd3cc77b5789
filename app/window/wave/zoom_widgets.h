#pragma once
// The zoom controls of the document window's wave area and the pane that
// holds them with the main wave view: the vertical zoom button at the
// view's right, the scroller under the view with the zoom slider at its
// right. The controls drive the wave handler; the handler sets them back
// through the view pair (SvWaveViewPair::setZoomControls).

#include "app/window/wave/wave_view.h"
#include "platform/appkit/zoom_controls.h"

class SvDocWaveHandler;

class SvHorizontalZoomSlider : public platform::appkit::HorizontalZoomSlider {
public:
    using HorizontalZoomSlider::HorizontalZoomSlider;
};

class SvVerticalZoomButton : public platform::appkit::VerticalZoomButton {
public:
    using VerticalZoomButton::VerticalZoomButton;
};

// The horizontal scroller of the main view. Its wheel scrolls or zooms like
// the wave view's (Command turns a vertical wheel into a horizontal one);
// afterwards the main view updates its pointer for what now lies under it.
class SvZoomScroller : public platform::appkit::ZoomScroller {
public:
    SvZoomScroller(const platform::appkit::Rect& frame, SvDocWaveHandler* handler);
    void setCursorView(SvWaveView* view) { m_cursorView = view; }
    bool scrollWheel(const platform::appkit::WheelEvent& event) override;

private:
    SvDocWaveHandler* m_handler;
    SvWaveView* m_cursorView = nullptr;
};

// Where the main view and the controls lie in a pane of a given size.
struct SvMainWavePaneLayout {
    platform::appkit::Rect mainView;
    platform::appkit::Rect verticalZoom;
    platform::appkit::Rect scroller;
    platform::appkit::Rect zoomSlider;
};
inline constexpr double kSvZoomScrollerHeight = 16;
inline constexpr double kSvVerticalZoomWidth = 16;
inline constexpr double kSvZoomSliderWidth = 130;
SvMainWavePaneLayout SvMainWavePane_Layout(const platform::appkit::Size& size);

// The main wave view with its zoom controls, wired to the handler.
class SvMainWavePane : public platform::appkit::InteractiveView {
public:
    SvMainWavePane(const platform::appkit::Rect& frame, SvDocWaveHandler* handler);

    SvWaveView& mainView() { return *m_mainView; }
    SvHorizontalZoomSlider& zoomSlider() { return *m_zoomSlider; }
    SvVerticalZoomButton& verticalZoom() { return *m_verticalZoom; }
    SvZoomScroller& zoomScroller() { return *m_zoomScroller; }

    void draw(platform::appkit::Painter& painter, const platform::appkit::Rect& dirtyRect) override;
    void sizeChanged(const platform::appkit::Size& size) override;

private:
    SvWaveView* m_mainView;
    SvHorizontalZoomSlider* m_zoomSlider;
    SvVerticalZoomButton* m_verticalZoom;
    SvZoomScroller* m_zoomScroller;
};
