#pragma once
// A document window's wave area drawn off screen: the overview above the
// main wave view, driven by a real wave handler over a document whose
// audio files have overviews filled by the test.

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/document/overview/audio_display.h"
#include "app/document/overview/display_reader.h"
#include "app/window/wave/wave_overview.h"
#include "app/window/wave/wave_tooltip.h"
#include "app/window/wave/wave_view.h"
#include "app/window/wave/wave_view_pair.h"
#include "tests/app/window/wave/wave_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace wavetest {

// The overview values a full-scale square wave gives, or a decaying tone.
enum class Wave { square, tone };

inline void fillOverview(SvRegion& region, Wave wave) {
    SvAudioDisplay* display = region.audioFile()->audioDisplay();
    ASSERT_NE(display, nullptr);
    // The test fills the overview itself: no background read.
    if (display->audioDisplayReader() != nullptr)
        SvAudioDisplayReader::audioDisplayWillBeDeleted(display->audioDisplayReader());
    const int64_t frames = region.audioFile()->audioLength();
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int channel = 0; channel < display->numOfChannels(); ++channel) {
        for (int64_t i = 0; i < frames; ++i) {
            if (wave == Wave::square) {
                samples[i] = (i / 50) % 2 == 0 ? int16_t{32767} : int16_t{-32768};
            } else {
                const double envelope = 0.15 + 0.8 * std::fabs(std::sin(3.0 * M_PI * i / frames + channel));
                samples[i] = static_cast<int16_t>(30000 * envelope * std::sin(2 * M_PI * 220 * i / 44100.0));
            }
        }
        display->feedChannel(samples.data(), frames, 0, channel, true);
    }
    display->markReadToTheEnd();
}

class WaveWindowTest : public WaveTest {
protected:
    static constexpr double kWidth = 1000;
    static constexpr double kOverviewHeight = 100;
    static constexpr double kMainHeight = 300;

    void SetUp() override {
        WaveTest::SetUp();
        guitest::application();
        appWindow = std::make_unique<platform::appkit::Window>(
            platform::appkit::Size{kWidth, kOverviewHeight + kMainHeight}, platform::appkit::WindowStyle::titled);
        overview = appWindow->contentView().addSubview(
            std::make_unique<SvWaveOverview>(SvRect_Make(0, 0, kWidth, kOverviewHeight), &handler));
        mainView = appWindow->contentView().addSubview(
            std::make_unique<SvWaveView>(SvRect_Make(0, kOverviewHeight, kWidth, kMainHeight), &handler));
        pair = std::make_unique<SvWaveViewPair>(mainView, overview);
        handler.setViews(pair.get());
        appWindow->orderFront();
        QApplication::processEvents();
    }
    void TearDown() override {
        SvTooltip_Hide();
        handler.setViews(&views);
        appWindow.reset();
        WaveTest::TearDown();
    }
    // Three regions, the middle one on the lower lane overlapping the third.
    void openThreeRegions(Wave wave) {
        openDocument({{441000, 0}, {300000, 44100}, {220500, -22050}});
        for (size_t i = 0; i < doc->rgnArray().size(); ++i) fillOverview(region(i), wave);
        redraw();
    }
    void redraw() {
        mainView->setNeedsDisplay();
        overview->setNeedsDisplay();
        QApplication::processEvents();
    }
    std::filesystem::path screenshot(const std::string& name) {
        const std::filesystem::path file = guitest::outputFolder("app_window_wave_tests") / (name + ".png");
        redraw();
        EXPECT_TRUE(appWindow->saveSnapshot(file));
        return file;
    }

    std::unique_ptr<platform::appkit::Window> appWindow;
    SvWaveOverview* overview = nullptr;
    SvWaveView* mainView = nullptr;
    std::unique_ptr<SvWaveViewPair> pair;
};

}  // namespace wavetest
