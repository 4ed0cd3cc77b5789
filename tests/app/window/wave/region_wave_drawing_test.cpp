#include "app/window/wave/region_wave_drawing.h"

#include <gtest/gtest.h>

#include "app/document/region.h"
#include "app/window/wave/wave_paint.h"
#include "tests/app/window/wave/recording_canvas.h"
#include "tests/app/window/wave/wave_window_fixture.h"

namespace {

using wavetest::WaveTest;

const YRange kLane{35, 57};  // mid = 64

// The vertical extent of each stroke of a path (the last one is the centre line).
std::vector<std::pair<double, double>> strokes(const SvWavePath& path) {
    std::vector<std::pair<double, double>> found;
    for (const auto& line : path.polylines)
        if (line.size() == 2 && line[0].x == line[1].x) found.push_back({line[0].y, line[1].y});
    return found;
}

TEST(RegionWavePaths, OverviewValuesGiveOneStrokePerColumnEachValueOnce) {
    SvWave_SetVerticalZoomLevel(0);
    // Complements of magnitudes: -v - 1 is the peak.
    const int16_t values[] = {-1, -16385, -1, -32768, -8193, -1};
    const auto path = SvWave_PathFromOverviewValues(values, 6, 0, 2.0, kLane, 10, 13);
    ASSERT_TRUE(path);
    const auto columns = strokes(*path);
    ASSERT_EQ(columns.size(), 3u);
    const double scale = (64 - 35 - 1) / 32768.0;
    // Columns take values 0-1, 2-3, 4-5.
    EXPECT_EQ(columns[0], std::make_pair(64 - std::rint(16384 * scale), 64 + std::rint(16384 * scale)));
    EXPECT_EQ(columns[1], std::make_pair(64 - std::rint(32767 * scale), 64 + std::rint(32767 * scale)));
    EXPECT_EQ(columns[2], std::make_pair(64 - std::rint(8192 * scale), 64 + std::rint(8192 * scale)));
    // Each column at x + 0.5; the centre line closes the path.
    EXPECT_EQ(path->polylines[0][0].x, 10.5);
    const auto& centre = path->polylines.back();
    EXPECT_EQ(centre[0].x, 10);
    EXPECT_EQ(centre[1].x, 13);
    EXPECT_EQ(centre[0].y, 63.5);
}

TEST(RegionWavePaths, VerticalZoomMultipliesTheStrokes) {
    const int16_t value[] = {1000, 1000};
    const double scale = (64 - 35 - 3) / 32768.0;
    struct Case {
        int level;
        double multiplier;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{7, 1}}) {
        SvWave_SetVerticalZoomLevel(c.level);
        const auto path = SvWave_PathFromPixelValues(value, 40, kLane, 0, 1);
        EXPECT_EQ(strokes(*path)[0].first, 64 - std::rint(1000 * scale * c.multiplier)) << c.level;
    }
    SvWave_SetVerticalZoomLevel(0);
}

TEST(RegionWavePaths, AtTwentyFramesPerPixelAPolylineAboveStrokes) {
    const int16_t values[] = {100, -200, 300};
    const auto polyline = SvWave_PathFromPixelValues(values, 20, kLane, 0, 3);
    ASSERT_EQ(polyline->polylines.size(), 2u);  // the polyline and the centre line
    EXPECT_EQ(polyline->polylines[0].size(), 4u);  // the move and one point per column
    const auto columns = SvWave_PathFromPixelValues(values, 20.01, kLane, 0, 3);
    EXPECT_EQ(strokes(*columns).size(), 3u);  // one stroke per column
    EXPECT_FALSE(SvWave_PathFromPixelValues(nullptr, 20, kLane, 0, 3));
}

class RegionWaveDrawing : public WaveTest {};

