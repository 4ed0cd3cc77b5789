// The wave handler's document link, editing modes, playback catch,
// reactions to document changes, edit hooks, time display and saved state.

#include "app/window/wave/wave_handler.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "app/document/doc_data.h"
#include "app/document/plist_forms.h"
#include "app/window/wave/region_geometry.h"
#include "app/window/wave/wave_view.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"

using platform::foundation::NotificationCenter;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

// Process-wide display state of all document windows (main thread only).
bool g_playbackActive = false;
bool g_commandKeyHeld = false;
bool g_changesDuringUndo = false;

SvWaveViews& quietViews() {
    static SvWaveViews views;
    return views;
}

SvWaveWindowServices& quietWindow() {
    static SvWaveWindowServices services;
    return services;
}

constexpr std::chrono::milliseconds kMarkerAnnounceDelay{10};

constexpr const char* kVisRangeStart = "sv_WaveHandlerState_visRangeStart";
constexpr const char* kVisRangeStop = "sv_WaveHandlerState_visRangeStop";
constexpr const char* kVisRangeTotal = "sv_WaveHandlerState_visRangeTotal";
constexpr const char* kCatchActive = "sv_WaveHandlerState_catchActive";
constexpr const char* kTimeFormat = "sv_WaveHandlerState_timeFormat";
constexpr const char* kTimeMode = "sv_WaveHandlerState_timeMode";

constexpr int kDefaultTimeFormat = 5;  // min:sec:CD frames

}  // namespace

SvDocWaveHandler::SvDocWaveHandler() : m_views(&quietViews()), m_window(&quietWindow()) {
    m_formatter.setTimeFormat(kDefaultTimeFormat);
}

SvDocWaveHandler::~SvDocWaveHandler() {
    send_invalidateWaveHandlerRef();
    set_DocDataRef_toNil();
    if (m_markerChangeTimer != platform::foundation::kNoTimer)
        platform::foundation::mainRunLoop().cancelTimer(m_markerChangeTimer);
}

void SvDocWaveHandler::setViews(SvWaveViews* views) { m_views = views != nullptr ? views : &quietViews(); }

void SvDocWaveHandler::setWindowServices(SvWaveWindowServices* services) {
    m_window = services != nullptr ? services : &quietWindow();
}

// ---- Document link ----

void SvDocWaveHandler::setDocData(SvDocData* docData) {
    if (docData == nullptr) {
        set_DocDataRef_toNil();
        return;
    }
    if (m_docData != nullptr) NotificationCenter::defaultCenter().removeObserver(this);
    docData->addReceiver_invalidateDocDataRef(this, [this] { m_docData = nullptr; });
    m_docData = docData;
}

