#include "app/window/wave/zoom_widgets.h"

#include <algorithm>

#include "app/window/wave/wave_handler.h"

using platform::appkit::Rect;
using platform::appkit::Size;
using platform::appkit::ScrollerPart;

// The scroller's parts go to the handler by number.
static_assert(static_cast<int>(ScrollerPart::pageTowardsStart) == kSvScrollerPageStart);
static_assert(static_cast<int>(ScrollerPart::pageTowardsEnd) == kSvScrollerPageEnd);
static_assert(static_cast<int>(ScrollerPart::lineTowardsStart) == kSvScrollerLineStart);
static_assert(static_cast<int>(ScrollerPart::lineTowardsEnd) == kSvScrollerLineEnd);

SvZoomScroller::SvZoomScroller(const Rect& frame, SvDocWaveHandler* handler)
    : ZoomScroller(frame), m_handler(handler) {}

bool SvZoomScroller::scrollWheel(const platform::appkit::WheelEvent& event) {
    if (m_handler == nullptr) return false;
    m_handler->scrollWheel2(static_cast<float>(event.deltaX), static_cast<float>(event.deltaY),
                            event.modifiers.command);
    if (m_cursorView != nullptr) SvWave_PostMouseMovedInside(*m_cursorView, event.modifiers);
    return true;
}

SvMainWavePaneLayout SvMainWavePane_Layout(const Size& size) {
    SvMainWavePaneLayout layout;
    const double viewWidth = std::max(0.0, size.width - kSvVerticalZoomWidth);
    const double viewHeight = std::max(0.0, size.height - kSvZoomScrollerHeight);
    const double sliderWidth = std::min(kSvZoomSliderWidth, size.width / 2);
    layout.mainView = {{0, 0}, {viewWidth, viewHeight}};
    layout.verticalZoom = {{viewWidth, 0}, {size.width - viewWidth, viewHeight}};
    layout.scroller = {{0, viewHeight}, {std::max(0.0, size.width - sliderWidth), size.height - viewHeight}};
    layout.zoomSlider = {{size.width - sliderWidth, viewHeight}, {sliderWidth, size.height - viewHeight}};
    return layout;
}

SvMainWavePane::SvMainWavePane(const Rect& frame, SvDocWaveHandler* handler) : InteractiveView(frame) {
    const SvMainWavePaneLayout layout = SvMainWavePane_Layout(frame.size);
    m_mainView = addSubview(std::make_unique<SvWaveView>(layout.mainView, handler));
    m_verticalZoom = addSubview(std::make_unique<SvVerticalZoomButton>(layout.verticalZoom));
    m_zoomScroller = addSubview(std::make_unique<SvZoomScroller>(layout.scroller, handler));
    m_zoomSlider = addSubview(std::make_unique<SvHorizontalZoomSlider>(layout.zoomSlider));
    m_zoomScroller->setCursorView(m_mainView);
    m_verticalZoom->setToolTip("Vertical Zoom");
    m_zoomSlider->setToolTip("Zoom");
    if (handler == nullptr) return;
    m_verticalZoom->setZoomLevel(handler->vertZoomLevel() + 1);
    m_zoomSlider->setAction([handler](platform::appkit::HorizontalZoomSlider& slider) {
        handler->doZoomSlider(slider.doubleValue());
    });
    m_zoomScroller->setAction([handler](platform::appkit::ZoomScroller& scroller) {
        handler->doZoomScroller(scroller.floatValue(), scroller.knobProportion(), static_cast<int>(scroller.hitPart()));
    });
    m_verticalZoom->setAction([handler](platform::appkit::VerticalZoomButton& button) {
        handler->doVerticalZoom(button.zoomLevel());
    });
}

void SvMainWavePane::draw(platform::appkit::Painter& painter, const Rect&) {
    painter.fillRect({{0, 0}, boundsSize()}, platform::appkit::Color::fromRGB255(38, 41, 48));
}

void SvMainWavePane::sizeChanged(const Size& size) {
    const SvMainWavePaneLayout layout = SvMainWavePane_Layout(size);
    m_mainView->setFrame(layout.mainView);
    m_verticalZoom->setFrame(layout.verticalZoom);
    m_zoomScroller->setFrame(layout.scroller);
    m_zoomSlider->setFrame(layout.zoomSlider);
}
