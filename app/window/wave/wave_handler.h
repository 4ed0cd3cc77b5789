#pragma once
// The document window's wave handler: the model behind the main wave view
// and the overview. It maps frames to pixels in both views, zooms and
// scrolls the visible range, keeps the scroller, the zoom slider and the
// overview's indicator in step, follows the play cursor, holds the vertical
// layout of both views, links to the document data, keeps the editing modes
// and the time display, and saves and restores its display state.
//
// Frames are signed 64-bit counts at 44100 Hz. The main view never widens:
// it keeps the width the window gives it and scrolls by `offsetPixels`.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/document/document_services.h"
#include "app/document/time_format.h"
#include "app/window/wave/wave_cache.h"
#include "app/window/wave/wave_layout.h"
#include "app/window/wave/wave_views.h"
#include "platform/foundation/property_list.h"

namespace platform::appkit {
class Menu;
}
class SvDocData;
class SvRegion;
class SvRegionMarker;
class SvTrackMarker;

// What caused a change of the visible range.
enum SvWaveRangeKind : int {
    kSvWaveRangeZoom = 4,     // zoom steps, slider, wheel
    kSvWaveRangeScroll = 5,   // scroller or overview indicator
    kSvWaveRangeRestore = 7,  // a saved visible range
};

// Hit parts of the zoom scroller.
enum SvScrollerPart : int {
    kSvScrollerPageStart = 1,
    kSvScrollerPageEnd = 3,
    kSvScrollerLineStart = 4,
    kSvScrollerLineEnd = 5,
    kSvScrollerKnob = 0,
};

class SvDocWaveHandler : public SvWaveHandler {
public:
    SvDocWaveHandler();
    ~SvDocWaveHandler() override;
    SvDocWaveHandler(const SvDocWaveHandler&) = delete;
    SvDocWaveHandler& operator=(const SvDocWaveHandler&) = delete;

    // Views, controls and window; null gives quiet defaults. Not owned.
    void setViews(SvWaveViews* views);
    void setWindowServices(SvWaveWindowServices* services);
    SvWaveViews& views() const { return *m_views; }
    SvWaveWindowServices& windowServices() const { return *m_window; }
    // What the window does once its views exist: the layouts of both views
    // and the catch button.
    void awakeFromNib();

    // ---- Conversions (main view unless named for the overview) ----
    int64_t absPixelsFromAudioFrames(int64_t frames) const;
    int64_t audioFramesFromAbsPixels(int64_t pixels) const;
    float locPixelsFromAudioFrames(int64_t frames) const override;
    int64_t audioFramesFromLocPixels(float x) const;
    float pixelFromAudioFrame_overview(int64_t frames) const;
    int64_t audioFrameFromPixel_overview(float x) const;
    int64_t offsetPixels() const { return m_offsetPixels; }
    void setOffsetPixels(int64_t pixels) { m_offsetPixels = pixels; }
    double startVisibleAbsPixel() const { return static_cast<double>(m_offsetPixels); }
    float visibleWaveRangeWidth1() const { return m_views->mainViewWidth(); }
    float usedOverviewWidth() const { return m_views->overviewWidth(); }
    float currOverviewHeight() const { return m_views->overviewHeight(); }
    int64_t visibleAudioRangeStart() const;
    int64_t visibleAudioRangeLength() const;
    int64_t numberOfProjectAbsPixels() const;
    double framesPerPixel_main() const { return m_fpp_main; }
    void setFramesPerPixel_main(double fpp);
    bool framesPerPixelMainIsDefined() const { return m_fpp_main_isDefined; }
    double framesPerPixel_over() const { return m_fpp_over; }
    bool framesPerPixelOverIsDefined() const { return m_fpp_over_isDefined; }
    // The project length (0 without a document).
    int64_t projectLength() const;

