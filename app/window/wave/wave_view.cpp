#include "app/window/wave/wave_view.h"

#include <algorithm>

#include "app/document/region.h"
#include "app/window/wave/region_geometry.h"
#include "app/window/wave/wave_canvas_painter.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_pointer.h"
#include "app/window/wave/wave_tooltip.h"
#include "app/window/wave/wave_view_drawing.h"
#include "platform/appkit/screen_location.h"
#include "platform/foundation/notification_center.h"

namespace {

int64_t g_cutLinePos = -1;
bool g_trackingTimeBar = false;

SvRect viewBounds(const platform::appkit::InteractiveView& view) {
    const SvSize size = view.boundsSize();
    return SvRect_Make(0, 0, size.width, size.height);
}

}  // namespace

SvWaveModifiers SvWave_Modifiers(const platform::appkit::Modifiers& modifiers) {
    return {modifiers.shift, modifiers.command, modifiers.option, modifiers.control};
}

SvWaveKeyEvent SvWave_KeyEvent(const platform::appkit::KeyEvent& event) {
    SvWaveKeyEvent key;
    key.key = event.key;
    key.keyCode = event.key == platform::appkit::Key::function ? event.functionNumber : static_cast<int>(event.key);
    key.characters = event.characters;
    key.modifiers = SvWave_Modifiers(event.modifiers);
    key.isRepeat = event.isRepeat;
    return key;
}

void SvWave_PostMouseMoved(platform::appkit::InteractiveView& view) {
    platform::appkit::MouseEvent event;
    event.location = view.mouseLocation();
    event.modifiers = platform::appkit::currentModifiers();
    view.mouseMoved(event);
}

bool SvWave_PointInsideView(const platform::appkit::InteractiveView& view, const platform::appkit::Point& point) {
    const SvSize size = view.boundsSize();
    return point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
}

void SvWave_PostMouseMovedInside(platform::appkit::InteractiveView& view, const platform::appkit::Modifiers& modifiers) {
    platform::appkit::MouseEvent event;
    event.location = view.mouseLocation();
    if (!SvWave_PointInsideView(view, event.location)) return;
    event.modifiers = modifiers;
    view.mouseMoved(event);
}

SvWaveView::SvWaveView(const SvRect& frame, SvDocWaveHandler* handler)
    : InteractiveView(frame), m_waveHandler(handler) {
    setAcceptsKeys(true);
    setTracksMouseMoves(true);
    setAcceptsFileDrops(true);
}

