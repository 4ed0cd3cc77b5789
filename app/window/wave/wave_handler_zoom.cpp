// The wave handler's coordinate model: frames to pixels in both views, the
// visible range, zoom steps on the fourth-root scale, scrolling, following
// the play cursor and the rectangles of frame ranges in the main view.

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/document/doc_data.h"
#include "app/window/wave/region_geometry.h"
#include "app/window/wave/wave_handler.h"

using platform::appkit::Rect;

namespace {

int g_extraRedraws = 0;

double clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

// Whole pixels of a view width, truncated.
int64_t wholePixels(float width) { return static_cast<int64_t>(width); }

Rect rectFromSpan(float x, float width, float top, float bottom) {
    return Rect{{x, top}, {width, bottom - top}};
}

}  // namespace

// ---- Conversions ----

int64_t SvDocWaveHandler::projectLength() const { return m_docData != nullptr ? m_docData->audioLength() : 0; }

int64_t SvDocWaveHandler::absPixelsFromAudioFrames(int64_t frames) const {
    if (!(m_fpp_main > 0.0)) return 0;
    return static_cast<int64_t>(std::rint(static_cast<double>(frames) / m_fpp_main));
}

int64_t SvDocWaveHandler::audioFramesFromAbsPixels(int64_t pixels) const {
    return static_cast<int64_t>(std::rint(static_cast<double>(pixels) * m_fpp_main));
}

float SvDocWaveHandler::locPixelsFromAudioFrames(int64_t frames) const {
    if (!(m_fpp_main > 0.0)) return 0.0f;
    return static_cast<float>(
        std::rint(static_cast<double>(frames) / m_fpp_main - static_cast<double>(m_offsetPixels)));
}

int64_t SvDocWaveHandler::audioFramesFromLocPixels(float x) const {
    return static_cast<int64_t>(std::rint((static_cast<double>(x) + static_cast<double>(m_offsetPixels)) * m_fpp_main));
}

float SvDocWaveHandler::pixelFromAudioFrame_overview(int64_t frames) const {
    return static_cast<float>(std::rint(static_cast<double>(frames) / m_fpp_over));
}

int64_t SvDocWaveHandler::audioFrameFromPixel_overview(float x) const {
    return static_cast<int64_t>(std::rint(static_cast<double>(x) * m_fpp_over));
}

int64_t SvDocWaveHandler::visibleAudioRangeStart() const { return audioFramesFromAbsPixels(m_offsetPixels); }

int64_t SvDocWaveHandler::visibleAudioRangeLength() const {
    return audioFramesFromAbsPixels(wholePixels(visibleWaveRangeWidth1()));
}

int64_t SvDocWaveHandler::numberOfProjectAbsPixels() const { return absPixelsFromAudioFrames(projectLength()); }

void SvDocWaveHandler::setFramesPerPixel_main(double fpp) { m_fpp_main = std::max(fpp, 1.0); }

// ---- Scroll and zoom ----

bool SvDocWaveHandler::scrollToAbsPixel2(int64_t pixel) {
    pixel = std::max<int64_t>(pixel, 0);
    if (pixel == m_offsetPixels) return false;
    m_offsetPixels = pixel;
    m_views->setMainViewNeedsDisplay();
    return true;
}

bool SvDocWaveHandler::scrollToAbsPixel(int64_t pixel) {
    m_views->updateMainPlayCursor();
    const bool scrolled = scrollToAbsPixel2(pixel);
    m_views->setOverviewNeedsDisplay();
    update_scrollerAndZoomSlider();
    return scrolled;
}

bool SvDocWaveHandler::scrollToAbsPixel_dragAndScroll(int64_t pixel) { return scrollToAbsPixel(pixel); }