TEST_F(RegionWaveDrawing, OverviewDataFromOneHundredFortySevenFramesPerPixel) {
    openDocument({{441000, 0}});
    wavetest::fillOverview(region(0), wavetest::Wave::square);
    const SvRegion& r = region(0);
    const SvRect clip = SvRect_Make(0, 0, 100000, 300);
    // The per-pixel values of these test files cannot be read: a path
    // shows that the overview data was chosen.
    struct Case {
        int64_t pixels;
        bool overviewData;
    };
    for (const Case c : {Case{441000 / 147, true}, Case{441000 / 147 + 1, false}, Case{441000 / 300, true}}) {
        EXPECT_EQ(static_cast<bool>(SvRgn_CreateChannelWave(r, handler, 0, 0, c.pixels, kLane, clip)), c.overviewData)
            << c.pixels;
    }
    // Narrower than three pixels: nothing.
    EXPECT_FALSE(SvRgn_CreateChannelWave(r, handler, 0, 10, 12, kLane, clip));
    EXPECT_TRUE(SvRgn_CreateChannelWave(r, handler, 0, 10, 13, kLane, clip));
    // Outside the clip: nothing.
    EXPECT_FALSE(SvRgn_CreateChannelWave(r, handler, 0, 0, 1000, kLane, SvRect_Make(2000, 0, 10, 300)));
    // A stereo file has no third channel.
    EXPECT_FALSE(SvRgn_CreateChannelWave(r, handler, 2, 0, 1000, kLane, clip));
}

TEST_F(RegionWaveDrawing, MonoFileShowsItsChannelInBothRows) {
    doc = std::make_unique<SvDocData>();
    std::vector<std::unique_ptr<SvRegion>> regions;
    regions.push_back(SvRegion::fileRegionWithPathArray({makeAudioFile("mono.wav", doctest::cdFormat(441000, 1))},
                                                        doc.get(), 0));
    doc->setRgnArray(std::move(regions));
    doc->updateMakingCddaCompliantNO();
    handler.setDocData(doc.get());
    doc->setWaveHandler(&handler);
    handler.awakeFromNib();
    handler.waveChange_audioLength();
    wavetest::fillOverview(region(0), wavetest::Wave::square);
    const SvRect clip = SvRect_Make(0, 0, 1000, 300);
    EXPECT_TRUE(SvRgn_CreateChannelWave(region(0), handler, 0, 0, 1000, kLane, clip));
    EXPECT_TRUE(SvRgn_CreateChannelWave(region(0), handler, 1, 0, 1000, kLane, clip));
    EXPECT_FALSE(SvRgn_CreateChannelWave(region(0), handler, 2, 0, 1000, kLane, clip));
}

TEST_F(RegionWaveDrawing, MainViewCachesByCutOffAndOverviewAlwaysAtLevelZero) {
    openDocument({{441000, 0}, {441000, 44100}});
    for (size_t i = 0; i < 2; ++i) wavetest::fillOverview(region(i), wavetest::Wave::square);
    handler.setScrollZoom_frameRangeStart(88200 + 220500, 441000, 4);
    handler.doVerticalZoom(4);
    ASSERT_EQ(handler.vertZoomLevel(), 3);
    RecordingCanvas canvas;
    const SvRect all = SvRect_Make(0, 0, 1000, 300);
    SvRgn_DrawWaveOnMainView(region(0), handler, canvas, all, true);
    EXPECT_EQ(SvWave_CurrentVerticalZoomMultiplier(), 4);
    EXPECT_TRUE(region(0).isSelectedOnMainWave() == region(0).isSelected());
    // The region starts left of the view: its rectangle starts at 0 and the
    // clip is the visible part.
    const auto clips = canvas.of(RecordedOp::clip);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].rect.left(), 0);
    const int64_t hidden = -static_cast<int64_t>(handler.locPixelsFromAudioFrames(region(0).startAbsTime()));
    SvWaveCache& cache = handler.waveCacheFor(&region(0));
    const int64_t length = static_cast<int64_t>(handler.locPixelsFromAudioFrames(region(0).stopAbsTime())) + hidden;
    EXPECT_TRUE(cache.cachedPathForChannel(0, clips[0].rect, hidden, length, false));
    // One pixel of scrolling changes the cut-off and misses the cache.
    EXPECT_FALSE(cache.cachedPathForChannel(0, clips[0].rect, hidden + 1, length, false));

    canvas.ops.clear();
    SvRgn_DrawWaveOnOverview(region(0), handler, canvas, all);
    EXPECT_EQ(SvWave_CurrentVerticalZoomMultiplier(), 1);
    EXPECT_FALSE(canvas.of(RecordedOp::stroke).empty());
}

}  // namespace
