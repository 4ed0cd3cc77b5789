#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "toolkit/drawing/gradient.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"

namespace {

constexpr GRGB kBlack(255, 0, 0, 0);
constexpr GRGB kRed(255, 255, 0, 0);
constexpr GRGB kBlue(255, 0, 0, 255);
constexpr GRGB kWhite(255, 255, 255, 255);

// The weighted mix the table is baked with, written out: each byte
// ((second + 1) w + (first + 1)(255 - w)) >> 8.
GRGB Mix(int w, const GRGB& a, const GRGB& b) {
    auto m = [w](int x, int y) { return static_cast<uint8_t>(((y + 1) * w + (x + 1) * (255 - w)) >> 8); };
    return GRGB(m(a.a, b.a), m(a.r, b.r), m(a.g, b.g), m(a.b, b.b));
}

GGradient TwoStops(const GRGB& a, float pa, const GRGB& b, float pb) {
    GGradient g;
    g.SetStop(a, 0, pa);
    g.SetStop(b, 1, pb);
    return g;
}

TEST(Gradient, FreshGradientBakesNothing) {
    GGradient g;
    ASSERT_TRUE(g.Prepare({0, 0, 10, 10}));
    for (long i : {0L, 1L, 511L, 1023L}) EXPECT_EQ(g.LookUp(i), kBlack);
    EXPECT_EQ(g.GetColor(3, 3), kBlack);
}

TEST(Gradient, FullRangeStopsBlendAcrossTheTable) {
    GGradient g = TwoStops(kRed, 0, kBlue, 1);
    ASSERT_TRUE(g.Prepare({0, 0, 4, 4}));
    EXPECT_EQ(g.LookUp(0), kRed);
    EXPECT_EQ(g.LookUp(1023), kBlue);
    // t = 511/1023 on a linear ramp with mid 0.5 gives weight floor(255 t).
    EXPECT_EQ(g.LookUp(511), Mix(static_cast<int>(std::floor(255.0 * 511 / 1023)), kRed, kBlue));
    EXPECT_EQ(g.LookUp(-5), kRed);
    EXPECT_EQ(g.LookUp(5000), kBlue);
}

TEST(Gradient, InnerStopsHoldTheirColoursToTheEnds) {
    GGradient g = TwoStops(kRed, 0.25f, kBlue, 0.75f);
    ASSERT_TRUE(g.Prepare({0, 0, 4, 4}));
    for (long i = 0; i <= 255; ++i) ASSERT_EQ(g.LookUp(i), kRed) << i;
    for (long i = 767; i <= 1023; ++i) ASSERT_EQ(g.LookUp(i), kBlue) << i;
    EXPECT_NE(g.LookUp(511), kRed);
    EXPECT_NE(g.LookUp(511), kBlue);
}

TEST(Gradient, TwoColourConstructorSplitsHard) {
    GGradient g(kRed, kBlue, kGradientHorizontal, 0);
    ASSERT_TRUE(g.Prepare({0, 0, 4, 4}));
    EXPECT_EQ(g.LookUp(510), kRed);
    EXPECT_EQ(g.LookUp(511), kBlue);
    EXPECT_EQ(g.LookUp(0), kRed);
    EXPECT_EQ(g.LookUp(1023), kBlue);
}

TEST(Gradient, SetStopIgnoresBadIndexAndClampsPosition) {
    GGradient g;
    g.SetStop(kRed, 8, 0.5f);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(g.GetStopPosition(i), -1.0f);
    g.SetStop(kRed, 2, 1.5f);
    g.SetStop(kBlue, 3, -0.5f);
    EXPECT_EQ(g.GetStopPosition(2), 1.0f);
    EXPECT_EQ(g.GetStopPosition(3), 0.0f);
}

TEST(Gradient, StopChangeAloneWaitsForAnotherSetter) {
    GGradient g = TwoStops(kRed, 0, kBlue, 1);
    g.SetType(kGradientHorizontal);
    ASSERT_TRUE(g.Prepare({0, 0, 20, 5}));
    const GRGB before = g.GetColor(0, 0);
    g.SetStop(kWhite, 0, 0);
    ASSERT_TRUE(g.Prepare({0, 0, 20, 5}));
    EXPECT_EQ(g.GetColor(0, 0), before);
    g.SetOption(0);
    ASSERT_TRUE(g.Prepare({0, 0, 20, 5}));
    EXPECT_NE(g.GetColor(0, 0), before);
    EXPECT_FALSE(g.IsDirty());
}

// The run kinds: the colour of a pixel is the table entry at the pixel's
// share of the prepared rectangle (grown by one on each side).
TEST(Gradient, RunKindsIndexTheTableByPosition) {
    struct Case {
        uint32_t kind;
        long x, y;
        double share;  // of the table
    };
    // Rectangle (0, 0, 10, 21) prepares as (-1, -1, 11, 22): W 12, H 23.
    const Case cases[] = {
        {kGradientHorizontal, 4, 7, 5.0 / 12},  {kGradientHorizontal, -1, 0, 0.0},
        {kGradientVertical, 4, 7, 8.0 / 23},    {kGradientVertical, 0, 19, 20.0 / 23},
        {kGradientDiagonal, 4, 7, 13.0 / 35},   {kGradientAntiDiagonal, 4, 7, 15.0 / 35},
        {kGradientBox, -1, 5, 0.0},             {kGradientBox, 2, 9, 3.0 / 6},
        {kGradientBox, 10, 9, 1.0 / 6},
    };
    for (const Case& c : cases) {
        GGradient g = TwoStops(kBlack, 0, kWhite, 1);
        g.SetType(c.kind);
        ASSERT_TRUE(g.Prepare({0, 0, 10, 21}));
        EXPECT_EQ(g.GetColor(c.x, c.y), g.LookUp(static_cast<long>(std::floor(c.share * 1023))))
            << "kind " << c.kind << " at " << c.x << "," << c.y;
    }
}

TEST(Gradient, BoxRunsFromTheEdgeInward) {
    GGradient g = TwoStops(kBlack, 0, kWhite, 1);
    g.SetType(kGradientBox);
    ASSERT_TRUE(g.Prepare({0, 0, 40, 40}));
    EXPECT_EQ(g.GetColor(-1, -1), kBlack);
    EXPECT_EQ(g.GetColor(41, 41), kBlack);
    EXPECT_GT(g.GetColor(20, 20).r, 200);
}

TEST(Gradient, PixelsOutsideThePreparedRectangleStayInTheRun) {
    GGradient g = TwoStops(kBlack, 0, kWhite, 1);
    g.SetType(kGradientBox);
    ASSERT_TRUE(g.Prepare({0, 0, 6, 6}));
    EXPECT_EQ(g.GetColor(1000, -1000), kBlack);
    g.SetType(kGradientHorizontal);
    ASSERT_TRUE(g.Prepare({0, 0, 6, 6}));
    EXPECT_EQ(g.GetColor(1000, 0), g.GetColor(6, 0));
    EXPECT_EQ(g.GetColor(-1000, 0), kBlack);
}

// A run longer than any drawable shape is refused like a failed allocation.
TEST(Gradient, ImpossiblyLongRunsDoNotPrepare) {
    GGradient g = TwoStops(kBlack, 0, kWhite, 1);
    g.SetType(kGradientDiagonal);
    EXPECT_FALSE(g.Prepare({0, 0, 1L << 24, 1L << 24}));
    EXPECT_TRUE(g.Prepare({0, 0, 4000, 2000}));
}

TEST(Gradient, LinearKindRunsAlongTheAxisAndRepeats) {
    GGradient g = TwoStops(kBlack, 0, kWhite, 1);
    g.SetType(kGradientLinear);
    g.SetSpread(1);
    ASSERT_TRUE(g.Prepare({0, 0, 1000, 1000}));
    EXPECT_EQ(g.GetStart(), GGeoPoint<float>(0, 0));
    EXPECT_EQ(g.GetEnd(), GGeoPoint<float>(1000, 1000));
    EXPECT_NEAR(g.GetLength(), 1000 * std::sqrt(2.0), 1e-3);
    EXPECT_EQ(g.GetColor(0, 0), kBlack);
    EXPECT_EQ(g.GetColor(500, 500), g.LookUp(511));
    // Past the end point the repeat spread starts again at the first colour.
    EXPECT_EQ(g.GetColor(1001, 1001), kBlack);
    EXPECT_EQ(g.GetColor(1050, 1050), g.LookUp(static_cast<long>(std::floor(0.05 * 1023))));
    g.SetSpread(0);
    ASSERT_TRUE(g.Prepare({0, 0, 1000, 1000}));
    EXPECT_EQ(g.GetColor(1050, 1050), kWhite);
    EXPECT_EQ(g.GetColor(-100, -100), kBlack);
}

TEST(Gradient, MirroredLinearKindReflectsAtTheStart) {
    GGradient g = TwoStops(kBlack, 0, kWhite, 1);
    g.SetGeometry(kGradientLinearMirrored, {50, 0}, {150, 0});
    ASSERT_TRUE(g.Prepare({0, 0, 200, 10}));
    EXPECT_EQ(g.GetColor(25, 3), g.GetColor(75, 3));
    EXPECT_EQ(g.GetColor(75, 3), g.LookUp(255));
}

TEST(Gradient, RadialKindMeasuresDistanceFromTheCentre) {
    GGradient g = TwoStops(kRed, 0, kBlue, 1);
    g.SetType(kGradientRadial);
    ASSERT_TRUE(g.Prepare({0, 0, 300, 300}));
    EXPECT_EQ(g.GetColor(100, 100), kRed);
    EXPECT_EQ(g.GetColor(100, 150), g.LookUp(511));
    EXPECT_EQ(g.GetColor(200, 100), kBlue);
    g.SetGeometry(kGradientRadial, {10, 10}, {10, 10});
    ASSERT_TRUE(g.Prepare({0, 0, 300, 300}));
    EXPECT_EQ(g.GetColor(250, 20), kRed);
}

TEST(Gradient, UnknownKindsAnswerOpaqueBlack) {
    GGradient g = TwoStops(kRed, 0, kBlue, 1);
    for (uint32_t kind : {2u, 9u, 0xFFFFFFFFu}) {
        g.SetType(kind);
        ASSERT_TRUE(g.Prepare({0, 0, 10, 10}));
        EXPECT_EQ(g.GetColor(5, 5), kBlack);
    }
}

TEST(Gradient, ExplicitRectangleReplacesTheShapes) {
    GGradient g = TwoStops(kBlack, 0, kWhite, 1);
    g.SetType(kGradientHorizontal);
    g.SetRect({100, 0, 110, 5});
    ASSERT_TRUE(g.Prepare({0, 0, 50, 50}));
    EXPECT_EQ(g.GetPreparedRect(), GGeoRect<long>(99, -1, 111, 6));
    EXPECT_EQ(g.GetRunLength(), 12u);
}

TEST(Gradient, CopyKeepsEverythingAndResetKeepsStops) {
    GGradient g = TwoStops(kRed, 0, kBlue, 1);
    g.SetType(kGradientDiagonal);
    ASSERT_TRUE(g.Prepare({0, 0, 10, 10}));
    GGradient copy(g);
    EXPECT_EQ(copy.GetColor(3, 4), g.GetColor(3, 4));
    EXPECT_EQ(copy.GetRunLength(), g.GetRunLength());
    const GGradient& self = copy;
    copy = self;
    EXPECT_EQ(copy.GetColor(3, 4), g.GetColor(3, 4));
    g.Reset();
    EXPECT_EQ(g.GetKind(), kGradientVertical);
    EXPECT_EQ(g.GetRunLength(), 0u);
    EXPECT_TRUE(g.IsDirty());
    EXPECT_EQ(g.GetStopColor(1), kBlue);
    EXPECT_EQ(g.LookUp(1023), kBlue);
}

TEST(Gradient, CreateHandsOutOneReference) {
    GRP<GGradient> g = GGradient::Create();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetRefCount(), 1);
    EXPECT_EQ(g->GetTag(), 0x47524132u);
    EXPECT_EQ(g->GetVersion(), 1);
}

