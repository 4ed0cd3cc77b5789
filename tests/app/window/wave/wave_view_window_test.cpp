#include <gtest/gtest.h>

#include <cmath>

#include "app/document/region.h"
#include "app/window/wave/region_wave_drawing.h"
#include "app/window/wave/wave_paint.h"
#include "platform/appkit/window.h"
#include "tests/app/window/wave/wave_window_fixture.h"

namespace {

using wavetest::Wave;
using wavetest::WaveWindowTest;

TEST_F(WaveWindowTest, ScreenshotsAtThreeZoomLevels) {
    openThreeRegions(Wave::tone);
    handler.doZoomMax();  // the whole disc
    screenshot("wave_whole_disc");
    handler.setScrollZoom_frameRangeStart(88200 + 300000, 441000, 4);
    screenshot("wave_ten_seconds");
    handler.setScrollZoom_frameRangeStart(88200 + 400000, 294000, 4);
    screenshot("wave_294_frames_per_pixel");
    EXPECT_NEAR(handler.framesPerPixel_main(), 294, 1);
}

bool sameRgb(const platform::appkit::Color& a, const SvColor& b) {
    auto byte = [](double v) { return static_cast<int>(std::lround(v * 255)); };
    return byte(a.red) == byte(b.red) && byte(a.green) == byte(b.green) && byte(a.blue) == byte(b.blue);
}

TEST_F(WaveWindowTest, FullScaleSquareWaveFillsItsChannelRowsButTheTopRow) {
    openDocument({{441000, 0}});
    wavetest::fillOverview(region(0), Wave::square);
    handler.doZoomMax();
    const platform::appkit::Image shot = platform::appkit::Image::fromFile(screenshot("wave_square_full_scale"));
    ASSERT_FALSE(shot.isNull());
    const SvColor wave = SvWave_WaveColor(false);
    const int minX = static_cast<int>(handler.locPixelsFromAudioFrames(region(0).startAbsTime()));
    const int maxX = static_cast<int>(handler.locPixelsFromAudioFrames(region(0).stopAbsTime()));
    ASSERT_GT(maxX - minX, 100);
    const MainviewTrackYRanges& lane = handler.trackYRanges(0);
    for (int channel = 0; channel < lane.numTrackChanns; ++channel) {
        const YRange& row = lane.m_trackChann1[channel];
        // The stroke's half height from the lane's middle: the loudest value
        // scaled to the middle less one row.
        const double mid = std::rint(row.m_minY + row.m_height * 0.5);
        const double half = std::rint(32767 * (mid - row.m_minY - 1) / 32768.0);
        const int firstWaveRow = static_cast<int>(std::max<double>(mid - half, row.m_minY));
        // A stroke to y ends on row y - 1; the next channel's body starts one
        // row above that channel.
        int lastWaveRow = static_cast<int>(std::min<double>(mid + half, row.bottom())) - 1;
        if (channel < lane.numTrackChanns - 1) lastWaveRow -= 1;
        EXPECT_EQ(firstWaveRow, static_cast<int>(row.m_minY) + 1) << "full scale leaves the top row";
        for (int x : {minX + 10, (minX + maxX) / 2, maxX - 10}) {
            for (int y = firstWaveRow; y <= lastWaveRow; ++y)
                EXPECT_TRUE(sameRgb(shot.pixelAt(x, static_cast<int>(kOverviewHeight) + y), wave))
                    << "channel " << channel << " x " << x << " y " << y;
            EXPECT_FALSE(sameRgb(shot.pixelAt(x, static_cast<int>(kOverviewHeight) + firstWaveRow - 1), wave));
        }
        // Outside the region the row keeps the background.
        EXPECT_FALSE(sameRgb(shot.pixelAt(maxX + 20, static_cast<int>(kOverviewHeight + mid)), wave));
    }
}

}  // namespace
