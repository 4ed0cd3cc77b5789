// The surround correlation view's pair lines: the segment a value leaves
// around the balance point, clamping, the view's channel and pair maps,
// the balance vector's dot, and the drawn styles read back as pixels.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/editors/meters/meter_fixture.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"

namespace {

using namespace metertest;
using Point = GBalanceCorrelationMeter::Point;

GRP<GBalanceCorrelationMeter> Axis(float balance, float markerLength = 10.0f) {
    GRP<GBalanceCorrelationMeter> meter = GFXMultiBalanceCorrelationMeter::CreateBalanceMeter({10, 20}, {110, 20}, markerLength);
    meter->SetBalance(balance);
    return meter;
}

TEST(BalanceCorrelationMeter, SegmentsSplitAroundTheBalancePoint) {
    // On a 100-pixel axis from x 10: the segment is (1 - |v|) of the axis,
    // split around the balance point t = (1 + balance) / 2 as t to 1 - t.
    struct Case {
        float balance, v;
        int mode;
        float start, end;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0, 10, 110},   {0.0f, 0.5f, 0, 35, 85},    {0.0f, 1.0f, 0, 60, 60},
        {0.0f, -0.5f, 0, 10, 110},  {0.0f, 0.5f, 1, 10, 110},   {0.0f, -0.5f, 1, 35, 85},
        {-0.5f, 0.6f, 0, 25, 65},   {1.0f, 0.9f, 0, 100, 110},  {-1.0f, 0.9f, 0, 10, 20},
    };
    for (const Case& c : cases) {
        const auto segment = Axis(c.balance)->SegmentFor(c.v, c.mode);
        EXPECT_NEAR(segment.first.x, c.start, 1e-4) << c.balance << " " << c.v << " " << c.mode;
        EXPECT_NEAR(segment.second.x, c.end, 1e-4) << c.balance << " " << c.v << " " << c.mode;
        EXPECT_EQ(segment.first.y, 20.0f);
    }
    GRP<GBalanceCorrelationMeter> meter = Axis(0.0f);
    EXPECT_TRUE(meter->SetCorrelation(-3.0f));
    EXPECT_EQ(meter->GetCorrelation(), -1.0f);
    EXPECT_FALSE(meter->SetCorrelation(-1.0f));
    EXPECT_TRUE(meter->SetHold(0.4f));
    EXPECT_FALSE(meter->SetBalance(0.0f));
}

TEST(BalanceCorrelationMeter, ViewKeepsChannelsPairsAndTheBalanceVector) {
    Editor editor(200, 120);
    auto* view = new GFXMultiBalanceCorrelationMeter(&editor.root, Info(3, 0, 0, 200, 120), {100, 60}, 40.0f);
    EXPECT_TRUE(view->SetChannel(1, {10, 20}));
    EXPECT_FALSE(view->SetChannel(1, {12, 20}));
    EXPECT_EQ(view->GetChannel(1).x, 12.0f);
    EXPECT_EQ(view->GetChannel(9).x, 0.0f);
    EXPECT_TRUE(view->RemoveChannel(1));
    EXPECT_FALSE(view->ClearChannels());

    EXPECT_FALSE(view->AddBalanceMeter(4, GRP<GBalanceCorrelationMeter>()));
    EXPECT_TRUE(view->AddBalanceMeter(4, Axis(0.0f)));
    EXPECT_FALSE(view->AddBalanceMeter(4, Axis(0.5f)));  // replaced
    EXPECT_EQ(view->GetPairBalance(4), 0.5f);
    // A key without a pair drawable: false, and nothing changes.
    EXPECT_FALSE(view->SetPairCorrelation(5, 0.3f));
    EXPECT_EQ(view->GetPairCorrelation(5), 0.0f);
    EXPECT_FALSE(view->GetBalanceMeter(5));
    EXPECT_TRUE(view->SetPairCorrelation(4, 2.0f));
    EXPECT_EQ(view->GetPairCorrelation(4), 1.0f);
    EXPECT_FALSE(view->SetPairCorrelation(4, 1.0f));
    EXPECT_TRUE(view->SetPairHold(4, -0.25f));
    EXPECT_EQ(view->GetPairHold(4), -0.25f);

    // The dot: magnitude x radius from the centre, counter-clockwise from +x.
    EXPECT_TRUE(view->SetBalanceVector(0.5f, 90.0f));
    EXPECT_FALSE(view->SetBalanceVector(0.5f, 90.0f));
    EXPECT_NEAR(view->DotPosition().x, 100.0f, 1e-4);
    EXPECT_NEAR(view->DotPosition().y, 40.0f, 1e-4);
    view->SetBalanceVector(1.0f, 180.0f);
    EXPECT_NEAR(view->DotPosition().x, 60.0f, 1e-4);
    EXPECT_NEAR(view->DotPosition().y, 60.0f, 1e-4);

    EXPECT_TRUE(view->RemoveBalanceMeter(4));
    EXPECT_FALSE(view->ClearBalanceMeters());
}

// Whether a pixel near the axis (rows 17..23) has mostly this colour.
bool ShowsNear(Editor& editor, long x, bool (*matches)(const GRGB&)) {
    for (long y = 17; y <= 23; ++y)
        if (matches(editor.PixelAt(x, y))) return true;
    return false;
}
bool Green(const GRGB& c) { return c.g > 150 && c.r < 120 && c.b < 120; }
bool Red(const GRGB& c) { return c.r > 150 && c.g < 120 && c.b < 120; }
bool Blue(const GRGB& c) { return c.b > 150 && c.r < 120 && c.g < 120; }

TEST(BalanceCorrelationMeter, DrawsTheSegmentTheMarkerAndTheOuterParts) {
    Editor editor(200, 120);
    auto* view = new GFXMultiBalanceCorrelationMeter(&editor.root, Info(3, 0, 0, 200, 120), {100, 60}, 40.0f);
    GRP<GBalanceCorrelationMeter> meter = Axis(1.0f);
    GILine line;
    line.SetWidth(2.0f);
    line.SetColor(GRGB(255, 0, 220, 0));
    meter->SetLineInfo(line, 1, 0);
    line.SetColor(GRGB(255, 0, 0, 230));
    meter->SetLineInfo(line, 1, 1);
    line.SetColor(GRGB(255, 230, 0, 0));
    meter->SetLineInfo(line, 0, 0);
    view->AddBalanceMeter(1, meter);
    editor.Open();
    // Balance +1, correlation 0: the segment over the whole axis, the
    // marker as its last 10 pixels.
    EXPECT_TRUE(ShowsNear(editor, 30, Green));
    EXPECT_TRUE(ShowsNear(editor, 95, Green));
    EXPECT_TRUE(ShowsNear(editor, 106, Red));
    EXPECT_FALSE(ShowsNear(editor, 60, Blue));
    EXPECT_FALSE(ShowsNear(editor, 150, Green)) << "nothing beyond the axis";
    // Correlation -1: the outer parts over the segment, at full alpha.
    meter->SetCorrelation(-1.0f);
    view->Invalidate();
    EXPECT_TRUE(ShowsNear(editor, 60, Blue));
    // Correlation +1 leaves only the marker.
    meter->SetCorrelation(1.0f);
    view->Invalidate();
    EXPECT_FALSE(ShowsNear(editor, 60, Green));
    EXPECT_FALSE(ShowsNear(editor, 60, Blue));
    EXPECT_TRUE(ShowsNear(editor, 106, Red));
}

}  // namespace