    // ---- Scroll and zoom ----
    bool scrollToAbsPixel2(int64_t pixel);
    bool scrollToAbsPixel(int64_t pixel);
    bool scrollToAbsPixel_dragAndScroll(int64_t pixel);
    void setScrollZoom_frameRangeStart(int64_t start, int64_t length, int kind);
    void setScrollZoom_probPos(double startFraction, double lengthFraction, int kind);
    void doZoomMenu_zoomValue(double zoom, int64_t aroundFrame, bool forceChange);
    void doZoomMenu(double zoom);
    void doZoomIn();
    void doZoomOut();
    void doZoomMax();
    void doZoomMin();
    // The zoom slider's action with its new value.
    void doZoomSlider(double sliderValue);
    // The scroller's action with its value, knob proportion and hit part.
    void doZoomScroller(float value, float knobProportion, int hitPart);
    void doIndicatorDrag_scrollValue(double scrollValue, double zoomValue);
    // The vertical zoom control's action with its level (counted from 1).
    void doVerticalZoom(int controlZoomLevel);
    double zoomSlider_doubleValue() const { return m_zoomSliderValue; }
    void zoomSlider_setDoubleValue(double value);
    void scrollWheel2(float deltaX, float deltaY, bool forceHorizontal);
    void updatePlayCursor(bool forced);
    bool showAudioFramePosition(int64_t frame);
    void dragAndScroll(float x);
    void waveChange_audioLength();
    void update_framesPerPixel_over();
    void update_scrollerAndZoomSlider();
    void displayOverviewAfterRegionsChange() { m_views->displayOverview(); }
    // Two more redraws of the main view while playback is active.
    static void setDoOneRedrawMore();
    static int pendingExtraRedraws();
    platform::appkit::Rect indicatorRect() const;
    void updateIndicatorHeight();
    YRange indicatorYRange() const { return m_indicatorYRange; }
    void receive_overFrameDidChange();
    void receive_mainWaveViewFrameChanged();
    int vertZoomLevel() const { return m_vertZoomLevel; }
    float graphLineWidth() const;
    // The scroller's knob as last set, and its smallest proportion.
    float scrollerValue() const { return m_scrollerValue; }
    float scrollerKnobProportion() const { return m_scrollerKnob; }
    float scrollerMinimumKnobProportion() const { return m_scrollerMinKnob; }

    // ---- Layout records ----
    const MainViewYRanges& mainViewYRanges() const { return m_mainViewYRanges; }
    const OverviewYRanges& overviewYRanges() const { return m_overViewYRanges; }
    // The main view's lane record: lane 0 for 0 or less, else lane 1.
    const MainviewTrackYRanges& trackYRanges(int line) const;

    // ---- Rectangles in the main view ----
    platform::appkit::Rect responsibilityBoundsFrom(int64_t from, int64_t until, int line) const;
    platform::appkit::Rect setTrackYRangeOn(platform::appkit::Rect rect, int line) const;
    platform::appkit::Rect rectOnRgnAreaFrom(int64_t from, int64_t until, int line) const;
    platform::appkit::Rect rectOnRgnAreaFrom(int64_t from, int64_t until) const;
    platform::appkit::Rect rectOnTimeBarFrom(int64_t from, int64_t until, int line) const;
    platform::appkit::Rect rectOnRgnAreaOfChannel1(const YRange& channel, int64_t from, int64_t until) const;
    platform::appkit::Rect rectOnMarkerAreaFrom(int64_t from, int64_t until, int line) const;
    // The dashed cut line's x and vertical extent; nothing without a zoom.
    struct CutLine {
        float x = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };
    std::optional<CutLine> cutLineOnRgnAreaAt(int64_t frame, int line) const;
    platform::appkit::Rect boundsForRegions(const std::vector<SvRegion*>& regions) const;
    SvRegion* responsabilityRgn_atPos(int64_t discTime, bool atBottom) override;
    void invalidateOnMainView(const SvRegion* region);
    void invalidateOnOverview(const SvRegion* region);
    void displayWaveView() override { m_views->displayMainView(); }
    void displayWaveOverview() override { m_views->displayOverview(); }
    void displayWindowIfNeeded() { m_views->displayWindowIfNeeded(); }