void SvDocWaveHandler::markMainViewForRangeChange(int kind) {
    // During playback the cursor timer redraws anyway; only user changes
    // and the pending extra redraws repaint the whole view.
    if (!playbackIsActive() || isUserKind(kind)) {
        m_views->setMainViewNeedsDisplay();
    } else if (g_extraRedraws > 0) {
        m_views->setMainViewNeedsDisplay();
        --g_extraRedraws;
    }
}

void SvDocWaveHandler::setScrollZoom_frameRangeStart(int64_t start, int64_t length, int kind) {
    const float width = visibleWaveRangeWidth1();
    const int64_t total = projectLength();
    if (width < 1.0f || total <= 0) return;
    const int64_t widthPixels = wholePixels(width);
    int64_t end = start + length;
    if (length < widthPixels) {
        // Fewer frames than pixels: one frame per pixel about the middle.
        const int64_t middle = (start + end) / 2;
        const int64_t half = widthPixels / 2;
        start = middle - half;
        end = middle + half;
    }
    if (end > total) {
        start -= end - total;
        end = total;
    }
    if (start < 0) start = 0;
    setFramesPerPixel_main(static_cast<double>(end - start) / width);
    markMainViewForRangeChange(kind);
    scrollToAbsPixel2(static_cast<int64_t>(static_cast<double>(start) / m_fpp_main));
    update_scrollerAndZoomSlider();
    if (isUserKind(kind)) {
        m_views->displayOverview();
        m_cursorFollowsPlay = false;
        refreshCatchButton();
    } else {
        m_views->displayOverviewIfNeeded();
    }
}

void SvDocWaveHandler::setScrollZoom_probPos(double startFraction, double lengthFraction, int kind) {
    const double total = static_cast<double>(projectLength());
    const auto start = static_cast<int64_t>(std::rint(clamp01(startFraction) * total));
    const auto length = static_cast<int64_t>(std::rint(clamp01(lengthFraction) * total));
    setScrollZoom_frameRangeStart(start, length, kind);
}

void SvDocWaveHandler::doZoomMenu_zoomValue(double zoom, int64_t aroundFrame, bool forceChange) {
    const int64_t total = projectLength();
    const int64_t visible = visibleAudioRangeLength();
    if (total <= 1 || visible <= 1) return;
    const int64_t start = visibleAudioRangeStart();
    double relative = static_cast<double>(aroundFrame - start) / static_cast<double>(visible);
    if (forceChange || aroundFrame < start || aroundFrame >= start + visible) relative = 0.5;
    const double startFraction = static_cast<double>(aroundFrame) / static_cast<double>(total) - relative * zoom;
    setScrollZoom_probPos(startFraction, zoom, kSvWaveRangeZoom);
}

void SvDocWaveHandler::doZoomMenu(double zoom) {
    const int64_t around = m_window->zoomAroundPlayCursor()
                               ? m_window->playCursorPosition()
                               : visibleAudioRangeStart() + visibleAudioRangeLength() / 2;
    doZoomMenu_zoomValue(zoom, around, false);
}

void SvDocWaveHandler::stepZoom(int step) {
    const double k = std::rint(16.0 * std::pow(m_zoomSliderValue, 0.25)) + step;
    const double a = clamp01(k / 16.0);
    doZoomMenu(std::pow(a, 4.0));
}

void SvDocWaveHandler::doZoomIn() {
    if (m_zoomSliderValue > 0.0) stepZoom(-1);
}

void SvDocWaveHandler::doZoomOut() {
    if (m_zoomSliderValue < 1.0) stepZoom(+1);
}

void SvDocWaveHandler::doZoomMax() { doZoomMenu(1.0); }

void SvDocWaveHandler::doZoomMin() { doZoomMenu(0.0); }

void SvDocWaveHandler::doZoomSlider(double sliderValue) {
    m_trackingZoomSlider = true;
    m_zoomSliderValue = sliderValue;
    doZoomMenu(sliderValue);
    m_trackingZoomSlider = false;
}

void SvDocWaveHandler::zoomSlider_setDoubleValue(double value) {
    m_zoomSliderValue = value;
    m_views->setZoomSliderValue(value);
}

