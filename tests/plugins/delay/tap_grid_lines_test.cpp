// The tempo grid of the tap graphs: where its lines fall for a tempo, a
// grid value and a swing, which of them are bar, beat and fainter lines,
// when no grid is drawn at all, and when the periodic redraw may skip it.

#include "plugins/delay/multitap/editor/tap_grid_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// A "Grid" entry (a, b): one grid unit is 1 / (a x b) of a whole note.
struct GridEntry {
    long a, b;
};

// What the tap quantizer derives from the tempo: whole note W = 240000 /
// bpm ms, pair P = 2 W / (a b), first swing part P1 = swing / 100 x P.
struct Timing {
    double pair, firstSwing;
};
Timing TimingOf(double bpm, GridEntry grid, double swingPercent) {
    const double whole = 240000 / bpm;
    const double pair = 2 * whole / static_cast<double>(grid.a * grid.b);
    return {pair, swingPercent / 100 * pair};
}

struct Look {
    long level;
    float width;
    GRGB colour;
};
const Look kBar{0, 2.1f, {255, 219, 237, 255}};
const Look kBeat{-10, 1.1f, {180, 222, 222, 222}};
const Look kFaint{-25, 0.8f, {180, 40, 40, 40}};
const Look kBetween{-25, 0.8f, {80, 40, 40, 40}};

void ExpectLook(const ZUZToGrid::TLine& line, const Look& look, long i) {
    EXPECT_EQ(line.GetLevel(), look.level) << "line " << i;
    const GILine info = line.GetLineInfoConst(0, 0);
    EXPECT_FLOAT_EQ(info.GetLineWidth(), look.width) << "line " << i;
    EXPECT_EQ(info.GetLineColor(), look.colour) << "line " << i;
}

TEST(TapGridLines, At120Bpm4By4SixteenthsAndNoSwingBarsFallEvery16AndBeatsEvery4) {
    const Timing t = TimingOf(120, {8, 2}, 50);
    ASSERT_DOUBLE_EQ(t.pair, 250);
    GRP<ZUZToGrid> grid = ZUZToGrid::Create("grid");
    // A line left from an earlier drawing must go.
    grid->AddLine(ZUZToGrid::kDirectionX, 500, 1, 0);

    // 40 whole pairs in 10 s, and the 41st pair's off-beat (10125 ms) lies
    // beyond: 2 x 40 + 1 lines.
    EXPECT_EQ(multitap::DrawTapGrid(*grid, t.pair, t.firstSwing, 4, 4, 8, 2), 81);
    const auto& lines = grid->GetLines(ZUZToGrid::kDirectionX);
    ASSERT_EQ(lines.size(), 81u);
    EXPECT_EQ(grid->GetNLines(ZUZToGrid::kDirectionY), 0u);
    for (long i = 0; i < 81; ++i) {
        const ZUZToGrid::TLine* line = grid->GetLine(ZUZToGrid::kDirectionX, i);
        ASSERT_NE(line, nullptr) << i;
        // Without swing the lines are evenly 125 ms (a sixteenth) apart.
        EXPECT_DOUBLE_EQ(line->GetValue(), 125.0 * i) << i;
        // A 4/4 bar holds 16 sixteenths, a quarter beat 4.
        ExpectLook(*line, i % 16 == 0 ? kBar : i % 4 == 0 ? kBeat : kFaint, i);
    }
    EXPECT_DOUBLE_EQ(grid->GetLine(ZUZToGrid::kDirectionX, 80)->GetValue(), 10000);
}

TEST(TapGridLines, SwingMovesOnlyTheOffBeatsAndALastOffBeatWithinTenSecondsCounts) {
    // 100 bpm eighths swung 66 %: pairs of 600 ms, off-beats 396 ms in.
    const Timing t = TimingOf(100, {4, 2}, 66);
    GRP<ZUZToGrid> grid = ZUZToGrid::Create("grid");
    // 16 pairs end at 9600 ms and their off-beat at 9996 ms is still shown.
    ASSERT_EQ(multitap::DrawTapGrid(*grid, t.pair, t.firstSwing, 4, 4, 4, 2), 2 * 16 + 1 + 1);
    for (long i = 0; i < 34; ++i) {
        const double expected = (i / 2) * 600.0 + (i % 2 ? 0.66 * 600 : 0);
        EXPECT_NEAR(grid->GetLine(ZUZToGrid::kDirectionX, i)->GetValue(), expected, 1e-9) << i;
        // Eighths in 4/4: 8 to a bar, 2 to a beat.
        ExpectLook(*grid->GetLine(ZUZToGrid::kDirectionX, i), i % 8 == 0 ? kBar : i % 2 == 0 ? kBeat : kFaint, i);
    }
    EXPECT_NEAR(grid->GetLine(ZUZToGrid::kDirectionX, 33)->GetValue(), 9996, 1e-9);
}

TEST(TapGridLines, FineGridsMarkTheirEighthsBetweenFainterLines) {
    // 1/64 in 4/4: bars every 64 lines, quarters every 16, eighths every 8;
    // the lines between eighths are the faintest.
    const Timing t = TimingOf(60, {32, 2}, 50);
    GRP<ZUZToGrid> grid = ZUZToGrid::Create("grid");
    ASSERT_GT(multitap::DrawTapGrid(*grid, t.pair, t.firstSwing, 4, 4, 32, 2), 64);
    for (long i = 0; i <= 64; ++i)
        ExpectLook(*grid->GetLine(ZUZToGrid::kDirectionX, i),
                   i % 64 == 0 ? kBar : i % 16 == 0 ? kBeat : i % 8 == 0 ? kFaint : kBetween, i);
}

