#include "app/window/wave/wave_view_pair.h"

float SvWaveViewPair::mainViewWidth() const {
    return m_main ? static_cast<float>(m_main->boundsSize().width) : 0.0f;
}
float SvWaveViewPair::mainViewHeight() const {
    return m_main ? static_cast<float>(m_main->boundsSize().height) : 0.0f;
}
void SvWaveViewPair::setMainViewNeedsDisplay() {
    if (m_main) m_main->setNeedsDisplay();
}
void SvWaveViewPair::setMainViewNeedsDisplayInRect(const platform::appkit::Rect& rect) {
    if (m_main) m_main->setNeedsDisplayInRect(rect);
}
void SvWaveViewPair::displayMainView() {
    if (m_main) m_main->setNeedsDisplay();
}
void SvWaveViewPair::updateMainPlayCursor() {
    if (m_main) m_main->updatePlayCursor1();
}
void SvWaveViewPair::invalidateMarkerBars() {
    if (m_main) m_main->invalidateMarkerBars();
}
int SvWaveViewPair::lastClickedArea() const { return m_main ? m_main->lastClickedArea() : 0; }

float SvWaveViewPair::overviewWidth() const {
    return m_over ? static_cast<float>(m_over->boundsSize().width) : 0.0f;
}
float SvWaveViewPair::overviewHeight() const {
    return m_over ? static_cast<float>(m_over->boundsSize().height) : 0.0f;
}
void SvWaveViewPair::setOverviewNeedsDisplay() {
    if (m_over) m_over->setNeedsDisplay();
}
void SvWaveViewPair::setOverviewNeedsDisplayInRect(const platform::appkit::Rect& rect) {
    if (m_over) m_over->setNeedsDisplayInRect(rect);
}
void SvWaveViewPair::displayOverview() {
    if (m_over) m_over->setNeedsDisplay();
}
void SvWaveViewPair::displayOverviewIfNeeded() {}
void SvWaveViewPair::setOverviewScrollValue(double scroll, double zoom) {
    if (m_over) m_over->setScrollValue(scroll, zoom);
}
void SvWaveViewPair::updateOverviewPlayCursor() {
    if (m_over) m_over->updatePlayCursor2();
}
void SvWaveViewPair::setScrollerValue(float value, float knobProportion) {
    if (m_scroller) m_scroller->setFloatValue(value, knobProportion);
}
void SvWaveViewPair::setScrollerMinimumKnobProportion(float proportion) {
    if (m_scroller) m_scroller->setMinimumKnobProportion(proportion);
}
void SvWaveViewPair::setZoomSliderValue(double value) {
    if (m_slider) m_slider->setDoubleValue(value);
}