void SvDocWaveHandler::doZoomScroller(float value, float knobProportion, int hitPart) {
    const float k = knobProportion;
    const float f = value * (1.0f - k);
    float start = f;
    switch (hitPart) {
    case kSvScrollerPageStart:
        start = std::max(f - k, 0.0f);
        break;
    case kSvScrollerPageEnd:
        start = f + 2.0f * k > 1.0f ? 1.0f - k : f + k;
        break;
    case kSvScrollerLineStart:
        start = std::max(f - k / 4.0f, 0.0f);
        break;
    case kSvScrollerLineEnd:
        start = f + k / 4.0f + k > 1.0f ? 1.0f - k : f + k / 4.0f;
        break;
    default:
        m_trackingScroller = true;
        break;
    }
    setScrollZoom_probPos(start, k, kSvWaveRangeScroll);
    m_trackingScroller = false;
}

void SvDocWaveHandler::doIndicatorDrag_scrollValue(double scrollValue, double zoomValue) {
    m_trackingIndicator = true;
    setScrollZoom_probPos((1.0 - zoomValue) * scrollValue, zoomValue, kSvWaveRangeScroll);
    m_trackingIndicator = false;
}

void SvDocWaveHandler::update_scrollerAndZoomSlider() {
    const int64_t total = projectLength();
    if (total <= 0) return;
    double zoom = static_cast<double>(visibleAudioRangeLength()) / static_cast<double>(total);
    double scroll = 0.0;
    if (zoom >= 1.0) {
        zoom = 1.0;
    } else {
        scroll = static_cast<double>(visibleAudioRangeStart()) / static_cast<double>(total) / (1.0 - zoom);
    }
    if (!m_trackingScroller) {
        m_scrollerValue = static_cast<float>(scroll);
        m_scrollerKnob = static_cast<float>(zoom);
        m_views->setScrollerValue(m_scrollerValue, m_scrollerKnob);
    }
    if (!m_trackingZoomSlider) zoomSlider_setDoubleValue(zoom);
    if (!m_trackingIndicator) m_views->setOverviewScrollValue(scroll, zoom);
}

void SvDocWaveHandler::update_framesPerPixel_over() {
    const int64_t total = projectLength();
    const float width = usedOverviewWidth();
    if (total <= 0 || width < 1.0f) {
        m_fpp_over = 1.0;
        m_fpp_over_isDefined = false;
        return;
    }
    m_fpp_over = std::max(1.0, static_cast<double>(total) / width);
    m_fpp_over_isDefined = true;
    const double proportion = 1.0 / m_fpp_over;
    m_scrollerMinKnob = proportion >= 0.04 ? static_cast<float>(proportion) : 0.0f;
    m_views->setScrollerMinimumKnobProportion(m_scrollerMinKnob);
}

void SvDocWaveHandler::waveChange_audioLength() {
    update_framesPerPixel_over();
    const int64_t total = projectLength();
    if (!m_fpp_main_isDefined && total > 0) {
        const float width = visibleWaveRangeWidth1();
        setFramesPerPixel_main(width > 0.0f ? static_cast<double>(total) / width : 1.0);
        m_fpp_main_isDefined = true;
    } else if (total <= 0) {
        m_fpp_main_isDefined = false;
    }
    const bool keep = m_fpp_main_isDefined && total > 0 && std::rint(static_cast<double>(total) / m_fpp_main) >= 1.0;
    if (!keep) m_offsetPixels = 0;
    update_scrollerAndZoomSlider();
}

void SvDocWaveHandler::setDoOneRedrawMore() { g_extraRedraws += 2; }

int SvDocWaveHandler::pendingExtraRedraws() { return g_extraRedraws; }

