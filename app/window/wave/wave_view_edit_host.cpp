#include "app/window/wave/wave_view_edit_host.h"

#include <cmath>

#include "app/document/doc_data.h"
#include "app/document/time_format.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/playback/player.h"
#include "app/window/wave/marker_drags.h"
#include "app/window/wave/region_geometry.h"
#include "app/window/wave/region_graph.h"
#include "app/window/wave/region_graph_drawing.h"
#include "app/window/wave/region_trim.h"
#include "platform/appkit/context_menu.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/string_tables.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_resources.h"
#include "app/window/wave/wave_tooltip.h"
#include "app/window/wave/wave_view.h"
#include "app/window/widgets/time_format_menu.h"

using platform::appkit::Point;
using platform::appkit::Rect;

namespace {

bool inRange(const YRange& range, double y) { return y >= range.m_minY && y < range.bottom(); }

// The trim drag of the region editing, fed the view's events.
class TrimDrag : public SvWaveDrag {
public:
    TrimDrag(SvRegion& region, SvDocWaveHandler& handler, bool atBegin, const SvWaveMouseEvent& down,
             SvTrimTooltip tooltip)
        : m_drag(region, handler, atBegin, static_cast<float>(down.location.x), down.modifiers.option,
                 std::move(tooltip)) {}
    void dragged(const SvWaveMouseEvent& event) override { m_drag.mouseDragged(static_cast<float>(event.location.x)); }
    void ended(const SvWaveMouseEvent& event) override {
        dragged(event);
        m_drag.mouseUp();
    }

private:
    SvRegionTrimDrag m_drag;
};

}  // namespace

double SvWaveViewEditHost::offsetPixels() const { return static_cast<double>(m_handler.offsetPixels()); }
int64_t SvWaveViewEditHost::absPixelsFromAudioFrames(int64_t frames) const {
    return m_handler.absPixelsFromAudioFrames(frames);
}
int64_t SvWaveViewEditHost::audioFramesFromAbsPixels(int64_t pixels) const {
    return m_handler.audioFramesFromAbsPixels(pixels);
}
double SvWaveViewEditHost::locPixelsFromAudioFrames(int64_t discTime) const {
    return m_handler.locPixelsFromAudioFrames(discTime);
}
int64_t SvWaveViewEditHost::audioFramesFromLocPixels(double x) const {
    return m_handler.audioFramesFromLocPixels(static_cast<float>(x));
}
int64_t SvWaveViewEditHost::numberOfProjectAbsPixels() const { return m_handler.numberOfProjectAbsPixels(); }

Rect SvWaveViewEditHost::rectOnRgnAreaOfChannel(const SvRegion& region, int lane, int64_t from, int64_t until) const {
    const MainviewTrackYRanges& line = m_handler.trackYRanges(region.lineIndex());
    return m_handler.rectOnRgnAreaOfChannel1(line.m_trackChann1[lane], from, until);
}
Rect SvWaveViewEditHost::rectOnRgnArea(const SvRegion& region) const { return SvRgn_RectOnRgnArea(region, m_handler); }
Rect SvWaveViewEditHost::rectOnWholeRgnArea(const SvRegion& region) const {
    return SvRgn_RectOnWholeRgnArea(region, m_handler);
}
Rect SvWaveViewEditHost::responsibilityBounds(const SvRegion& region) const {
    return SvRgn_ResponsibilityBounds(region, m_handler);
}

Rect SvWaveViewEditHost::rectOnMarkerArea(const SvRegionMarker& marker) const {
    // The flag, or for a track start with a pause both flags and the span.
    const double x = SvMarkerFlag_X(*this, marker.absTime());
    double left = x - 8.0;
    if (marker.isTrackStart() && marker.pauseLength() > 0)
        left = std::min(left, SvMarkerFlag_X(*this, marker.firstAbsTime()) - 8.0);
    return SvMarkerFlag_Rect(*this, marker.isAtBottom(), left, x + 8.0 - left);
}

double SvWaveViewEditHost::markerBarBottom(bool lowerLine) const {
    return m_handler.trackYRanges(lowerLine ? 1 : 0).m_markerBar.bottom();
}
double SvWaveViewEditHost::graphLineWidth() const { return m_handler.graphLineWidth(); }
void SvWaveViewEditHost::dragAndScroll(double x) { m_handler.dragAndScroll(static_cast<float>(x)); }

