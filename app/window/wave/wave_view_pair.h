#pragma once
// The main wave view and the overview of one window as the wave handler
// sees them: sizes, redraws and the overview's copy of the visible range.
// The zoom controls belong to the window and keep the handler's defaults.

#include "app/window/wave/wave_overview.h"
#include "app/window/wave/wave_view.h"
#include "app/window/wave/wave_views.h"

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

private:
    SvWaveView* m_main;
    SvWaveOverview* m_over;
};