void SvDocWaveHandler::scrollWheel2(float deltaX, float deltaY, bool forceHorizontal) {
    if (forceHorizontal) {
        deltaX = deltaY;
        deltaY = 0.0f;
    }
    if (std::fabs(deltaY) > std::fabs(deltaX)) {
        // One wheel unit is a hundredth on the fourth-root scale.
        const double a = clamp01((std::rint(100.0 * std::pow(m_zoomSliderValue, 0.25)) + deltaY) / 100.0);
        doZoomMenu(std::pow(a, 4.0));
        return;
    }
    const int64_t total = projectLength();
    if (total <= 0) return;
    const int64_t middle = visibleAudioRangeStart() + visibleAudioRangeLength() / 2;
    const double n = static_cast<double>(total);
    auto newMiddle = static_cast<int64_t>(std::rint(n * (static_cast<double>(middle) / n + deltaX / -200.0)));
    newMiddle = std::clamp<int64_t>(newMiddle, 0, total);
    doZoomMenu_zoomValue(m_zoomSliderValue, newMiddle, true);
}

void SvDocWaveHandler::updatePlayCursor(bool forced) {
    if (m_cursorFollowsPlay || forced) {
        const int64_t position = m_window->playCursorPosition();
        const int64_t start = visibleAudioRangeStart();
        if (position < start || position >= start + visibleAudioRangeLength()) {
            const float width = visibleWaveRangeWidth1();
            const double lead = std::rint(width * (forced ? 0.5 : 0.25));
            auto offset = static_cast<int64_t>(static_cast<double>(absPixelsFromAudioFrames(position)) - lead);
            offset = std::max<int64_t>(offset, 0);
            const int64_t lastScreen = numberOfProjectAbsPixels() - wholePixels(width);
            if (lastScreen >= 0) offset = std::min(offset, lastScreen);
            scrollToAbsPixel(offset);
        }
    }
    m_views->updateMainPlayCursor();
    m_views->updateOverviewPlayCursor();
}

bool SvDocWaveHandler::showAudioFramePosition(int64_t frame) {
    const int64_t offset = m_offsetPixels;
    const int64_t x = absPixelsFromAudioFrames(frame);
    const float width = visibleWaveRangeWidth1();
    if (static_cast<double>(offset + 4) <= static_cast<double>(x) &&
        static_cast<double>(x) < static_cast<double>(offset) + width - 4.0)
        return false;
    auto centred = static_cast<int64_t>(static_cast<double>(x) - std::rint(width * 0.5));
    return scrollToAbsPixel(std::max<int64_t>(centred, 0));
}

void SvDocWaveHandler::dragAndScroll(float x) {
    const int64_t offset = m_offsetPixels;
    const auto pointer = static_cast<int64_t>(std::rint(x) + static_cast<float>(offset));
    if (pointer < offset + 8) {
        scrollToAbsPixel_dragAndScroll(pointer - 12);
    } else if (pointer > offset + wholePixels(visibleWaveRangeWidth1()) - 8) {
        scrollToAbsPixel_dragAndScroll(offset + 12);
    }
}

Rect SvDocWaveHandler::indicatorRect() const {
    const int64_t total = projectLength();
    if (total <= 0) return Rect{};
    const double width = usedOverviewWidth();
    const double n = static_cast<double>(total);
    double x = std::rint(static_cast<double>(visibleAudioRangeStart()) / n * width);
    double w = std::rint(static_cast<double>(visibleAudioRangeLength()) / n * width);
    if (w < 3.0) {
        w = 3.0;
        if (x + 3.0 > width) x = width - 3.0;
    }
    return Rect{{x, m_indicatorYRange.m_minY}, {w, m_indicatorYRange.m_height}};
}

void SvDocWaveHandler::updateIndicatorHeight() {
    const float top = m_overViewYRanges.m_overTrackYRanges[0].channelsTop();
    const float bottom = m_overViewYRanges.m_overTrackYRanges[1].channelsBottom();
    m_indicatorYRange.m_minY = std::floor(top);
    m_indicatorYRange.m_height = std::ceil(bottom - m_indicatorYRange.m_minY);
}