int SvWaveViewEditHost::waveViewPart(Point p) const {
    const MainViewYRanges& y = m_handler.mainViewYRanges();
    if (inRange(y.m_timeBar[0], p.y)) return kSvPartUpperTimeBar;
    if (inRange(y.m_timeBar[1], p.y)) return kSvPartLowerTimeBar;
    for (int line = 0; line < 2; ++line) {
        const MainviewTrackYRanges& lane = y.m_mainTrackYRanges[line];
        if (inRange(lane.m_markerBar, p.y)) return line == 0 ? kSvPartUpperMarkerBar : kSvPartLowerMarkerBar;
        if (p.y >= lane.channelsTop() && p.y < lane.channelsBottom())
            return line == 0 ? kSvPartUpperLane : kSvPartLowerLane;
    }
    return kSvPartNone;
}

SvDocData* SvWaveViewEditHost::docData() const { return m_handler.docData(); }
bool SvWaveViewEditHost::regionCutModeIsOn() const { return m_handler.regionCutModeIsOn(); }
bool SvWaveViewEditHost::addMarkersAsTrackStarts() const { return m_handler.addMarkersAsTrackStarts(); }
bool SvWaveViewEditHost::commandKeyDown() const { return SvDocWaveHandler::commandKeyHeld(); }
bool SvWaveViewEditHost::timeBarUsesTrackTime() const { return m_handler.timeBarUsesTrackTime(); }
void SvWaveViewEditHost::invalidateRegion(const SvRegion& region) { m_handler.invalidateOnMainView(&region); }
void SvWaveViewEditHost::invalidateMarkerBar(bool) { m_handler.invalidateMarkerBars(); }
void SvWaveViewEditHost::provChange_trackingMarker() { m_handler.provChange_trackingMarker(); }
void SvWaveViewEditHost::provChange_trackingRgnMove() { m_handler.provChange_trackingRgnMove(); }
void SvWaveViewEditHost::markersWereMovedInWave() { m_handler.markersWereMovedInWave(); }
void SvWaveViewEditHost::rgnsWillBeMovedInWave() { m_handler.rgnsWillBeMovedInWave(); }
void SvWaveViewEditHost::rgnsWereMovedInWave() { m_handler.rgnsWereMovedInWave(); }
void SvWaveViewEditHost::startEditingAction() { m_handler.startEditingAction(); }
void SvWaveViewEditHost::stopEditingAction() { m_handler.stopEditingAction(); }
void SvWaveViewEditHost::displayOverviewAfterRegionsChange() { m_handler.displayOverviewAfterRegionsChange(); }
void SvWaveViewEditHost::refreshPlaylistIfPlaying() {
    if (SvDocData* doc = docData())
        if (SvDocumentHost* document = doc->getDocument()) document->refreshPlaylistIfPlaying();
}
void SvWaveViewEditHost::doubleClickOnBackground() { m_handler.doubleClickOnBackground(); }
void SvWaveViewEditHost::regionDoubleClick(SvRegion& region) { m_handler.regionDoubleClick(region); }
void SvWaveViewEditHost::markerDoubleClick(SvRegionMarker& marker) { m_handler.markerDoubleClick(marker); }
void SvWaveViewEditHost::deleteKeyWasPressed(int) { m_handler.deleteKeyWasPressed(); }
void SvWaveViewEditHost::scrollWheel(double dx, double dy, bool forceHorizontal) {
    m_handler.scrollWheel2(static_cast<float>(dx), static_cast<float>(dy), forceHorizontal);
}

void SvWaveViewEditHost::setCommandKeyHeld(bool held) { SvDocWaveHandler::setCommandKeyHeld(held); }

void SvWaveViewEditHost::command(SvWaveCommand command) {
    switch (command) {
        case SvWaveCommand::zoomIn: m_handler.doZoomIn(); break;
        case SvWaveCommand::zoomOut: m_handler.doZoomOut(); break;
        case SvWaveCommand::zoomMax: m_handler.doZoomMax(); break;
        case SvWaveCommand::zoomMin: m_handler.doZoomMin(); break;
        default: m_play->navigate(command); break;  // navigation is the window controller's
    }
}

std::unique_ptr<SvWaveDrag> SvWaveViewEditHost::beginTrimDrag(SvRegion& region, bool atBegin,
                                                              const SvWaveMouseEvent& down) {
    SvTrimTooltip tooltip;
    tooltip.show = [this, &region](bool begin, int64_t) { tooltipTrim(region, begin); };
    tooltip.hide = [] { SvTooltip_Hide(); };
    return std::make_unique<TrimDrag>(region, m_handler, atBegin, down, std::move(tooltip));
}

void SvWaveViewEditHost::requestPlayRange(int64_t start, int64_t stop) {
    // A range of no length is no range.
    m_play->setPlayRangeStart(start < stop ? start : 1);
    m_play->setPlayRangeStop(start < stop ? stop : 0);
}