SvWaveView::~SvWaveView() {
    SvCursor_ReleaseWindowCursors(this);
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void SvWaveView::setRubberbandRect(const SvRect& rect) {
    if (!SvRect_IsEmpty(m_rubberbandRect)) setNeedsDisplayInRect(SvRect_Inset(m_rubberbandRect, 1, 1));
    m_rubberbandRect = rect;
    if (!SvRect_IsEmpty(rect)) setNeedsDisplayInRect(SvRect_Inset(rect, 1, 1));
}

void SvWaveView::setShowDropHighlight(bool show) {
    if (show == m_showDropHighlight) return;
    m_showDropHighlight = show;
    setNeedsDisplay();
}

int64_t SvWaveView::cutLinePos() { return g_cutLinePos; }
void SvWaveView::setCutLinePos(int64_t frame) { g_cutLinePos = frame; }
bool SvWaveView::isTrackingTimeBar() { return g_trackingTimeBar; }
void SvWaveView::setTrackingTimeBar(bool tracking) { g_trackingTimeBar = tracking; }

SvRect SvWaveView::frameForMouseDown() const { return frame(); }

SvRect SvWaveView::playCursorRect_mainView(int64_t frame) const {
    return SvWave_PlayCursorRectMainView(*m_waveHandler, frame);
}

SvRect SvWaveView::visibleTimeBarRect(bool upper) const {
    return SvWave_VisibleTimeBarRect(*m_waveHandler, boundsSize().width, upper);
}

int SvWaveView::getWaveViewPart(const SvPoint& point) const {
    return SvWave_GetWaveViewPart(*m_waveHandler, frameForMouseDown(), point);
}

SvWaveMouseEvent SvWaveView::waveEvent(const platform::appkit::MouseEvent& event) {
    SvWaveMouseEvent wave;
    wave.location = event.location;
    wave.screenLocation = platform::appkit::convertToScreen(*this, event.location);
    wave.modifiers = SvWave_Modifiers(event.modifiers);
    wave.clickCount = event.clickCount;
    return wave;
}

void SvWaveView::doInvalidateBounds(const SvRegion& region) {
    const SvRect rect = SvRgn_RectOnRgnArea(region, *m_waveHandler);
    if (SvRect_Intersects(rect, viewBounds(*this))) setNeedsDisplayInRect(rect);
}

void SvWaveView::doInvalidateResponsibilityBounds(const SvRegion& region) {
    setNeedsDisplayInRect(SvRgn_ResponsibilityBounds(region, *m_waveHandler));
}

void SvWaveView::invalidateRegions(const std::vector<SvRegion*>& regions) {
    for (const SvRegion* region : regions) doInvalidateBounds(*region);
}

void SvWaveView::invalidateMarkerBar(bool lower) {
    const YRange& bar = m_waveHandler->trackYRanges(lower ? 1 : 0).m_markerBar;
    setNeedsDisplayInRect(SvRect_Make(0, bar.m_minY, boundsSize().width, bar.m_height));
}

void SvWaveView::invalidateMarkerBars() {
    invalidateMarkerBar(false);
    invalidateMarkerBar(true);
}

void SvWaveView::invalidateTimeBars() {
    setNeedsDisplayInRect(visibleTimeBarRect(true));
    setNeedsDisplayInRect(visibleTimeBarRect(false));
}

void SvWaveView::updatePlayCursor1() {
    const int64_t now = m_waveHandler->windowServices().playCursorPosition();
    if (now == m_lastPlayCursorPos) return;
    setNeedsDisplayInRect(playCursorRect_mainView(m_lastPlayCursorPos));
    setNeedsDisplayInRect(playCursorRect_mainView(now));
}

void SvWaveView::updatePlayRange() { invalidateTimeBars(); }

void SvWaveView::addReceiver_rgnSelectedOnWave(const void* observer, std::function<void()> receive) {
    platform::foundation::NotificationCenter::defaultCenter().addObserver(
        observer, SvNotification_rgnSelectedOnWave, this,
        [receive = std::move(receive)](const platform::foundation::Notification&) { receive(); });
}

void SvWaveView::send_rgnSelectedOnWave() {
    platform::foundation::NotificationCenter::defaultCenter().post(SvNotification_rgnSelectedOnWave, this);
}

void SvWaveView::drawRect1(SvWaveCanvas& canvas, const SvRect& dirtyRect) {
    SvWaveViewDrawState state;
    state.focused = isFocused();
    state.rubberband = m_rubberbandRect;
    state.cutLinePos = g_cutLinePos;
    state.drawRegionGraph = m_drawRegionGraph;
    const int64_t drawn = SvWave_DrawMainView(canvas, *m_waveHandler, dirtyRect, state);
    if (drawn >= 0) m_lastPlayCursorPos = drawn;
    if (m_showDropHighlight) {
        SvWavePath frame;
        SvWavePath_AppendRect(frame, SvRect_Inset(viewBounds(*this), -1.5, -1.5));
        canvas.strokePath(frame, SvColor_RGB255(90, 140, 255), 3);
    }
}

void SvWaveView::draw(platform::appkit::Painter& painter, const SvRect& dirtyRect) {
    if (m_resizing || m_waveHandler == nullptr) return;
    SvPainterCanvas canvas(painter);
    drawRect1(canvas, dirtyRect);
}

void SvWaveView::installCursorSink() {
    SvCursor_UseWindowCursors(this, [this](const platform::appkit::Cursor& cursor) { setCursor(cursor); });
}

void SvWaveView::mouseDown(const platform::appkit::MouseEvent& event) {
    installCursorSink();
    makeFirstResponder();
    if (m_editing == nullptr) return;
    if (event.button == platform::appkit::MouseButton::right)
        m_editing->rightMouseDown(waveEvent(event));
    else
        m_editing->mouseDown(waveEvent(event));
}

void SvWaveView::mouseDragged(const platform::appkit::MouseEvent& event) {
    if (m_editing) m_editing->mouseDragged(waveEvent(event));
}

void SvWaveView::mouseUp(const platform::appkit::MouseEvent& event) {
    if (m_editing) m_editing->mouseUp(waveEvent(event));
}

void SvWaveView::mouseMoved(const platform::appkit::MouseEvent& event) {
    installCursorSink();
    const SvWaveMouseEvent wave = waveEvent(event);
    if (!SvWave_PointerIsOverOwnWindow(*this, wave.screenLocation)) return;
    if (m_editing) {
        m_editing->mouseMoved(wave);
        return;
    }
    bool cursorWasSet = false;
    mouseMovedOnMainWaveView(&wave, false, &cursorWasSet);
}

void SvWaveView::mouseExited() { SvTooltip_Hide(); }

bool SvWaveView::keyDown(const platform::appkit::KeyEvent& event) {
    return m_editing != nullptr && m_editing->keyDown(SvWave_KeyEvent(event));
}

bool SvWaveView::scrollWheel(const platform::appkit::WheelEvent& event) {
    if (m_editing) {
        SvWaveMouseEvent wave;
        wave.location = event.location;
        wave.screenLocation = platform::appkit::convertToScreen(*this, event.location);
        wave.modifiers = SvWave_Modifiers(event.modifiers);
        wave.wheelDeltaX = event.deltaX;
        wave.wheelDeltaY = event.deltaY;
        m_editing->scrollWheel(wave);
        return true;
    }
    m_waveHandler->scrollWheel2(static_cast<float>(event.deltaX), static_cast<float>(event.deltaY),
                                event.modifiers.command);
    return true;
}

void SvWaveView::sizeChanged(const SvSize& size) {
    (void)size;
    m_resizing = true;
    if (m_waveHandler) m_waveHandler->receive_mainWaveViewFrameChanged();
    m_resizing = false;
    setNeedsDisplay();
}