    // ---- Document link ----
    // Weak both ways: the handler drops the document data when it announces
    // its end. The window also gives the document data this handler
    // (`SvDocData::setWaveHandler`), which drops it when the handler goes.
    void setDocData(SvDocData* docData);
    SvDocData* docData() const { return m_docData; }
    void set_DocDataRef_toNil();
    void addReceiver_invalidateWaveHandlerRef(const void* observer, std::function<void()> handler) const;

    // Pass-through to the document data; empty, nothing or false without one.
    std::vector<SvRegion*> rgnArray() const;
    std::vector<SvRegionMarker*> sortedMarkers() const;
    std::vector<SvRegionMarker*> selectedMarkers() const;
    std::vector<SvRegion*> selectedRegions() const;
    std::vector<SvTrackMarker*> tracksArray() const;
    void unselectAllMarkers();
    bool cutIsPossibleForRegion(const SvRegion* region, int64_t discTime) const;
    bool cutRegion(const SvRegion* region, int64_t discTime, bool doCreateTrack);
    SvFormatter& svFormatter() { return m_formatter; }

    // ---- Editing modes ----
    // Both getters answer the opposite of the stored value while Command is held.
    bool addMarkersAsTrackStarts() const;
    void setAddMarkersAsTrackStarts(bool flag) { m_addMarkersAsTrackStarts = flag; }
    bool regionCutModeIsOn() const;
    void setRegionCutModeOn(bool flag) { m_regionCutModeIsOn = flag; }
    bool makeRedBookCompliant() const override { return m_makeRedBookCompliant; }
    void setMakeRedBookCompliant(bool flag) { m_makeRedBookCompliant = flag; }
    bool toggleCddaCompliant();
    // The document window keeps this up to date with the modifier keys.
    static void setCommandKeyHeld(bool held);
    static bool commandKeyHeld();

    // ---- Playback and catch ----
    void playbackWillStart();
    void playbackWillStop();
    static bool playbackIsActive();
    void setCursorFollowsPlay(bool value, bool asDefault);
    bool cursorFollowsPlay() const { return m_cursorFollowsPlay; }
    bool cursorFollowsPlayDefault() const { return m_cursorFollowsPlayDefault; }
    void refreshCatchButton();
    void doToggleCatch();
    void doErasePlayRange() { m_views->setMainViewNeedsDisplay(); }

    // ---- Document changes ----
    void dataChange_structureInit();
    void dataChange_structure();
    void dataChange_marker();
    void dataChange_rgnGraph(bool flag);
    void dataChange_waveDisplay();
    void dataChange_text();
    void provChange_trackingRgnTrim();
    void provChange_trackingRgnMove();
    void provChange_trackingMarker();
    void willUndoChanges() override;
    void didUndoChanges() override;

    // ---- Edit hooks of the wave view and region editing ----
    void rgnsWillBeMovedInWave();
    void rgnsWereMovedInWave();
    bool isInRgnsWereMovedInWave() const { return m_isInRgnsWereMovedInWave; }
    // The marker change is announced once the drag is back in the run loop.
    void markersWereMovedInWave();
    void deleteKeyWasPressed();
    void doubleClickOnBackground();
    void regionDoubleClick(SvRegion& region) { m_window->runRegionInfoDialog(region); }
    void markerDoubleClick(SvRegionMarker& marker) { m_window->runMarkerInfoDialog(marker); }
    void startEditingAction() {}
    void stopEditingAction() {}
    void doSelectRegion(SvRegion* region) override;
    void doDeselectRegion(SvRegion* region) override;
    void selectionDidChange_markers() override;
    void invalidateMarkerBars() override { m_views->invalidateMarkerBars(); }

