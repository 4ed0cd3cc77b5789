#include "app/window/wave/wave_overview.h"

#include "app/window/wave/region_geometry.h"
#include "app/window/wave/wave_canvas_painter.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_hit_test.h"
#include "app/window/wave/wave_overview_drawing.h"
#include "app/window/wave/wave_pointer.h"
#include "app/window/wave/wave_resources.h"
#include "app/window/wave/wave_tooltip.h"
#include "app/window/wave/wave_view.h"
#include "platform/appkit/screen_location.h"
#include "platform/foundation/notification_center.h"

SvWaveOverview::SvWaveOverview(const SvRect& frame, SvDocWaveHandler* handler)
    : InteractiveView(frame), m_waveHandler(handler) {
    setAcceptsFileDrops(true);
    setTracksMouseMoves(true);
}

void SvWaveOverview::mouseMoved(const platform::appkit::MouseEvent& event) {
    if (m_waveHandler == nullptr) return;
    SvCursor_UseWindowCursors(this, [this](const platform::appkit::Cursor& cursor) { setCursor(cursor); });
    if (!SvWave_PointerIsOverOwnWindow(*this, platform::appkit::convertToScreen(*this, event.location))) return;
    const SvOverviewPointer pointer = SvWave_OverviewPointerAt(*m_waveHandler, event.location, event.modifiers.shift);
    switch (pointer.kind) {
        case SvOverviewPointer::Kind::arrow:
            setCursor(platform::appkit::Cursor::standard(platform::appkit::Cursor::Shape::arrow));
            break;
        case SvOverviewPointer::Kind::crosshair: SvCursor_Set(kSvCursor_Crosshair); break;
        case SvOverviewPointer::Kind::named: SvCursor_Set(SvCursor_EntryNamed(pointer.cursorName)); break;
        case SvOverviewPointer::Kind::unchanged: break;
    }
    if (pointer.showsTime) {
        SvWaveMouseEvent wave;
        wave.location = event.location;
        wave.screenLocation = platform::appkit::convertToScreen(*this, event.location);
        SvTooltip_ShowText(&wave, pointer.timeText);
    } else {
        SvTooltip_Hide();
    }
}

void SvWaveOverview::mouseExited() { SvTooltip_Hide(); }

void SvWaveOverview::updatePointer() {
    if (m_pointerMoved)
        m_pointerMoved();
    else
        SvWave_PostMouseMoved(*this);
}