Rect SvWaveViewEditHost::playCursorRect(int64_t frame) const {
    const MainViewYRanges& y = m_handler.mainViewYRanges();
    const double x = std::rint(locPixelsFromAudioFrames(frame));
    return Rect{{x - 3.0, y.m_mainTrackYRanges[0].channelsTop()},
                {7.0, y.m_mainTrackYRanges[1].channelsBottom() - y.m_mainTrackYRanges[0].channelsTop()}};
}

SvTimeBarRects SvWaveViewEditHost::upperTimeBarRects() const {
    const YRange bar = m_handler.mainViewYRanges().m_timeBar[0];
    const bool range = playRangeStart() < playRangeStop();
    const double cursor = std::rint(locPixelsFromAudioFrames(playCursorPosition()));
    const double start = range ? std::rint(locPixelsFromAudioFrames(playRangeStart())) : cursor;
    const double stop = range ? std::rint(locPixelsFromAudioFrames(playRangeStop())) : cursor;
    SvTimeBarRects rects;
    rects.rangeStart = SvPointImage_HitRect(kSvPoint_PlayLoopL0, {start, bar.m_minY + bar.m_height * 0.5});
    rects.rangeEnd = SvPointImage_HitRect(kSvPoint_PlayLoopR0, {stop, bar.m_minY + bar.m_height * 0.5});
    rects.cursor = Rect{{cursor - 4.0, bar.m_minY}, {9.0, bar.m_height}};
    rects.rangeBody = range ? Rect{{start, bar.m_minY}, {stop - start, bar.m_height}} : Rect{};
    return rects;
}

void SvWaveViewEditHost::pushCursor(int entry) { SvCursor_Push(entry); }
void SvWaveViewEditHost::popCursor() { SvCursor_Pop(); }
void SvWaveViewEditHost::setCursor(int entry) { SvCursor_Set(entry); }

std::string SvWaveViewEditHost::lengthText(int64_t frames) const {
    return m_handler.svFormatter().stringForAudioFrames(frames).value_or(std::to_string(frames));
}
std::string SvWaveViewEditHost::timeText(int64_t frame) const { return m_handler.timeStringForAudioFrame(frame); }
void SvWaveViewEditHost::show(const std::string& label, const std::string& value) {
    SvTooltip_ShowText(m_event, SvTooltip_LabelValue(label, value));
}

void SvWaveViewEditHost::tooltipGain(const SvRegion& region, int kind) { SvTooltip_ShowGain(m_event, region, kind); }
void SvWaveViewEditHost::tooltipFadeLength(const SvRegion& region, bool fadeIn) {
    show("Fade length:", lengthText(fadeIn ? region.fadeInLength() : region.fadeOutLength()));
}
void SvWaveViewEditHost::tooltipMarkerTime(const SvRegionMarker& marker) { show("Time:", timeText(marker.absTime())); }
void SvWaveViewEditHost::tooltipPauseLength(const SvRegionMarker& marker) {
    show("Pause Length:", lengthText(marker.pauseLength()));
}
void SvWaveViewEditHost::tooltipCut(const SvRegion&, int state) {
    SvTooltip_ShowText(m_event, SvTooltip_CutText(state, timeText(m_cutLinePos)));
}
void SvWaveViewEditHost::tooltipTime(int64_t frame) { SvTooltip_ShowText(m_event, timeText(frame)); }
void SvWaveViewEditHost::tooltipTimeRange(int64_t start, int64_t stop) {
    SvTooltip_ShowText(m_event, SvTooltip_LabelValue(timeText(start), timeText(stop)));
}
void SvWaveViewEditHost::tooltipRegionGap(const SvRegion& region) {
    show("Region Gap:", lengthText(region.offsetToPrevRgn()));
}
void SvWaveViewEditHost::tooltipTrim(const SvRegion& region, bool atStart) {
    if (atStart)
        show("Trim at start:", lengthText(region.trimAtBegin()));
    else
        show("Region length:", lengthText(region.audioLength()));
}
void SvWaveViewEditHost::tooltipHide() { SvTooltip_Hide(); }

// The main view's host.

