#pragma once
// The editing host over the document window's wave handler: pixel
// arithmetic, layout, modes and editing brackets come from the handler,
// pointers from the cursor table, tooltips from the shared drag tooltip.
// The play cursor and range are kept here until a window controller takes
// them over; the view and the window override what they do themselves
// (redraws, navigation, menus).

#include "app/window/wave/wave_view_host.h"

class SvDocWaveHandler;
class SvWaveView;

// The window controller's play cursor and range as the editing moves them.
class SvWavePlayState {
public:
    virtual ~SvWavePlayState() = default;
    virtual int64_t playCursorPosition() const = 0;
    virtual void setPlayCursorPosition(int64_t frame) = 0;
    // Start 1 and stop 0 mean no range.
    virtual int64_t playRangeStart() const = 0;
    virtual int64_t playRangeStop() const = 0;
    virtual void setPlayRangeStart(int64_t frame) = 0;
    virtual void setPlayRangeStop(int64_t frame) = 0;
    // Steps the play cursor to the next or previous region, index point or
    // track start; a state without a player has nowhere to step.
    virtual void navigate(SvWaveCommand) {}
};

// Play state kept in one place, for a window that has no controller yet.
class SvWavePlayStateStore : public SvWavePlayState {
public:
    int64_t playCursorPosition() const override { return m_cursor; }
    void setPlayCursorPosition(int64_t frame) override { m_cursor = frame; }
    int64_t playRangeStart() const override { return m_start; }
    int64_t playRangeStop() const override { return m_stop; }
    void setPlayRangeStart(int64_t frame) override { m_start = frame; }
    void setPlayRangeStop(int64_t frame) override { m_stop = frame; }

private:
    int64_t m_cursor = 0;
    int64_t m_start = 1;
    int64_t m_stop = 0;
};

class SvWaveViewEditHost : public SvWaveViewHost {
public:
    // Without a play state the host keeps its own.
    explicit SvWaveViewEditHost(SvDocWaveHandler& handler, SvWavePlayState* playState = nullptr)
        : m_handler(handler), m_play(playState != nullptr ? playState : &m_ownPlay) {}
    SvDocWaveHandler& handler() const { return m_handler; }

    // Pixel arithmetic and layout.
    double offsetPixels() const override;
    int64_t absPixelsFromAudioFrames(int64_t frames) const override;
    int64_t audioFramesFromAbsPixels(int64_t pixels) const override;
    double locPixelsFromAudioFrames(int64_t discTime) const override;
    int64_t audioFramesFromLocPixels(double x) const override;
    int64_t numberOfProjectAbsPixels() const override;
    platform::appkit::Rect rectOnRgnAreaOfChannel(const SvRegion& region, int lane, int64_t from,
                                                  int64_t until) const override;
    platform::appkit::Rect rectOnRgnArea(const SvRegion& region) const override;
    platform::appkit::Rect rectOnWholeRgnArea(const SvRegion& region) const override;
    platform::appkit::Rect responsibilityBounds(const SvRegion& region) const override;
    platform::appkit::Rect rectOnMarkerArea(const SvRegionMarker& marker) const override;
    double markerBarBottom(bool lowerLine) const override;
    double graphLineWidth() const override;
    void dragAndScroll(double x) override;
    int waveViewPart(platform::appkit::Point p) const override;

    // The document, the modes and the handler's editing hooks.
    SvDocData* docData() const override;
    bool regionCutModeIsOn() const override;
    bool addMarkersAsTrackStarts() const override;
    bool commandKeyDown() const override;
    bool timeBarUsesTrackTime() const override;
    void invalidateRegion(const SvRegion& region) override;
    void invalidateMarkerBar(bool lowerLine) override;
    void provChange_trackingMarker() override;
    void provChange_trackingRgnMove() override;
    void markersWereMovedInWave() override;
    void rgnsWillBeMovedInWave() override;
    void rgnsWereMovedInWave() override;
    void startEditingAction() override;
    void stopEditingAction() override;
    void displayOverviewAfterRegionsChange() override;
    void refreshPlaylistIfPlaying() override;
    void doubleClickOnBackground() override;
    void regionDoubleClick(SvRegion& region) override;
    void markerDoubleClick(SvRegionMarker& marker) override;
    void deleteKeyWasPressed(int lastClickedArea) override;
    void scrollWheel(double dx, double dy, bool forceHorizontal) override;
    void setCommandKeyHeld(bool held) override;
    void command(SvWaveCommand command) override;
    std::unique_ptr<SvWaveDrag> beginTrimDrag(SvRegion& region, bool atBegin, const SvWaveMouseEvent& down) override;