SvWaveOverview::~SvWaveOverview() {
    SvCursor_ReleaseWindowCursors(this);
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void SvWaveOverview::setScrollValue(double scrollValue, double zoomValue) {
    m_scrollValue = scrollValue;
    m_zoomValue = zoomValue;
}

void SvWaveOverview::setShowDropHighlight(bool show) {
    if (show == m_showDropHighlight) return;
    m_showDropHighlight = show;
    setNeedsDisplay();
}

SvRect SvWaveOverview::playCursorRect_overview(int64_t frame) const {
    const SvSize size = boundsSize();
    return SvWave_PlayCursorRectOverview(*m_waveHandler, frame, SvRect_Make(0, 0, size.width, size.height));
}

void SvWaveOverview::updatePlayCursor2() {
    const int64_t now = m_waveHandler->windowServices().playCursorPosition();
    if (now == m_lastPlayCursorPos1) return;
    setNeedsDisplayInRect(playCursorRect_overview(m_lastPlayCursorPos1));
    setNeedsDisplayInRect(playCursorRect_overview(now));
}

bool SvWaveOverview::isClickOnTimeBar(const SvPoint& point) const {
    const YRange& bar = m_waveHandler->overviewYRanges().m_timeBar;
    return point.y >= bar.m_minY && point.y <= bar.bottom();
}

void SvWaveOverview::doInvalidateBounds(const SvRegion& region) {
    setNeedsDisplayInRect(SvRgn_OverviewBounds(region, *m_waveHandler));
}

void SvWaveOverview::drawRect1(SvWaveCanvas& canvas, const SvRect& dirtyRect) {
    const SvSize size = boundsSize();
    const int64_t drawn = SvWave_DrawOverview(canvas, *m_waveHandler, dirtyRect, SvRect_Make(0, 0, size.width, size.height));
    if (drawn >= 0) m_lastPlayCursorPos1 = drawn;
    if (m_showDropHighlight) {
        SvWavePath frame;
        SvWavePath_AppendRect(frame, SvRect_Make(1.5, 1.5, size.width - 3, size.height - 3));
        canvas.strokePath(frame, SvColor_RGB255(90, 140, 255), 3);
    }
}

void SvWaveOverview::draw(platform::appkit::Painter& painter, const SvRect& dirtyRect) {
    if (m_waveHandler == nullptr) return;
    SvPainterCanvas canvas(painter);
    drawRect1(canvas, dirtyRect);
}

void SvWaveOverview::trackPlayCursor(const platform::appkit::MouseEvent& event) {
    SvWaveMouseEvent wave;
    wave.location = event.location;
    wave.screenLocation = platform::appkit::convertToScreen(*this, event.location);
    wave.modifiers = SvWave_Modifiers(event.modifiers);
    SvWaveHitInfo hit;
    const SvSize size = boundsSize();
    SvWave_HitTestOverview(hit, event.location, SvRect_Make(0, 0, size.width, size.height), *m_waveHandler);
    SvTooltip_ShowTime(&wave, hit, *m_waveHandler);
    if (m_setPlayCursor) m_setPlayCursor(m_waveHandler->audioFrameFromPixel_overview(static_cast<float>(event.location.x)));
}

void SvWaveOverview::applyIndicator(const SvIndicatorValues& values) {
    m_scrollValue = values.scrollValue;
    m_zoomValue = values.zoomValue;
    m_waveHandler->doIndicatorDrag_scrollValue(values.scrollValue, values.zoomValue);
}

void SvWaveOverview::mouseDown(const platform::appkit::MouseEvent& event) {
    m_tracking = Tracking::none;
    m_indicatorDrag.reset();
    if (m_waveHandler == nullptr || event.button != platform::appkit::MouseButton::left) return;
    const SvPoint p = event.location;
    if (isClickOnTimeBar(p)) {
        const int64_t cursor = m_waveHandler->windowServices().playCursorPosition();
        if (!SvRect_ContainsPoint(playCursorRect_overview(cursor), p)) {
            if (event.clickCount > 1) {
                if (m_togglePlayback) m_togglePlayback();
                return;
            }
            if (m_setPlayCursor) m_setPlayCursor(m_waveHandler->audioFrameFromPixel_overview(static_cast<float>(p.x)));
            updatePointer();
        }
        const int64_t now = m_waveHandler->windowServices().playCursorPosition();
        if (SvRect_ContainsPoint(playCursorRect_overview(now), p)) m_tracking = Tracking::playCursor;
        return;
    }
    SvIndicatorValues current{m_scrollValue, m_zoomValue};
    m_indicatorDrag.emplace(boundsSize().width, current, m_waveHandler->indicatorRect(), p);
    m_tracking = Tracking::indicator;
    if (m_indicatorDrag->jump()) {
        applyIndicator(*m_indicatorDrag->jump());
        updatePointer();
    }
}

void SvWaveOverview::trackIndicator(const platform::appkit::MouseEvent& event, bool ended) {
    if (!m_indicatorDrag) return;
    const std::optional<SvIndicatorValues> values = m_indicatorDrag->dragTo(event.location, event.modifiers.shift);
    if (m_indicatorDrag->mode() == SvIndicatorDrag::Mode::move) {
        if (m_indicatorDrag->zooming())
            SvCursor_Set(SvCursor_IndicatorMove(false)->entry);
        else
            SvCursor_Set(kSvCursor_RegionMove0);
    }
    if (values) applyIndicator(*values);
    if (ended) m_indicatorDrag.reset();
}

void SvWaveOverview::mouseDragged(const platform::appkit::MouseEvent& event) {
    if (m_tracking == Tracking::playCursor) trackPlayCursor(event);
    if (m_tracking == Tracking::indicator) trackIndicator(event, false);
}

void SvWaveOverview::mouseUp(const platform::appkit::MouseEvent& event) {
    if (m_tracking == Tracking::indicator) trackIndicator(event, true);
    if (m_tracking == Tracking::playCursor) SvTooltip_Hide();
    m_tracking = Tracking::none;
}

bool SvWaveOverview::scrollWheel(const platform::appkit::WheelEvent& event) {
    if (m_waveHandler == nullptr) return false;
    m_waveHandler->scrollWheel2(static_cast<float>(event.deltaX), static_cast<float>(event.deltaY),
                                event.modifiers.command);
    updatePointer();
    return true;
}

void SvWaveOverview::sizeChanged(const SvSize& size) {
    (void)size;
    if (m_waveHandler) m_waveHandler->receive_overFrameDidChange();
    setNeedsDisplay();
}