SvMainViewEditHost::SvMainViewEditHost(SvWaveView& view, SvDocWaveHandler& handler, SvWavePlayState* playState)
    : SvWaveViewEditHost(handler, playState), m_view(view) {
    m_view.setRegionGraphDrawer(
        [this](SvRegion& region, SvWaveCanvas& canvas) { SvRgnGraph_Draw(region, *this, canvas, true); });
    m_view.setMarkerLookup([this](const Point& p, int) -> SvRegionMarker* {
        const SvDocData* doc = docData();
        if (doc == nullptr || doc->rgnArray().empty()) return nullptr;
        int part = 0;
        return SvMarker_UnderPoint(*doc->rgnArray().front(), *this, p, &part);
    });
    handler.setRegionHitQueries(
        [this](const SvRegion& region, Point p) {
            SvRgnHit1 hit;
            SvRgnGraph_GetRgnHit(const_cast<SvRegion&>(region), *this, hit, p);
            return hit.code;
        },
        [this](const SvRegion& region, Point p) {
            int part = 0;
            SvMarker_UnderPointOneRgn(region, *this, p, &part);
            return part;
        });
}

int SvMainViewEditHost::waveViewPart(Point p) const { return m_view.getWaveViewPart(p); }
void SvMainViewEditHost::setLastClickedArea(int area) { m_view.setLastClickedArea(area); }
Rect SvMainViewEditHost::playCursorRect(int64_t frame) const { return m_view.playCursorRect_mainView(frame); }
void SvMainViewEditHost::invalidateRegion(const SvRegion& region) { m_view.doInvalidateBounds(region); }
void SvMainViewEditHost::invalidateResponsibilityBounds(const SvRegion& region) {
    m_view.doInvalidateResponsibilityBounds(region);
}
void SvMainViewEditHost::invalidateMarker(const SvRegionMarker& marker) {
    m_view.setNeedsDisplayInRect(rectOnMarkerArea(marker));
    m_view.invalidateTimeBars();
}
void SvMainViewEditHost::invalidateMarkerBar(bool lowerLine) { m_view.invalidateMarkerBar(lowerLine); }
void SvMainViewEditHost::invalidateTimeBars() { m_view.invalidateTimeBars(); }
void SvMainViewEditHost::redrawAll() { m_view.setNeedsDisplay(); }
void SvMainViewEditHost::redrawRect(const Rect& rect) { m_view.setNeedsDisplayInRect(rect); }
void SvMainViewEditHost::displayNow() { m_view.setNeedsDisplay(); }
void SvMainViewEditHost::setRubberbandRect(const Rect& rect) { m_view.setRubberbandRect(rect); }
Rect SvMainViewEditHost::rubberbandRect() const { return m_view.rubberbandRect(); }
void SvMainViewEditHost::setCutLinePos(int64_t frame) {
    SvWaveViewEditHost::setCutLinePos(frame);
    SvWaveView::setCutLinePos(frame);
    m_view.setNeedsDisplay();
}
void SvMainViewEditHost::setTrackingTimeBar(bool tracking) { SvWaveView::setTrackingTimeBar(tracking); }
void SvMainViewEditHost::requestPlayRange(int64_t start, int64_t stop) {
    SvWaveViewEditHost::requestPlayRange(start, stop);
    // The player listens for requests sent by the main view.
    SvPlayerCommand_sendPlayRange(&m_view, start, stop);
}
void SvMainViewEditHost::updatePlayCursor() {
    m_view.updatePlayCursor1();
}
void SvMainViewEditHost::updatePlayRange() { m_view.updatePlayRange(); }
void SvMainViewEditHost::postRegionSelectedOnWave() { m_view.send_rgnSelectedOnWave(); }
void SvMainViewEditHost::mouseMovedOnWave(const SvWaveMouseEvent* event) {
    bool cursorWasSet = false;
    m_view.mouseMovedOnMainWaveView(event, event == nullptr, &cursorWasSet);
}
bool SvMainViewEditHost::isFirstResponder() const { return m_view.isFocused(); }
void SvMainViewEditHost::setDropHighlight(bool on) { m_view.setShowDropHighlight(on); }

bool SvMainViewEditHost::presentTimeFormatMenu(const SvWaveMouseEvent& event) {
    SvDocWaveHandler& handler = this->handler();
    int format = handler.timeFormat();
    int mode = handler.timeMode();
    auto menu = SvTimeFormatMenu_Make(format, [&format](platform::appkit::MenuItem&, int chosen) { format = chosen; });
    menu->addItem(platform::appkit::MenuItem::separator());
    auto modeItem = std::make_unique<platform::appkit::MenuItem>(
        platform::foundation::localizedString("CD Track Time", platform::foundation::kStrLocalized, ""),
        "timeModeSelected:");
    modeItem->setState(mode != 0 ? 1 : 0);
    modeItem->setHandler([&mode](platform::appkit::MenuItem&) { mode = mode != 0 ? 0 : 1; });
    menu->addItem(std::move(modeItem));
    platform::appkit::popUpContextMenu(*menu, m_view, {event.location.x, event.location.y});
    return handler.timeMenuDidClose(format, mode);
}