    // The play cursor and range.
    int64_t playCursorPosition() const override { return m_play->playCursorPosition(); }
    void setPlayCursorPosition(int64_t frame) override { m_play->setPlayCursorPosition(frame); }
    int64_t playRangeStart() const override { return m_play->playRangeStart(); }
    int64_t playRangeStop() const override { return m_play->playRangeStop(); }
    void setPlayRangeStart(int64_t frame) override { m_play->setPlayRangeStart(frame); }
    void setPlayRangeStop(int64_t frame) override { m_play->setPlayRangeStop(frame); }
    void requestPlayRange(int64_t start, int64_t stop) override;
    platform::appkit::Rect playCursorRect(int64_t frame) const override;
    SvTimeBarRects upperTimeBarRects() const override;

    // Pointer and tooltip.
    void pushCursor(int entry) override;
    void popCursor() override;
    void setCursor(int entry) override;
    void setCurrentEvent(const SvWaveMouseEvent* event) override { m_event = event; }
    void tooltipGain(const SvRegion& region, int kind) override;
    void tooltipFadeLength(const SvRegion& region, bool fadeIn) override;
    void tooltipMarkerTime(const SvRegionMarker& marker) override;
    void tooltipPauseLength(const SvRegionMarker& marker) override;
    void tooltipCut(const SvRegion& region, int state) override;
    void tooltipTime(int64_t frame) override;
    void tooltipTimeRange(int64_t start, int64_t stop) override;
    void tooltipRegionGap(const SvRegion& region) override;
    void tooltipTrim(const SvRegion& region, bool atStart) override;
    void tooltipHide() override;
    void setCutLinePos(int64_t frame) override { m_cutLinePos = frame; }
    int64_t cutLinePos() const { return m_cutLinePos; }

private:
    std::string lengthText(int64_t frames) const;
    std::string timeText(int64_t frame) const;
    void show(const std::string& label, const std::string& value);

    SvDocWaveHandler& m_handler;
    SvWavePlayStateStore m_ownPlay;
    SvWavePlayState* m_play;
    const SvWaveMouseEvent* m_event = nullptr;
    int64_t m_cutLinePos = -1;
};

// The editing host of the main wave view: redraws, parts, selection word
// and the drop highlight go to the view; the view gets its region graphs
// drawn and its marker flags found by the editing.
class SvMainViewEditHost : public SvWaveViewEditHost {
public:
    SvMainViewEditHost(SvWaveView& view, SvDocWaveHandler& handler, SvWavePlayState* playState = nullptr);

    int waveViewPart(platform::appkit::Point p) const override;
    platform::appkit::Rect playCursorRect(int64_t frame) const override;
    void invalidateRegion(const SvRegion& region) override;
    void invalidateResponsibilityBounds(const SvRegion& region) override;
    void invalidateMarker(const SvRegionMarker& marker) override;
    void invalidateMarkerBar(bool lowerLine) override;
    void invalidateTimeBars() override;
    void redrawAll() override;
    void redrawRect(const platform::appkit::Rect& rect) override;
    void displayNow() override;
    void setRubberbandRect(const platform::appkit::Rect& rect) override;
    platform::appkit::Rect rubberbandRect() const override;
    void setCutLinePos(int64_t frame) override;
    void setTrackingTimeBar(bool tracking) override;
    // Also asks the window's player, which moves playback there or, when
    // stopped, shows the new place in the transport's numbers and counter.
    void requestPlayRange(int64_t start, int64_t stop) override;
    void updatePlayCursor() override;
    void updatePlayRange() override;
    void postRegionSelectedOnWave() override;
    void mouseMovedOnWave(const SvWaveMouseEvent* event) override;
    bool isFirstResponder() const override;
    void setLastClickedArea(int area) override;
    void setDropHighlight(bool on) override;
    // The time bars' menu: the formats and "CD Track Time"; what the user
    // chose takes effect when it closes.
    bool presentTimeFormatMenu(const SvWaveMouseEvent& event) override;

private:
    SvWaveView& m_view;
};