void SvDocWaveHandler::set_DocDataRef_toNil() {
    m_docData = nullptr;
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SvDocWaveHandler::addReceiver_invalidateWaveHandlerRef(const void* observer,
                                                            std::function<void()> handler) const {
    if (!handler) return;
    NotificationCenter::defaultCenter().addObserver(
        observer, SvNotification_invalidateWaveHandlerRef, static_cast<const SvWaveHandler*>(this),
        [handler = std::move(handler)](const platform::foundation::Notification&) { handler(); });
}

std::vector<SvRegion*> SvDocWaveHandler::rgnArray() const {
    std::vector<SvRegion*> regions;
    if (m_docData == nullptr) return regions;
    for (const auto& region : m_docData->rgnArray()) regions.push_back(region.get());
    return regions;
}

std::vector<SvRegionMarker*> SvDocWaveHandler::sortedMarkers() const {
    return m_docData != nullptr ? m_docData->sortedMarkers() : std::vector<SvRegionMarker*>{};
}

std::vector<SvRegionMarker*> SvDocWaveHandler::selectedMarkers() const {
    return m_docData != nullptr ? m_docData->selectedMarkers() : std::vector<SvRegionMarker*>{};
}

std::vector<SvRegion*> SvDocWaveHandler::selectedRegions() const {
    return m_docData != nullptr ? m_docData->selectedRegions() : std::vector<SvRegion*>{};
}

std::vector<SvTrackMarker*> SvDocWaveHandler::tracksArray() const {
    std::vector<SvTrackMarker*> tracks;
    if (m_docData == nullptr) return tracks;
    for (const auto& track : m_docData->tracksArray()) tracks.push_back(track.get());
    return tracks;
}

void SvDocWaveHandler::unselectAllMarkers() {
    if (m_docData != nullptr) m_docData->unselectAllMarkers();
}

bool SvDocWaveHandler::cutIsPossibleForRegion(const SvRegion* region, int64_t discTime) const {
    return m_docData != nullptr && m_docData->cutIsPossibleForRegion(region, discTime);
}

bool SvDocWaveHandler::cutRegion(const SvRegion* region, int64_t discTime, bool doCreateTrack) {
    return m_docData != nullptr && m_docData->cutRegion(region, discTime, doCreateTrack);
}

// ---- Editing modes ----

bool SvDocWaveHandler::addMarkersAsTrackStarts() const {
    return g_commandKeyHeld ? !m_addMarkersAsTrackStarts : m_addMarkersAsTrackStarts;
}

bool SvDocWaveHandler::regionCutModeIsOn() const {
    return g_commandKeyHeld ? !m_regionCutModeIsOn : m_regionCutModeIsOn;
}

bool SvDocWaveHandler::toggleCddaCompliant() {
    m_makeRedBookCompliant = !m_makeRedBookCompliant;
    return m_makeRedBookCompliant;
}

void SvDocWaveHandler::setCommandKeyHeld(bool held) { g_commandKeyHeld = held; }

bool SvDocWaveHandler::commandKeyHeld() { return g_commandKeyHeld; }

// ---- Playback and catch ----

void SvDocWaveHandler::playbackWillStart() {
    m_cursorFollowsPlay = m_cursorFollowsPlayDefault;
    refreshCatchButton();
    g_playbackActive = true;
    m_views->setMainViewNeedsDisplay();
    setDoOneRedrawMore();
}

void SvDocWaveHandler::playbackWillStop() { g_playbackActive = false; }

bool SvDocWaveHandler::playbackIsActive() { return g_playbackActive; }

void SvDocWaveHandler::setCursorFollowsPlay(bool value, bool asDefault) {
    m_cursorFollowsPlay = value;
    if (asDefault) m_cursorFollowsPlayDefault = value;
    refreshCatchButton();
}

void SvDocWaveHandler::refreshCatchButton() { m_views->setCatchButtonState(m_cursorFollowsPlay ? 1 : 0); }

void SvDocWaveHandler::doToggleCatch() {
    setCursorFollowsPlay(!m_cursorFollowsPlay, true);
    if (m_cursorFollowsPlay && !m_window->anyPlayerIsPlaying())
        showAudioFramePosition(m_window->playCursorPosition());
}

// ---- Document changes ----

void SvDocWaveHandler::dataChange_structureInit() {
    waveChange_audioLength();
    pruneWaveCaches();
    m_views->displayMainView();
    m_views->displayOverview();
}

void SvDocWaveHandler::dataChange_structure() {
    if (SvDocData::atUndoOrRedo()) {
        g_changesDuringUndo = true;
        return;
    }
    waveChange_audioLength();
    pruneWaveCaches();
    m_views->displayOverview();
    m_views->displayMainView();
}

void SvDocWaveHandler::dataChange_marker() {
    if (SvDocData::atUndoOrRedo()) {
        g_changesDuringUndo = true;
        return;
    }
    m_views->setMainViewNeedsDisplay();
    m_views->setOverviewNeedsDisplay();
}

void SvDocWaveHandler::dataChange_rgnGraph(bool flag) {
    if (SvDocData::atUndoOrRedo()) {
        g_changesDuringUndo = true;
        return;
    }
    if (!flag) m_views->setMainViewNeedsDisplay();
}

void SvDocWaveHandler::dataChange_waveDisplay() {
    m_views->setMainViewNeedsDisplay();
    m_views->setOverviewNeedsDisplay();
}

void SvDocWaveHandler::dataChange_text() { m_views->invalidateMarkerBars(); }

void SvDocWaveHandler::provChange_trackingRgnTrim() {
    if (m_docData != nullptr) m_docData->provChange_fromAbsPosition();
    waveChange_audioLength();
    m_views->displayOverview();
    m_views->displayMainView();
}

void SvDocWaveHandler::provChange_trackingRgnMove() {
    if (m_docData != nullptr) m_docData->provChange_fromOffsetToPrev();
    waveChange_audioLength();
    m_views->displayOverview();
    m_views->displayMainView();
}

void SvDocWaveHandler::provChange_trackingMarker() { m_views->displayOverview(); }

void SvDocWaveHandler::willUndoChanges() { g_changesDuringUndo = false; }

void SvDocWaveHandler::didUndoChanges() {
    // One recomputation for the whole undo, not one per partial change.
    if (!g_changesDuringUndo) return;
    waveChange_audioLength();
    pruneWaveCaches();
    setDoOneRedrawMore();
}

// ---- Edit hooks ----

void SvDocWaveHandler::rgnsWillBeMovedInWave() {
    if (m_docData == nullptr) return;
    m_docData->setAutoFadeIfNotIntersecting();
    m_docData->undoMgr_rgnsWillMove();
}

void SvDocWaveHandler::rgnsWereMovedInWave() {
    m_isInRgnsWereMovedInWave = true;
    if (m_docData != nullptr) {
        m_docData->dataChange_structure();
        m_docData->undoMgr_rgnsDidMove();
    }
    setDoOneRedrawMore();
    m_isInRgnsWereMovedInWave = false;
}

void SvDocWaveHandler::markersWereMovedInWave() {
    auto& loop = platform::foundation::mainRunLoop();
    if (m_markerChangeTimer != platform::foundation::kNoTimer) loop.cancelTimer(m_markerChangeTimer);
    m_markerChangeTimer = loop.scheduleOnce(kMarkerAnnounceDelay, [this] {
        m_markerChangeTimer = platform::foundation::kNoTimer;
        if (m_docData != nullptr) m_docData->dataChange_marker();
    });
}

void SvDocWaveHandler::deleteKeyWasPressed() {
    if (m_docData != nullptr) {
        switch (m_views->lastClickedArea()) {
        case kSvClickedMarkerBar:
            m_docData->deleteSelectedMarkers_updateData();
            break;
        case kSvClickedRegionArea:
            m_docData->deleteSelectedRgns_updateData();
            break;
        default:
            break;
        }
    }
    setDoOneRedrawMore();
}

void SvDocWaveHandler::doubleClickOnBackground() { m_window->runDiscInfoDialog(); }

void SvDocWaveHandler::doSelectRegion(SvRegion* region) {
    if (region != nullptr) SvRgn_SetSelected(*region, *this, true);
}

void SvDocWaveHandler::doDeselectRegion(SvRegion* region) {
    if (region != nullptr) SvRgn_SetSelected(*region, *this, false);
}

void SvDocWaveHandler::selectionDidChange_markers() { m_views->invalidateMarkerBars(); }

// ---- Time display ----

bool SvDocWaveHandler::setTimeFormat(int format) {
    if (!m_formatter.setTimeFormat(format)) return false;
    m_window->updateCounterDisplay();
    return true;
}

bool SvDocWaveHandler::setTimeMode(int mode) {
    m_timeMode = mode;
    m_window->updateCounterDisplay();
    return true;
}

std::string SvDocWaveHandler::timeStringForAudioFrame(int64_t frame) const {
    if (m_timeMode == 1 && m_docData != nullptr) frame = m_docData->discTimeToTrackTime(frame);
    return m_formatter.stringForAudioFrames(frame).value_or(std::string());
}

void SvDocWaveHandler::timeFormatSelected(int format) {
    const bool changed = format != timeFormat();
    if (!m_window->timeFormatShouldBeSetLocal(format, changed)) return;
    setTimeFormat(format);
    m_views->setMainViewNeedsDisplay();
}

void SvDocWaveHandler::timeFormatWasChangedGlobally(int format) {
    if (format == timeFormat()) return;
    setTimeFormat(format);
    m_views->setMainViewNeedsDisplay();
}

void SvDocWaveHandler::timeModeSelected(int senderState) {
    const int mode = senderState == 1 ? 0 : 1;
    if (mode == m_timeMode) return;
    setTimeMode(mode);
    m_views->setMainViewNeedsDisplay();
}

bool SvDocWaveHandler::timeMenuDidClose(int format, int mode) {
    const bool formatChanged = format != timeFormat() && setTimeFormat(format);
    bool modeChanged = false;
    if (mode != m_timeMode) modeChanged = setTimeMode(mode);
    const bool setLocal = m_window->timeFormatShouldBeSetLocal(timeFormat(), formatChanged);
    if (setLocal) setTimeFormat(format);
    return formatChanged || modeChanged || setLocal;
}

// ---- Saved display state ----

PropertyList SvDocWaveHandler::stateDataSaverDict() const {
    PlistDictionary dict;
    if (m_views->hasOverview()) {
        const int64_t visible = visibleAudioRangeLength();
        const int64_t total = projectLength();
        if (visible > 0 && total > 0) {
            const auto start = static_cast<double>(visibleAudioRangeStart());
            sv::setDouble(dict, kVisRangeStart, start);
            sv::setDouble(dict, kVisRangeStop, start + static_cast<double>(visible));
            sv::setDouble(dict, kVisRangeTotal, static_cast<double>(total));
        }
        sv::setBoolean(dict, kCatchActive, m_cursorFollowsPlay);
    }
    sv::setLong(dict, kTimeFormat, timeFormat());
    sv::setLong(dict, kTimeMode, m_timeMode);
    return PropertyList(std::move(dict));
}

void SvDocWaveHandler::setFromStateDataSaverDict(const PropertyList* dict) {
    if (dict == nullptr) return;
    bool found = false;
    const int format = sv::getLong(*dict, kTimeFormat, &found);
    if (found && format != 0) setTimeFormat(format);
    const int mode = sv::getLong(*dict, kTimeMode, &found);
    if (found && mode != 0) setTimeMode(mode);
}

void SvDocWaveHandler::setVisibleRangeState(const PropertyList& dict) {
    bool hasStart = false, hasStop = false, hasTotal = false;
    const double start = sv::getDouble(dict, kVisRangeStart, &hasStart);
    const double stop = sv::getDouble(dict, kVisRangeStop, &hasStop);
    const double total = sv::getDouble(dict, kVisRangeTotal, &hasTotal);
    if (!hasStart || !hasStop || !hasTotal) return;
    // Written this way, a NaN fails every test and is ignored.
    if (!(total >= 1.0 && start >= 0.0 && start <= total && stop >= 0.0 && stop <= total && start <= stop)) return;
    waveChange_audioLength();
    setScrollZoom_probPos(start / total, (stop - start) / total, kSvWaveRangeRestore);
}

void SvDocWaveHandler::setCatchState(bool on) {
    m_cursorFollowsPlay = on;
    refreshCatchButton();
}

// ---- Wave caches ----

SvWaveCache& SvDocWaveHandler::waveCacheFor(const SvRegion* region) {
    auto& slot = m_waveCaches[region];
    if (!slot) slot = std::make_unique<SvWaveCache>();
    return *slot;
}

void SvDocWaveHandler::resetMainViewCache(SvRegion* region) {
    const auto found = m_waveCaches.find(region);
    if (found != m_waveCaches.end()) found->second->resetMainViewCache();
}

void SvDocWaveHandler::updateRegionDisplay(const SvRegion* region) {
    if (region != nullptr) SvRgn_UpdateDisplay(*region, *this);
}

void SvDocWaveHandler::pruneWaveCaches() {
    // A region that went away must not hand its paths to a new region that
    // happens to get the same address.
    std::unordered_set<const SvRegion*> live;
    if (m_docData != nullptr)
        for (const auto& region : m_docData->rgnArray()) live.insert(region.get());
    std::erase_if(m_waveCaches, [&](const auto& entry) { return !live.contains(entry.first); });
}

// ---- Region parts under a point ----

void SvDocWaveHandler::setRegionHitQueries(RegionPointQuery regionHitCode, RegionPointQuery markerPartUnderPoint) {
    m_regionHitCode = std::move(regionHitCode);
    m_markerPartUnderPoint = std::move(markerPartUnderPoint);
}

int SvDocWaveHandler::regionHitCode(const SvRegion& region, platform::appkit::Point point) const {
    return m_regionHitCode ? m_regionHitCode(region, point) : -1;
}

int SvDocWaveHandler::markerPartUnderPoint(const SvRegion& region, platform::appkit::Point point) const {
    return m_markerPartUnderPoint ? m_markerPartUnderPoint(region, point) : -1;
}