// Bar spacing is the product of numerator and denominator of the reduced
// fraction "grid units per bar" (g / denominator, g = numerator x a x b):
// the lines after which bars and grid units line up again in whole lines.
TEST(TapGridLines, SpacingFollowsMetreAndGridEntry) {
    struct Case {
        long numerator, denominator;
        GridEntry grid;
        long beat, subBeat;
    };
    const Case cases[] = {
        {4, 4, {8, 2}, 4, 1},    // sixteenths: a quarter is 4
        {3, 4, {2, 2}, 1, 1},    // quarters: every line a beat
        {4, 4, {2, 3}, 3, 1},    // sixths: triplet beats of 3 lines
        {6, 8, {4, 3}, 3, 1},    // twelfths: a quarter is 3
        {4, 4, {32, 2}, 16, 8},  // sixty-fourths: quarters 16, eighths 8
        {7, 8, {64, 2}, 32, 16}, // 1/128
        {5, 4, {2, 3}, 3, 1},    // 7.5 sixths per bar: lines meet bars every 2 bars
    };
    for (const Case& c : cases) {
        const long units = c.numerator * c.grid.a * c.grid.b;
        const long common = std::gcd(units, c.denominator);
        const long expectedBar = (units / common) * (c.denominator / common);
        const multitap::TTapGridSpacing s = multitap::TapGridSpacing(c.numerator, c.denominator, c.grid.a, c.grid.b);
        EXPECT_EQ(s.bar, expectedBar) << c.numerator << "/" << c.denominator << " a " << c.grid.a;
        EXPECT_EQ(s.beat, c.beat) << c.numerator << "/" << c.denominator << " a " << c.grid.a;
        EXPECT_EQ(s.subBeat, c.subBeat) << c.numerator << "/" << c.denominator << " a " << c.grid.a;
    }
}

TEST(TapGridLines, BinaryGcdMatchesTheStandardOneAndNeverAnswersZero) {
    for (long a : {1L, 2L, 3L, 12L, 48L, 64L, 97L, 256L, 1000000L})
        for (long b : {1L, 4L, 6L, 8L, 9L, 128L, 1024L, 999999L})
            EXPECT_EQ(multitap::BinaryGcd(a, b), std::gcd(a, b)) << a << ", " << b;
    EXPECT_EQ(multitap::BinaryGcd(12, 0), 12);
    EXPECT_EQ(multitap::BinaryGcd(0, 7), 7);
    EXPECT_EQ(multitap::BinaryGcd(0, 0), 2147483647);
}

TEST(TapGridLines, NoGridWithoutAMetreAGridEntryOrAUsablePairLength) {
    struct Case {
        const char* what;
        double pair, swing;
        long numerator, denominator, a, b;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"pair 0", 0, 0, 4, 4, 8, 2},          {"pair negative", -250, -125, 4, 4, 8, 2},
        {"pair NaN", nan, nan, 4, 4, 8, 2},    {"pair infinite", INFINITY, 0, 4, 4, 8, 2},
        {"pair under 1 ms", 0.5, 0.25, 4, 4, 8, 2}, {"numerator 0", 250, 125, 0, 4, 8, 2},
        {"denominator 0", 250, 125, 4, 0, 8, 2}, {"grid a 0", 250, 125, 4, 4, 0, 2},
        {"grid b 0", 250, 125, 4, 4, 8, 0},    {"swing NaN", 250, nan, 4, 4, 8, 2},
    };
    for (const Case& c : cases) {
        GRP<ZUZToGrid> grid = ZUZToGrid::Create("grid");
        ASSERT_EQ(multitap::DrawTapGrid(*grid, 250, 125, 4, 4, 8, 2), 81);
        EXPECT_EQ(multitap::DrawTapGrid(*grid, c.pair, c.swing, c.numerator, c.denominator, c.a, c.b), 0) << c.what;
        EXPECT_EQ(grid->GetNLines(ZUZToGrid::kDirectionX), 0u) << c.what << ": the old grid is gone";
    }
}

TEST(TapGridLines, TheCacheAsksForADrawingOnlyWhenSomethingChanged) {
    multitap::CTapGridCache cache;
    EXPECT_TRUE(cache.Update(250, 125, 4, 4)) << "nothing drawn yet";
    EXPECT_FALSE(cache.Update(250, 125, 4, 4));
    EXPECT_FALSE(cache.Update(250.00009, 124.99991, 4, 4)) << "within 0.0001 ms";
    EXPECT_TRUE(cache.Update(250.0002, 125, 4, 4));
    EXPECT_TRUE(cache.Update(250.0002, 125.0004, 4, 4));
    EXPECT_TRUE(cache.Update(250.0002, 125.0004, 3, 4));
    EXPECT_TRUE(cache.Update(250.0002, 125.0004, 3, 8));
    EXPECT_FALSE(cache.Update(250.0002, 125.0004, 3, 8));
}

}  // namespace