std::vector<uint8_t> Record(uint32_t tag, int32_t version) {
    std::vector<uint8_t> bytes(64);
    GMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()), kBigEndian);
    GWriteInt32(out, static_cast<int32_t>(tag));
    GWriteInt32(out, version);
    for (int i = 0; i < 12; ++i) GWriteInt32(out, i);
    return bytes;
}

TEST(Gradient, StreamRecordRoundTripsTheGeometry) {
    GGradient g(kGradientLinearMirrored, 77);
    g.SetGeometry(kGradientLinear, {1.5f, 2.5f}, {30, 40});
    g.SetRect({-3, 4, 50, 60});
    ASSERT_TRUE(g.Prepare({0, 0, 5, 5}));
    std::vector<uint8_t> bytes(64);
    GMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()), kLittleEndian);
    out << g;
    EXPECT_EQ(out.GetPosition(), 56u);
    EXPECT_EQ(bytes[0], 0x32);  // "GRA2" as a little-endian integer
    GMemoryStream in(static_cast<const void*>(bytes.data()), out.GetPosition(), kLittleEndian);
    GGradient back;
    in >> back;
    EXPECT_EQ(back.GetKind(), kGradientLinear);
    EXPECT_EQ(back.GetOption(), 77);
    EXPECT_EQ(back.GetStart(), g.GetStart());
    EXPECT_EQ(back.GetEnd(), g.GetEnd());
    EXPECT_EQ(back.GetDirection(), g.GetDirection());
    EXPECT_EQ(back.GetExplicitRect(), g.GetExplicitRect());
}

TEST(Gradient, StreamRejectsOtherTagsAndVersions) {
    for (auto bytes : {Record(0x47524131, 1), Record(0x47524132, 2)}) {
        GMemoryStream in(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()), kBigEndian);
        GGradient g;
        EXPECT_THROW(in >> g, GSystemException);
    }
    std::vector<uint8_t> shortRecord = Record(0x47524132, 1);
    shortRecord.resize(20);
    GMemoryStream in(static_cast<const void*>(shortRecord.data()), 20, kBigEndian);
    GGradient g;
    EXPECT_THROW(in >> g, std::exception);
}

}  // namespace
