#pragma once
// The main wave view and the overview of one window as the wave handler
// sees them: sizes, redraws and the overview's copy of the visible range.
// The window hands it the zoom slider and the scroller it shows.

#include "app/window/wave/wave_overview.h"
#include "app/window/wave/wave_view.h"
#include "app/window/wave/wave_views.h"
#include "platform/appkit/zoom_controls.h"

class SvWaveViewPair : public SvWaveViews {
public:
    SvWaveViewPair(SvWaveView* mainView, SvWaveOverview* overview) : m_main(mainView), m_over(overview) {}

    float mainViewWidth() const override;
    float mainViewHeight() const override;
    void setMainViewNeedsDisplay() override;
    void setMainViewNeedsDisplayInRect(const platform::appkit::Rect& rect) override;
    void displayMainView() override;
    void updateMainPlayCursor() override;
    void invalidateMarkerBars() override;
    int lastClickedArea() const override;

    bool hasOverview() const override { return m_over != nullptr; }
    float overviewWidth() const override;
    float overviewHeight() const override;
    void setOverviewNeedsDisplay() override;
    void setOverviewNeedsDisplayInRect(const platform::appkit::Rect& rect) override;
    void displayOverview() override;
    void displayOverviewIfNeeded() override;
    void setOverviewScrollValue(double scroll, double zoom) override;
    void updateOverviewPlayCursor() override;

    // The controls the handler keeps in step; null for none. Not owned.
    void setZoomControls(platform::appkit::HorizontalZoomSlider* slider, platform::appkit::ZoomScroller* scroller) {
        m_slider = slider;
        m_scroller = scroller;
    }
    void setScrollerValue(float value, float knobProportion) override;
    void setScrollerMinimumKnobProportion(float proportion) override;
    void setZoomSliderValue(double value) override;

private:
    SvWaveView* m_main;
    SvWaveOverview* m_over;
    platform::appkit::HorizontalZoomSlider* m_slider = nullptr;
    platform::appkit::ZoomScroller* m_scroller = nullptr;
};
