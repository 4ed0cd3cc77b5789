#pragma once
// A document with regions over fake audio files, and a wave view stand-in
// with a plain linear pixel model: `framesPerPixel` frames a pixel, scrolled
// by `offset` pixels; each line has two lanes 60 pixels high under its
// marker bar. It records the pointer stack and the tooltips asked for.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/window/wave/wave_edit_host.h"
#include "tests/app/document/test_support.h"

namespace wave_test {

using platform::appkit::Point;
using platform::appkit::Rect;

class FakeWave : public SvWaveEditHost {
public:
    double framesPerPixel = 100.0;
    double offset = 0.0;
    bool command = false;
    bool trackTime = false;
    SvDocData* doc = nullptr;
    std::vector<int> cursors;  // the pushed entries, innermost last
    int pops = 0;
    std::vector<std::string> tooltips;
    bool tooltipShown = false;
    int markersMoved = 0;

    // Line tops: the marker bar (20 pixels) then lanes 0 and 1.
    static double lineTop(bool lower) { return lower ? 200.0 : 20.0; }
    static double laneTop(bool lower, int lane) { return lineTop(lower) + 20.0 + 60.0 * lane; }

    double offsetPixels() const override { return offset; }
    int64_t absPixelsFromAudioFrames(int64_t frames) const override {
        return static_cast<int64_t>(std::floor(static_cast<double>(frames) / framesPerPixel));
    }
    int64_t audioFramesFromAbsPixels(int64_t pixels) const override {
        return static_cast<int64_t>(static_cast<double>(pixels) * framesPerPixel);
    }
    double locPixelsFromAudioFrames(int64_t discTime) const override {
        return static_cast<double>(discTime) / framesPerPixel - offset;
    }
    int64_t audioFramesFromLocPixels(double x) const override {
        return static_cast<int64_t>((x + offset) * framesPerPixel);
    }
    int64_t numberOfProjectAbsPixels() const override {
        return doc != nullptr ? absPixelsFromAudioFrames(doc->audioLength()) : 0;
    }
    Rect rectOnRgnAreaOfChannel(const SvRegion& region, int lane, int64_t from, int64_t until) const override {
        const double x0 = static_cast<double>(from) / framesPerPixel - offset;
        const double x1 = static_cast<double>(until) / framesPerPixel - offset;
        return Rect{{x0, laneTop(region.isAtBottom(), lane)}, {x1 - x0, 60.0}};
    }
    Rect rectOnRgnArea(const SvRegion& region) const override {
        const Rect lane0 = rectOnRgnAreaOfChannel(region, 0, region.startAbsTime(), region.stopAbsTime());
        return Rect{lane0.origin, {lane0.size.width, 120.0}};
    }
    double markerBarBottom(bool lower) const override { return lineTop(lower) + 20.0; }
    void dragAndScroll(double) override {}
    void pushCursor(int entry) override { cursors.push_back(entry); }
    void popCursor() override {
        ++pops;
        if (!cursors.empty()) cursors.pop_back();
    }
    bool commandKeyDown() const override { return command; }
    bool timeBarUsesTrackTime() const override { return trackTime; }
    void markersWereMovedInWave() override {
        ++markersMoved;
        if (doc != nullptr) doc->dataChange_marker();
    }
    void tooltipGain(const SvRegion&, int kind) override { show("gain" + std::to_string(kind)); }
    void tooltipFadeLength(const SvRegion&, bool fadeIn) override { show(fadeIn ? "fadeIn" : "fadeOut"); }
    void tooltipMarkerTime(const SvRegionMarker&) override { show("time"); }
    void tooltipPauseLength(const SvRegionMarker&) override { show("pause"); }
    void tooltipHide() override { tooltipShown = false; }
    void show(const std::string& what) {
        tooltips.push_back(what);
        tooltipShown = true;
    }

};

// The document model's side of the wave handler, over the same model.
class FakeDocHandler : public SvWaveHandler {
public:
    explicit FakeDocHandler(FakeWave& wave) : m_wave(wave) {}
    bool makeRedBookCompliant() const override { return false; }
    float locPixelsFromAudioFrames(int64_t discTime) const override {
        return static_cast<float>(m_wave.locPixelsFromAudioFrames(discTime));
    }
    SvRegion* responsabilityRgn_atPos(int64_t discTime, bool atBottom) override {
        if (m_wave.doc == nullptr) return nullptr;
        SvRegion* last = nullptr;
        for (const auto& region : m_wave.doc->rgnArray()) {
            if (region->isAtBottom() != atBottom) continue;
            last = region.get();
            const SvRegion* prev = region->prevLineRegion();
            const int64_t from = prev != nullptr ? prev->stopAbsTime() : 0;
            if (discTime >= from && discTime < region->stopAbsTime()) return region.get();
        }
        return last;
    }

private:
    FakeWave& m_wave;
};

class EditTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        doc.setDocument(&docHost);
        wave.doc = &doc;
        doc.setWaveHandler(&docHandler);
    }
    void TearDown() override {
        doc.setWaveHandler(nullptr);
        doc.setDocument(nullptr);
        doc.takeRgnArray();
        DocumentTest::TearDown();
    }
    SvRegion& region(size_t i) { return *doc.rgnArray().at(i); }
    SvUndoManager& undo() { return *doc.undoManager(); }
    // Ends the user action, so that what it registered is one undo step.
    void endAction() { undo().endEventGrouping(); }

    doctest::RecordingHost docHost;
    SvDocData doc;
    FakeWave wave;
    FakeDocHandler docHandler{wave};
};

}  // namespace wave_test