void SvDocWaveHandler::computeMainLayout() {
    m_mainFrameHeight = m_views->mainViewHeight();
    SvWave_LayoutMainView(m_mainFrameHeight, m_mainViewYRanges);
}

void SvDocWaveHandler::computeOverviewLayout() {
    SvWave_LayoutOverview(Rect{{0.0, 0.0}, {usedOverviewWidth(), currOverviewHeight()}}, m_overViewYRanges);
    updateIndicatorHeight();
}

void SvDocWaveHandler::awakeFromNib() {
    computeOverviewLayout();
    computeMainLayout();
    refreshCatchButton();
}

void SvDocWaveHandler::receive_mainWaveViewFrameChanged() {
    if (m_views->mainViewHeight() != m_mainFrameHeight) computeMainLayout();
}

void SvDocWaveHandler::receive_overFrameDidChange() {
    computeOverviewLayout();
    const float width = std::rint(usedOverviewWidth());
    if (width != m_lastOverviewWidth) {
        update_framesPerPixel_over();
        update_scrollerAndZoomSlider();
        m_lastOverviewWidth = width;
    }
}

void SvDocWaveHandler::doVerticalZoom(int controlZoomLevel) {
    const int level = controlZoomLevel - 1;
    if (level == m_vertZoomLevel) return;
    m_vertZoomLevel = level;
    if (m_docData != nullptr) m_docData->resetMainViewCache();
    m_views->setMainViewNeedsDisplay();
}

float SvDocWaveHandler::graphLineWidth() const {
    return m_mainViewYRanges.m_mainTrackYRanges[0].m_trackChann1[0].m_height > 40.0f ? 2.0f : 0.0f;
}

const MainviewTrackYRanges& SvDocWaveHandler::trackYRanges(int line) const {
    return m_mainViewYRanges.m_mainTrackYRanges[line <= 0 ? 0 : 1];
}

// ---- Rectangles in the main view ----

namespace {

struct Span {
    float x;
    float width;
};

// The x and width of a frame range in the main view, as every rectangle of
// the handler has them; nothing without a zoom.
std::optional<Span> horizontalSpan(const SvDocWaveHandler& handler, int64_t from, int64_t until) {
    const double fpp = handler.framesPerPixel_main();
    if (!(fpp > 0.0)) return std::nullopt;
    const auto offset = static_cast<float>(handler.offsetPixels());
    const float x = static_cast<float>(std::rint(static_cast<double>(from) / fpp)) - offset;
    const float right = static_cast<float>(std::rint(static_cast<double>(until) / fpp)) - offset;
    return Span{x, right - x};
}

}  // namespace

Rect SvDocWaveHandler::rectOnTimeBarFrom(int64_t from, int64_t until, int line) const {
    const auto span = horizontalSpan(*this, from, until);
    if (!span) return Rect{};
    const YRange& bar = m_mainViewYRanges.m_timeBar[line <= 0 ? 0 : 1];
    return rectFromSpan(span->x, span->width, bar.m_minY, bar.bottom());
}

Rect SvDocWaveHandler::rectOnMarkerAreaFrom(int64_t from, int64_t until, int line) const {
    const auto span = horizontalSpan(*this, from, until);
    if (!span) return Rect{};
    const YRange& bar = trackYRanges(line).m_markerBar;
    return rectFromSpan(span->x - 5.0f, span->width + 11.0f, bar.m_minY, bar.bottom());
}

Rect SvDocWaveHandler::rectOnRgnAreaFrom(int64_t from, int64_t until, int line) const {
    const auto span = horizontalSpan(*this, from, until);
    if (!span) return Rect{};
    const MainviewTrackYRanges& lane = trackYRanges(line);
    return rectFromSpan(span->x, span->width, lane.channelsTop(), lane.channelsBottom());
}

