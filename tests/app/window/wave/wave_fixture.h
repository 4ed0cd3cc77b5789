#pragma once
// Shared fixture of the wave tests: a document with regions over fake audio
// files, a wave handler linked to it and views that record what the handler
// asks of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/window/wave/wave_handler.h"
#include "tests/app/document/test_support.h"

namespace wavetest {

class FakeWaveViews : public SvWaveViews {
public:
    float width = 1000.0f;
    float height = 300.0f;
    float overWidth = 800.0f;
    float overHeight = 100.0f;
    int clickedArea = 0;
    int mainRedraws = 0, mainDisplays = 0, overRedraws = 0, overDisplays = 0;
    std::vector<platform::appkit::Rect> mainRects, overRects;
    float scrollerValue = -1.0f, scrollerKnob = -1.0f;
    double sliderValue = -1.0;
    double overScroll = -1.0, overZoom = -1.0;
    int catchState = -1;

    float mainViewWidth() const override { return width; }
    float mainViewHeight() const override { return height; }
    void setMainViewNeedsDisplay() override { ++mainRedraws; }
    void setMainViewNeedsDisplayInRect(const platform::appkit::Rect& r) override { mainRects.push_back(r); }
    void displayMainView() override { ++mainDisplays; }
    int lastClickedArea() const override { return clickedArea; }
    bool hasOverview() const override { return true; }
    float overviewWidth() const override { return overWidth; }
    float overviewHeight() const override { return overHeight; }
    void setOverviewNeedsDisplay() override { ++overRedraws; }
    void setOverviewNeedsDisplayInRect(const platform::appkit::Rect& r) override { overRects.push_back(r); }
    void displayOverview() override { ++overDisplays; }
    void setOverviewScrollValue(double scroll, double zoom) override {
        overScroll = scroll;
        overZoom = zoom;
    }
    void setScrollerValue(float value, float knob) override {
        scrollerValue = value;
        scrollerKnob = knob;
    }
    void setZoomSliderValue(double value) override { sliderValue = value; }
    void setCatchButtonState(int state) override { catchState = state; }
};

class FakeWindow : public SvWaveWindowServices {
public:
    int64_t playCursor = 0;
    bool zoomAround = true;
    bool anyPlaying = false;
    bool setLocalAnswer = false;
    int counterUpdates = 0;
    int discInfoDialogs = 0;
    std::vector<std::pair<int, bool>> setLocalQuestions;
    int64_t playCursorPosition() const override { return playCursor; }
    bool anyPlayerIsPlaying() const override { return anyPlaying; }
    bool zoomAroundPlayCursor() const override { return zoomAround; }
    bool timeFormatShouldBeSetLocal(int format, bool changed) override {
        setLocalQuestions.push_back({format, changed});
        return setLocalAnswer;
    }
    void updateCounterDisplay() override { ++counterUpdates; }
    void runDiscInfoDialog() override { ++discInfoDialogs; }
};

// The document as the window controller passes its changes on.
class WaveHost : public SvDocumentHost {
public:
    SvDocWaveHandler* handler = nullptr;
    int structureChanges = 0;
    int markerChanges = 0;
    void dataChange_structureInit() override {
        if (handler != nullptr) handler->dataChange_structureInit();
    }
    void dataChange_structure() override {
        ++structureChanges;
        if (handler != nullptr) handler->dataChange_structure();
    }
    void dataChange_marker() override {
        ++markerChanges;
        if (handler != nullptr) handler->dataChange_marker();
    }
    void dataChange_rgnGraph(bool flag) override {
        if (handler != nullptr) handler->dataChange_rgnGraph(flag);
    }
};

// A document whose regions follow each other with the given gaps (negative:
// overlaps), and a handler over a 1000 x 300 main view and an 800 x 100
// overview.
class WaveTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        handler.setViews(&views);
        handler.setWindowServices(&window);
    }
    void TearDown() override {
        handler.setDocData(nullptr);
        if (doc) {
            doc->setDocument(nullptr);
            doc->takeRgnArray();
        }
        doc.reset();
        SvDocWaveHandler::setCommandKeyHeld(false);
        DocumentTest::TearDown();
    }
    // Links the handler to a document of these regions and lays out the views.
    void openDocument(const std::vector<RegionSpec>& specs) {
        doc = std::make_unique<SvDocData>();
        host.handler = &handler;
        doc->setDocument(&host);
        fillDocument(*doc, specs);
        handler.setDocData(doc.get());
        doc->setWaveHandler(&handler);
        handler.awakeFromNib();
        handler.receive_overFrameDidChange();
        handler.waveChange_audioLength();
    }
    SvRegion& region(size_t index) { return *doc->rgnArray()[index]; }
    SvUndoManager& undo() { return *doc->undoManager(); }
    // Ends the user action: what it registered becomes one undo step.
    void endAction() { undo().endEventGrouping(); }

    FakeWaveViews views;
    FakeWindow window;
    WaveHost host;
    std::unique_ptr<SvDocData> doc;
    SvDocWaveHandler handler;
};

}  // namespace wavetest