    // ---- Time display ----
    int timeFormat() const { return m_formatter.timeFormat(); }
    bool setTimeFormat(int format);
    int timeMode() const { return m_timeMode; }
    bool setTimeMode(int mode);
    bool timeBarUsesTrackTime() const { return m_timeMode != 0; }
    std::string timeStringForAudioFrame(int64_t frame) const;
    // The user picked a format in the time menu.
    void timeFormatSelected(int format);
    void timeFormatWasChangedGlobally(int format);
    // The "CD Track Time" item or button with its state (1 on).
    void timeModeSelected(int senderState);
    // After the time menu closed with this format and mode; answers
    // whether anything changed or the controller's answer.
    bool timeMenuDidClose(int format, int mode);
    // The corner button's menu: "Time Format" with the formats, the current
    // one checked, and "CD Track Time", on in track time.
    std::unique_ptr<platform::appkit::Menu> settingsMenu1();

    // ---- Saved display state ----
    platform::foundation::PropertyList stateDataSaverDict() const;
    void setFromStateDataSaverDict(const platform::foundation::PropertyList* dict);
    void setVisibleRangeState(const platform::foundation::PropertyList& dict);
    void setCatchState(bool on);

    // ---- Wave caches, one per region ----
    SvWaveCache& waveCacheFor(const SvRegion* region);
    void resetMainViewCache(SvRegion* region) override;
    // Drops the region's paths and redraws it in both views.
    void updateRegionDisplay(const SvRegion* region) override;
    // Forgets the caches of regions no longer in the document.
    void pruneWaveCaches();

    // ---- Region parts under a main-view point ----
    // The region's graph element code and its marker part at a point; the
    // region editing installs them, until then both answer -1.
    using RegionPointQuery = std::function<int(const SvRegion&, platform::appkit::Point)>;
    void setRegionHitQueries(RegionPointQuery regionHitCode, RegionPointQuery markerPartUnderPoint);
    int regionHitCode(const SvRegion& region, platform::appkit::Point point) const;
    int markerPartUnderPoint(const SvRegion& region, platform::appkit::Point point) const;

private:
    void computeMainLayout();
    void computeOverviewLayout();
    void markMainViewForRangeChange(int kind);
    static bool isUserKind(int kind) { return kind == 2 || kind == 4 || kind == 5; }
    void stepZoom(int step);

    SvWaveViews* m_views;
    SvWaveWindowServices* m_window;

    int64_t m_offsetPixels = 0;
    double m_fpp_main = 1.0;
    bool m_fpp_main_isDefined = false;
    double m_fpp_over = 1.0;
    bool m_fpp_over_isDefined = false;
    float m_lastOverviewWidth = -1.0f;
    bool m_trackingScroller = false;
    bool m_trackingZoomSlider = false;
    bool m_trackingIndicator = false;
    int m_vertZoomLevel = 0;
    YRange m_indicatorYRange;
    MainViewYRanges m_mainViewYRanges;
    OverviewYRanges m_overViewYRanges;
    float m_mainFrameHeight = 0.0f;
    double m_zoomSliderValue = 1.0;
    float m_scrollerValue = 0.0f;
    float m_scrollerKnob = 1.0f;
    float m_scrollerMinKnob = 0.0f;

    SvDocData* m_docData = nullptr;
    bool m_cursorFollowsPlay = true;
    bool m_cursorFollowsPlayDefault = true;
    SvFormatter m_formatter;
    int m_timeMode = 0;
    bool m_addMarkersAsTrackStarts = true;
    bool m_regionCutModeIsOn = false;
    bool m_makeRedBookCompliant = false;
    bool m_isInRgnsWereMovedInWave = false;
    uint64_t m_markerChangeTimer = 0;

    std::unordered_map<const SvRegion*, std::unique_ptr<SvWaveCache>> m_waveCaches;
    RegionPointQuery m_regionHitCode;
    RegionPointQuery m_markerPartUnderPoint;
};