Rect SvDocWaveHandler::rectOnRgnAreaFrom(int64_t from, int64_t until) const {
    const auto span = horizontalSpan(*this, from, until);
    if (!span) return Rect{};
    return rectFromSpan(span->x, span->width, trackYRanges(0).channelsTop(), trackYRanges(1).channelsBottom());
}

Rect SvDocWaveHandler::rectOnRgnAreaOfChannel1(const YRange& channel, int64_t from, int64_t until) const {
    const auto span = horizontalSpan(*this, from, until);
    if (!span) return Rect{};
    return Rect{{span->x, channel.m_minY - 1.0f}, {span->width, channel.m_height + 1.0f}};
}

Rect SvDocWaveHandler::setTrackYRangeOn(Rect rect, int line) const {
    const MainviewTrackYRanges& lane = trackYRanges(line);
    // The upper lane's marker bar lies above its channels, the lower's below.
    const float top = line == 0 ? lane.m_markerBar.m_minY : lane.channelsTop();
    const float bottom = line == 0 ? lane.channelsBottom() : lane.m_markerBar.bottom();
    rect.origin.y = top;
    rect.size.height = bottom - top;
    return rect;
}

Rect SvDocWaveHandler::responsibilityBoundsFrom(int64_t from, int64_t until, int line) const {
    const auto span = horizontalSpan(*this, from, until);
    if (!span) return Rect{};
    return setTrackYRangeOn(Rect{{span->x, 0.0}, {span->width, 0.0}}, line);
}

std::optional<SvDocWaveHandler::CutLine> SvDocWaveHandler::cutLineOnRgnAreaAt(int64_t frame, int line) const {
    if (!(m_fpp_main > 0.0)) return std::nullopt;
    const float x = static_cast<float>(std::rint(static_cast<double>(frame) / m_fpp_main)) -
                    static_cast<float>(m_offsetPixels) - 0.5f;
    const MainviewTrackYRanges& lane = trackYRanges(line);
    return CutLine{x, lane.channelsTop(), lane.channelsBottom()};
}

Rect SvDocWaveHandler::boundsForRegions(const std::vector<SvRegion*>& regions) const {
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const SvRegion* region : regions) {
        const Rect r = SvRgn_RectOnRgnArea(*region, *this);
        if (!any) {
            left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
            any = true;
        } else {
            left = std::min(left, r.left()), top = std::min(top, r.top());
            right = std::max(right, r.right()), bottom = std::max(bottom, r.bottom());
        }
    }
    return any ? Rect{{left, top}, {right - left, bottom - top}} : Rect{};
}

SvRegion* SvDocWaveHandler::responsabilityRgn_atPos(int64_t discTime, bool atBottom) {
    if (m_docData == nullptr) return nullptr;
    const auto& regions = m_docData->rgnArray();
    for (const auto& region : regions)
        if (region->isAtBottom() == atBottom && SvRgn_AbsPosInResponsabilityRange(*region, discTime))
            return region.get();
    if (!regions.empty() && SvRgn_AbsPosInResponsabilityRange(*regions.back(), discTime)) return regions.back().get();
    return nullptr;
}

void SvDocWaveHandler::invalidateOnMainView(const SvRegion* region) {
    if (region == nullptr) return;
    const Rect r = SvRgn_RectOnRgnArea(*region, *this);
    const Rect frame{{0.0, 0.0}, {visibleWaveRangeWidth1(), m_views->mainViewHeight()}};
    const bool meets = r.left() < frame.right() && r.right() > frame.left() && r.top() < frame.bottom() &&
                       r.bottom() > frame.top();
    if (meets) m_views->setMainViewNeedsDisplayInRect(r);
}

void SvDocWaveHandler::invalidateOnOverview(const SvRegion* region) {
    if (region == nullptr) return;
    m_views->setOverviewNeedsDisplayInRect(SvRgn_OverviewBounds(*region, *this));
}
