// The goniometer's afterglow and picture: the persistence step on small
// images against hand-worked numbers, the decay mapping, the trace
// rectangle's clamping, where the goniometer's own points land and how the
// trace is blended over the background with its scale lines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/gonio_meter_dsp.h"
#include "tests/toolkit/editors/meters/meter_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"

namespace {

using metertest::Info;

// An image of one row per vector, the intensities in the first byte.
GRP<GImage> Intensities(const std::vector<std::vector<int>>& rows) {
    GRP<GImage> image = GImage::CreateBlank(static_cast<long>(rows[0].size()), static_cast<long>(rows.size()),
                                            kPixelFormatARGB);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            *image->GetPtr(static_cast<long>(x), static_cast<long>(y)) = static_cast<uint8_t>(rows[y][x]);
    return image;
}

std::vector<std::vector<int>> Read(const GImage& image) {
    std::vector<std::vector<int>> rows(static_cast<size_t>(image.GetHeight()));
    for (long y = 0; y < image.GetHeight(); ++y)
        for (long x = 0; x < image.GetWidth(); ++x) rows[static_cast<size_t>(y)].push_back(*image.GetPtr(x, y));
    return rows;
}

struct FadeCase {
    const char* name;
    std::vector<std::vector<int>> before;
    float decay;
    bool hold;
    float brightness;
    std::vector<std::vector<int>> after;
};

// Each pixel becomes int((itself + four neighbours) x decay / 5), a missing
// neighbour counting 0; with hold, pixels at or below int(brightness / 3 x
// 255) mod 256 stay as they are.
TEST(GonioTraceFade, BlursFadesAndHolds) {
    const std::vector<FadeCase> cases = {
        // 200 x 0.5 / 5 = 20 for the centre and the four beside it.
        {"one bright centre", {{0, 0, 0}, {0, 200, 0}, {0, 0, 0}}, 0.5f, false, 1.0f,
         {{0, 20, 0}, {20, 20, 20}, {0, 20, 0}}},
        // The divisor stays 5 at the corner: 250 x 0.99 / 5 = 49.5.
        {"corner keeps divisor five", {{250, 0}, {0, 0}}, 0.99f, false, 1.0f, {{49, 49}, {49, 0}}},
        // 85 is a third of full brightness: held; 86 fades to
        // (86 + 85) x 0.5 / 5 = 17.1; the dark pixel stays dark.
        {"hold at brightness one", {{85, 86, 0}}, 0.5f, true, 1.0f, {{85, 17, 0}}},
        {"no hold fades the same row", {{85, 86, 0}}, 0.5f, false, 1.0f, {{17, 17, 8}}},
        // 0.5 / 3 x 255 = 42.5: 42 held, 43 fades to 85 x 0.5 / 5 = 8.5.
        {"hold at half brightness", {{42, 43}}, 0.5f, true, 0.5f, {{42, 8}}},
        // 3.1 / 3 x 255 = 263.5: 263 kept to a byte is 7.
        {"hold level wraps to a byte", {{7, 8}}, 0.5f, true, 3.1f, {{7, 1}}},
        {"full pixels fade by decay", {{255, 255}, {255, 255}}, 0.99f, false, 1.0f, {{151, 151}, {151, 151}}},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GRP<GImage> trace = Intensities(c.before);
        GRP<GImage> work = GImage::CreateLike(trace);
        GFXGonioTraceView::Fade(*trace, *work, c.decay, c.hold, c.brightness);
        EXPECT_EQ(Read(*trace), c.after);
    }
}

struct View {
    metertest::Editor editor{200, 160};
    GFXGonioMeter* meter = new GFXGonioMeter(&editor.root, Info(5, 20, 10, 120, 110), 1);
};

TEST(GonioTraceView, DecayFollowsSecondsUpToOne) {
    View v;
    const struct {
        float seconds, decay;
    } cases[] = {{-1.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f + 0.49f * 0.5f}, {1.0f, 0.99f}, {7.0f, 0.99f}};
    for (const auto& c : cases) {
        v.meter->SetDecay(c.seconds);
        EXPECT_FLOAT_EQ(v.meter->GetDecay(), c.decay) << c.seconds << " s";
    }
}

TEST(GonioTraceView, TraceRectStaysInsideTheView) {
    View v;
    const struct {
        GGeoRect<float> asked, kept;
    } cases[] = {
        {{10, 20, 100, 90}, {10, 20, 100, 90}},
        {{-5, -3, 200, 300}, {0, 0, 120, 110}},
        {{0, 0, 120, 110}, {0, 0, 120, 110}},
    };
    for (const auto& c : cases) {
        v.meter->SetTraceRect(c.asked.left, c.asked.top, c.asked.right, c.asked.bottom);
        EXPECT_EQ(v.meter->GetTraceRect(), c.kept);
    }
}

// Full-scale mono from the goniometer's own measurement: x 0, y
// 0.5 x 0.7071 x 2 = 0.7071 before the 0..1 mapping, so the point sits at
// the centre, (0.7071 x 0.5 + 0.5) of the height above the bottom.
TEST(GonioTraceView, MonoFullScaleLandsHighOnTheCentreLine) {
    CGonioMeterDSP dsp(44100.0f, 2, 64, 100);
    std::vector<float> left(64, 1.0f), right(64, 1.0f), outL(64), outR(64);
    float* ins[] = {left.data(), right.data()};
    float* outs[] = {outL.data(), outR.data()};
    TBufferList list{0, 64, ins, outs};
    dsp.ProcessBlock(list);
    std::vector<float> x(1), y(1);
    ASSERT_EQ(dsp.GetPoints(1, x.data(), y.data()), 1);

    View v;
    v.meter->SetTraceRect(10, 5, 110, 105);
    v.meter->SetPoints(x.data(), y.data(), 1);
    ASSERT_EQ(v.meter->GetPendingPoints().size(), 1u);
    const GGeoPoint<float> p = v.meter->GetPendingPoints()[0];
    const float height = 100.0f, share = 0.5f * std::sqrt(0.5f) * 2.0f * 0.5f + 0.5f;
    EXPECT_NEAR(p.x, 50.0f, 1e-3f);
    EXPECT_NEAR(height - p.y, share * height, 1e-3f);
    EXPECT_NEAR(share, 0.854f, 1e-3f);
    EXPECT_TRUE(v.meter->IsDirty());
}

// Two points make one segment, three pixels wide, drawn at full intensity
// inside the trace rectangle and nowhere outside it.
TEST(GonioTraceView, DamagedPointsAreLeftOut) {
    View v;
    v.meter->SetTraceRect(0, 0, 100, 100);
    const float nan = std::nanf(""), inf = INFINITY;
    const float x[] = {0.25f, nan, 0.5f, inf}, y[] = {0.75f, 0.5f, -inf, 0.5f};
    v.meter->SetPoints(x, y, 4);
    ASSERT_EQ(v.meter->GetPendingPoints().size(), 1u);
    EXPECT_EQ(v.meter->GetPendingPoints()[0], (GGeoPoint<float>(25.0f, 25.0f)));
    v.meter->SetPoints(nullptr, y, 4);
    v.meter->SetPoints(x, y, -3);
    EXPECT_EQ(v.meter->GetPendingPoints().size(), 1u);
}

TEST(GonioTraceView, StepDrawsSegmentsClippedToTheTraceRect) {
    View v;
    v.meter->SetShown(true);
    ASSERT_TRUE(v.meter->GetTraceImage());
    v.meter->SetTraceRect(10, 10, 60, 60);
    const float x[] = {0.0f, 2.0f}, y[] = {0.5f, 0.5f};  // runs far past the right edge
    v.meter->SetPoints(x, y, 2);
    v.meter->IdleStep();
    const GImage& trace = *v.meter->GetTraceImage();
    // The line runs along y 35: three pixels wide, it covers 33.5 .. 36.5.
    for (long row : {34L, 35L}) EXPECT_EQ(*trace.GetPtr(30, row), 255) << row;
    for (long row : {33L, 36L}) EXPECT_NEAR(*trace.GetPtr(30, row), 128, 1) << "half covered row " << row;
    for (long row : {32L, 37L}) EXPECT_EQ(*trace.GetPtr(30, row), 0) << row;
    EXPECT_EQ(*trace.GetPtr(59, 35), 255);
    EXPECT_EQ(*trace.GetPtr(60, 35), 0) << "clipped at the trace rectangle";
    EXPECT_EQ(*trace.GetPtr(70, 35), 0);
    EXPECT_TRUE(v.meter->GetPendingPoints().empty());
    EXPECT_FALSE(v.meter->IsDirty());
    // Nothing new: the step leaves the trace alone.
    v.meter->IdleStep();
    EXPECT_EQ(*v.meter->GetTraceImage()->GetPtr(30, 35), 255);
}

// The toolkit's idle pulse after the clock has moved on.
void Pulse(metertest::SteppedClock& clock, int ms) {
    clock.Advance(ms);
    GIdlerMixin::PulseAll(GPulseRecord{});
}

TEST(GonioTraceView, ActiveRunsTheIdleActionUntilSwitchedOff) {
    metertest::SteppedClock clock;
    View v;
    v.editor.Open();
    v.meter->SetTraceRect(0, 0, 120, 110);
    v.meter->SetActive(true);
    EXPECT_TRUE(v.meter->IsActive());
    const float x[] = {0.2f, 0.8f}, y[] = {0.5f, 0.5f};
    v.meter->SetPoints(x, y, 2);
    Pulse(clock, 20);
    EXPECT_EQ(*v.meter->GetTraceImage()->GetPtr(60, 55), 255);
    // Past the action's second it starts again while the view shows.
    Pulse(clock, 1100);
    Pulse(clock, 20);
    EXPECT_TRUE(v.meter->IsIdleRunning());
    // Nothing new came, so the trace is left as it was.
    EXPECT_EQ(*v.meter->GetTraceImage()->GetPtr(60, 55), 255);
    // A drawing marks the trace for fading: the pixel and its four
    // neighbours, x 0.5 / 5.
    const GImage& trace = *v.meter->GetTraceImage();
    const int sum = *trace.GetPtr(60, 55) + *trace.GetPtr(59, 55) + *trace.GetPtr(61, 55) + *trace.GetPtr(60, 54) +
                    *trace.GetPtr(60, 56);
    GRP<GImage> screen = GImage::CreateBlank(200, 160, kPixelFormatARGB);
    v.meter->Draw(GPort::CreateForImage(screen).Get());
    EXPECT_TRUE(v.meter->IsDirty());
    Pulse(clock, 20);
    EXPECT_EQ(*trace.GetPtr(60, 55), static_cast<int>(sum * 0.5f / 5));
    v.meter->SetActive(false);
    EXPECT_FALSE(v.meter->IsActive());
    EXPECT_FALSE(v.meter->IsIdleRunning());
    EXPECT_FALSE(v.meter->IsShown());
    EXPECT_EQ(*v.meter->GetTraceImage()->GetPtr(60, 55), 0);
}

// c = (c x (255 - a) + colour x a) / 255 over the background, whose scale
// lines are drawn when the view is first shown.
TEST(GonioMeterPicture, BlendsTheTraceOverBackgroundAndScaleLines) {
    View v;
    GILine line;
    line.SetColor(GRGB{255, 200, 0, 0});
    line.SetWidth(1);
    v.meter->AddScaleLine(2, {0, 80}, {119, 80}, {}, "", line, GIText());
    v.meter->SetColour(GRGB{255, 255, 255, 255});
    v.meter->SetShown(true);
    ASSERT_TRUE(v.meter->GetBackground());
    GImage& trace = *v.meter->GetTraceImage();
    *trace.GetPtr(5, 5) = 255;
    *trace.GetPtr(6, 5) = 51;
    v.meter->Compose();
    GRGB pixel;
    const GImage& composed = *v.meter->GetComposed();
    ASSERT_TRUE(composed.GetPixel(5, 5, pixel));
    EXPECT_EQ(pixel, (GRGB{255, 255, 255, 255}));
    ASSERT_TRUE(composed.GetPixel(6, 5, pixel));
    EXPECT_EQ(pixel, (GRGB{255, 51, 51, 51})) << "255 x 51 / 255 over black";
    ASSERT_TRUE(composed.GetPixel(7, 5, pixel));
    EXPECT_EQ(pixel, (GRGB{255, 0, 0, 0}));
    // The smoothed line shares its colour between the rows it straddles.
    GRGB above, below;
    ASSERT_TRUE(composed.GetPixel(40, 79, above));
    ASSERT_TRUE(composed.GetPixel(40, 80, below));
    EXPECT_GT(above.r + below.r, 150) << "the scale line is in the picture";
    EXPECT_EQ(above.g + below.g, 0);
    ASSERT_TRUE(composed.GetPixel(40, 60, pixel));
    EXPECT_EQ(pixel.r, 0);
}

TEST(GonioMeterPicture, ScaleLinesByKey) {
    View v;
    const GILine line;
    const GIText text;
    EXPECT_FALSE(v.meter->ClearScaleLines());
    v.meter->AddScaleLine(3, {0, 0}, {1, 1}, {}, "M", line, text);
    v.meter->AddScaleLine(3, {0, 0}, {2, 2}, {}, "S", line, text);
    ASSERT_NE(v.meter->FindScaleLine(3), nullptr);
    EXPECT_EQ(v.meter->FindScaleLine(3)->GetLabel(), "S");
    EXPECT_FALSE(v.meter->RemoveScaleLine(4));
    EXPECT_TRUE(v.meter->RemoveScaleLine(3));
    EXPECT_EQ(v.meter->FindScaleLine(3), nullptr);
    v.meter->AddScaleLine(1, {0, 0}, {1, 1}, {}, "L", line, text);
    EXPECT_TRUE(v.meter->ClearScaleLines());
    EXPECT_TRUE(v.meter->GetScaleLines().GetLines().empty());
}

}  // namespace
