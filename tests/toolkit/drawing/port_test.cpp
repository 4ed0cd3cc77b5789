#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "tests/toolkit/drawing/recording_port.h"
#include "toolkit/drawing/port.h"
#include "toolkit/drawing/port_image_in_clip.h"
#include "toolkit/drawing/rect_rounding.h"

namespace {

using Pixels = std::set<std::pair<long, long>>;
constexpr GRGB kBlue(255, 0, 0, 255);

// The whole pixels inside a half-open clip are the ceiling of each near
// edge to the ceiling of each far edge less one, whatever edge a value
// stands at: small, fractional, negative, around the 32-bit range where
// the vector step gives way, and far past it.
TEST(Port, ClipPixelsAtOnceAreTheCeilingsOfTheClipsEdges) {
    const float cases[] = {0.0f,        -0.0f,       0.5f,       -0.5f,        1.0f,           -1.0f,
                           2.999999f,   -2.999999f,  1e-45f,     -1e-45f,      8388607.5f,     -8388607.5f,
                           16777217.0f, 599.75f,     0x1p31f,    -0x1p31f,     0x1p32f,        -0x1p32f,
                           1e10f,       -1e10f,      1e18f,      -1e18f};
    for (const float v : cases)
        for (const float x : {std::nextafter(v, -INFINITY), v, std::nextafter(v, INFINITY)})
            for (int edge = 0; edge < 4; ++edge) {
                float edges[4] = {0.25f, -3.5f, 7.0f, 12.75f};
                edges[edge] = x;
                const GGeoRect<float> clip(edges[0], edges[1], edges[2], edges[3]);
                const auto ceiling = [](float e) { return static_cast<long>(std::ceil(e)); };
                const GGeoRect<long> expected(ceiling(clip.left), ceiling(clip.top), ceiling(clip.right) - 1,
                                              ceiling(clip.bottom) - 1);
                EXPECT_EQ(GClipPixelsAtOnce(clip), expected) << x << " at edge " << edge;
            }
}

// Edges at which a rounding to whole pixels can go wrong: zeros of both
// signs, fractions either side of zero, the least magnitudes, where floats
// stop having fractions, around 2^31 where the vector step gives way, far
// past it, the infinities and not a number.
const float kRoundingEdges[] = {0.0f,        -0.0f,        0.5f,     -0.5f,    1.0f,     -1.0f,   2.999999f,
                                -2.999999f,  1e-45f,       -1e-45f,  8388607.5f, -8388607.5f, 16777217.0f,
                                599.75f,     0x1p31f,      -0x1p31f, 0x1p32f,  -0x1p32f, 1e18f,   -1e18f,
                                INFINITY,    -INFINITY,    NAN};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Widening to whole pixels gives std::floor of the near edges and std::ceil
// of the far ones bit for bit, the sign of a zero and not a number included,
// at every edge and either side of every value.
TEST(Port, WholeRectAtOnceIsTheFloorsAndCeilingsOfItsEdges) {
    for (const float v : kRoundingEdges)
        for (const float x : {std::nextafter(v, -INFINITY), v, std::nextafter(v, INFINITY)})
            for (int edge = 0; edge < 4; ++edge) {
                float edges[4] = {0.25f, -3.5f, 7.0f, 12.75f};
                edges[edge] = x;
                const GGeoRect<float> whole =
                    GWholeRectAtOnce(GGeoRect<float>(edges[0], edges[1], edges[2], edges[3]));
                const float got[4] = {whole.left, whole.top, whole.right, whole.bottom};
                for (int i = 0; i < 4; ++i) {
                    const float expected = i < 2 ? std::floor(edges[i]) : std::ceil(edges[i]);
                    EXPECT_TRUE(SameBits(got[i], expected))
                        << x << " at edge " << edge << ": " << got[i] << " for " << expected << " at " << i;
                }
            }
}

// The pixels of an image a clip touches: from the floor of each near edge
// to the ceiling of each far edge, less the origin, cut to the image; an
// area that is left empty touches none. Only edges a long can hold: a long
// has no rounding of an infinity, a float's largest or not a number.
TEST(Port, ImageAreaInClipRoundsOutwardsAndCutsToTheImage) {
    constexpr long kWidth = 40, kHeight = 30;
    const GGeoPoint<float> origins[] = {{0, 0}, {5, -3}, {-2.5f, 7.25f}};
    for (const GGeoPoint<float> origin : origins)
        for (const float v : kRoundingEdges)
            for (const float x : {std::nextafter(v, -INFINITY), v, std::nextafter(v, INFINITY)})
                for (int edge = 0; edge < 4; ++edge) {
                    if (!(std::fabs(x) < 0x1p62f)) continue;
                    float edges[4] = {1.25f, 2.5f, 20.75f, 10.0f};
                    edges[edge] = x;
                    const GGeoRect<float> clip(edges[0], edges[1], edges[2], edges[3]);
                    const auto down = [](float e) { return std::floor(double{e}); };
                    const auto up = [](float e) { return std::ceil(double{e}); };
                    const double left = std::max(0.0, down(clip.left - origin.x));
                    const double top = std::max(0.0, down(clip.top - origin.y));
                    const double right = std::min(double{kWidth}, up(clip.right - origin.x));
                    const double bottom = std::min(double{kHeight}, up(clip.bottom - origin.y));
                    const GGeoRect<long> expected =
                        left >= right || top >= bottom
                            ? GGeoRect<long>()
                            : GGeoRect<long>(long(left), long(top), long(right), long(bottom));
                    EXPECT_EQ(GImageAreaInClip(origin, clip, kWidth, kHeight), expected)
                        << x << " at edge " << edge << " origin " << origin.x << "," << origin.y;
                }
}

// Rectangles are the same where every edge compares equal: an edge that
// differs anywhere, or is not a number, makes them differ; zeros of either
// sign do not.
TEST(Port, RectanglesAtOnceAreTheSameWhereEveryEdgeIsEqual) {
    const GGeoRect<float> base(1.5f, -2.0f, 30.0f, 0.0f);
    EXPECT_TRUE(GSameRectAtOnce(base, base));
    EXPECT_TRUE(GSameRectAtOnce(base, GGeoRect<float>(1.5f, -2.0f, 30.0f, -0.0f)));
    for (int edge = 0; edge < 4; ++edge)
        for (const float other : {NAN, std::nextafter(1.5f, 2.0f), -30.0f, 0.0f}) {
            float edges[4] = {base.left, base.top, base.right, base.bottom};
            if (edges[edge] == other) continue;
            edges[edge] = other;
            const GGeoRect<float> changed(edges[0], edges[1], edges[2], edges[3]);
            EXPECT_FALSE(GSameRectAtOnce(base, changed)) << other << " at edge " << edge;
            EXPECT_FALSE(GSameRectAtOnce(changed, base)) << other << " at edge " << edge;
        }
    const GGeoRect<float> notANumber(NAN, 0, 1, 1);
    EXPECT_FALSE(GSameRectAtOnce(notANumber, notANumber));
}

TEST(Port, FillRectCoversBothEndsAndFrameRectDoesNot) {
    RecordingPort port;
    port.GIFill::SetColor(kBlue);
    port.FillRect({0, 0, 10, 10});
    EXPECT_EQ(port.Positions(), RectPixels(0, 0, 10, 10));
    EXPECT_EQ(port.pixels.size(), 121u);
    EXPECT_EQ(port.pixels[0].colour, kBlue);

    RecordingPort clipped(10, 10);
    clipped.FillRect({0, 0, 10, 10});
    EXPECT_EQ(clipped.Positions(), RectPixels(0, 0, 9, 9));

    RecordingPort frame;
    frame.FrameRect({0, 0, 10, 10});
    Pixels outline;
    for (const auto& p : RectPixels(0, 0, 9, 9))
        if (p.first == 0 || p.first == 9 || p.second == 0 || p.second == 9) outline.insert(p);
    EXPECT_EQ(frame.Positions(), outline);
    EXPECT_EQ(frame.pixels.size(), 36u);  // every pixel once
    EXPECT_TRUE(frame.pixels[0].line);
}

TEST(Port, SpansAreClippedInDeviceCoordinates) {
    RecordingPort port(20, 20);
    port.SetOrigin({5, 3});
    port.FillHLine(12, -10, 2);  // either order
    // Device columns -5..17 clipped to 0..17, handed back as port -5..12.
    EXPECT_EQ(port.Positions(), RectPixels(-5, 2, 12, 2));
    port.pixels.clear();
    port.FillHLine(0, 5, 17);  // device row 20 lies outside
    port.FillHLine(15, 30, 0);  // device columns 20.. lie outside
    EXPECT_TRUE(port.pixels.empty());
}

TEST(Port, GradientSpansTakeTheirColoursFromTheFillGradient) {
    RecordingPort port;
    port.FillHLineGradient(0, 3, 0);
    EXPECT_TRUE(port.pixels.empty());
    GRP<GGradient> g = GGradient::Create();
    g->SetStop(GRGB(255, 0, 0, 0), 0, 0);
    g->SetStop(GRGB(255, 255, 255, 255), 1, 1);
    g->SetType(kGradientHorizontal);
    port.GIFill::SetGradient(g);
    port.FillRect({0, 0, 9, 1});
    ASSERT_EQ(port.pixels.size(), 20u);
    for (const PutPixel& p : port.pixels) EXPECT_EQ(p.colour, g->GetColor(p.x, p.y));
    EXPECT_LT(port.pixels[0].colour.r, port.pixels[9].colour.r);

}

TEST(Port, PlainLinesWalkBresenham) {
    RecordingPort port;
    port.DrawLine(0, 0, 5, 2, false);
    EXPECT_EQ(port.Positions(), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    port.pixels.clear();
    port.DrawLine(2, 7, 2, 3, false);
    EXPECT_EQ(port.Positions(), RectPixels(2, 3, 2, 7));
}

TEST(Port, PlainLinesAreClipped) {
    RecordingPort port(10, 10);
    port.DrawLine(-5, -5, -1, 20, false);
    port.DrawLine(12, 0, 30, 3, false);
    EXPECT_TRUE(port.pixels.empty());
    port.DrawLine(-20, 4, 20, 4, false);
    EXPECT_EQ(port.Positions(), RectPixels(0, 4, 9, 4));
    port.pixels.clear();
    port.SetOrigin({2, 0});
    port.DrawLine(0, 1, 20, 1, false);
    EXPECT_EQ(port.Positions(), RectPixels(0, 1, 7, 1));
}

// The bell profile across a horizontal line and the end weights along it,
// from the tables' definitions.
TEST(Port, AntialiasedLineProfileAndEnds) {
    const auto profile = [](int i) {
        const double d = (i + 0.5) / 32 / 0.75;
        return static_cast<int>(256 / std::exp(d * d));
    };
    const int normaliser = static_cast<int>(std::sqrt(1.0 / 64 / 64 + 1) * 0.707106781 * 256);
    EXPECT_EQ(normaliser, 181);
    EXPECT_EQ(GLineSlopeTable()[31], 254);
    EXPECT_EQ(GLineProfileTable()[0], 255);
    const auto alpha = [&](int weight, int index) { return (profile(index) * ((weight * normaliser) & ~0xFF)) >> 16; };

    RecordingPort port;
    port.GILine::SetColor(GRGB(77, 10, 20, 30));
    port.DrawLine(2, 5, 12, 5, true);
    std::map<std::pair<long, long>, int> a;
    for (const PutPixel& p : port.pixels) {
        EXPECT_EQ(p.colour.r, 10);
        a[{p.x, p.y}] = p.colour.a;
    }
    // The walk runs from the second point down to the first: columns 13 .. 2.
    std::set<long> columns;
    for (const auto& [pixel, value] : a) columns.insert(pixel.first);
    EXPECT_EQ(*columns.begin(), 2);
    EXPECT_EQ(*columns.rbegin(), 13);
    const std::map<long, int> weights{{13, 0}, {12, 132}, {3, 252}, {2, 124}, {7, 256}};
    for (const auto& [column, weight] : weights) {
        EXPECT_EQ(a.at({column, 5}), alpha(weight, 0)) << column;
        EXPECT_EQ(a.at({column, 4}), alpha(weight, 32)) << column;
        EXPECT_EQ(a.at({column, 6}), alpha(weight, 31)) << column;
        EXPECT_EQ(a.count({column, 7}), 0u);
    }
}

TEST(Port, AntialiasedLinesOfNoLengthDrawNothing) {
    RecordingPort port;
    port.DrawLine(4, 4, 4, 4, true);
    port.DrawLine(-4, -4, -9, -9, true);
    EXPECT_TRUE(port.pixels.empty());
}

TEST(Port, AntialiasedSteepLinesWalkDownTheColumns) {
    RecordingPort port;
    port.DrawLine(10, 2, 12, 20, true);
    std::map<long, int> perRow;
    for (const PutPixel& p : port.pixels) perRow[p.y] += p.colour.a;
    EXPECT_EQ(perRow.begin()->first, 2);
    EXPECT_EQ(perRow.rbegin()->first, 21);
    // Rows in the middle carry about one pixel's worth whatever the slope.
    EXPECT_GT(perRow[10], 200);
    EXPECT_LT(perRow[10], 300);
}

TEST(Port, EllipseIsASymmetricClosedOutline) {
    RecordingPort port;
    port.DrawEllipse({50.7f, 40.2f}, 12, 7);
    const Pixels pixels = port.Positions();
    for (const auto& axis : Pixels{{50, 33}, {50, 47}, {38, 40}, {62, 40}}) EXPECT_EQ(pixels.count(axis), 1u);
    for (const auto& [x, y] : pixels) {
        EXPECT_EQ(pixels.count({100 - x, y}), 1u);
        EXPECT_EQ(pixels.count({x, 80 - y}), 1u);
        const double dx = (x - 50) / 12.0, dy = (y - 40) / 7.0;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 1.0, 0.15) << x << "," << y;
        // Every pixel has a neighbour on the outline on either side.
        int neighbours = 0;
        for (long ny = y - 1; ny <= y + 1; ++ny)
            for (long nx = x - 1; nx <= x + 1; ++nx)
                if ((nx != x || ny != y) && pixels.count({nx, ny})) ++neighbours;
        EXPECT_GE(neighbours, 2) << x << "," << y;
    }
}

TEST(Port, RoundRectFrameJoinsEdgesAndCorners) {
    RecordingPort port;
    port.FrameRoundRect({10, 10, 41, 31}, 5, 5);
    const Pixels pixels = port.Positions();
    EXPECT_EQ(pixels.count({15, 10}), 1u);
    EXPECT_EQ(pixels.count({35, 30}), 1u);
    EXPECT_EQ(pixels.count({10, 15}), 1u);
    EXPECT_EQ(pixels.count({40, 25}), 1u);
    EXPECT_EQ(pixels.count({10, 10}), 0u);  // the corner is cut
    for (const auto& [x, y] : pixels) {
        EXPECT_EQ(pixels.count({50 - x, y}), 1u) << x << "," << y;
        EXPECT_EQ(pixels.count({x, 40 - y}), 1u) << x << "," << y;
        EXPECT_GE(x, 10);
        EXPECT_LE(x, 40);
    }
    for (const auto& [position, count] : port.Counts()) EXPECT_EQ(count, 1) << position.first << "," << position.second;
}

TEST(Port, ShadedFramesLeaveTheirGradientAndModeUnlessSaved) {
    RecordingPort port;
    {
        GPortSaver saver(&port);
        port.FrameRectDarkLight({0, 0, 10, 10});
        EXPECT_TRUE(port.GetLineGradient());
        EXPECT_EQ(port.GetLineMode().mode, 9u);
        EXPECT_EQ(port.GetLineMode().opacity, 200);
    }
    EXPECT_FALSE(port.GetLineGradient());
    EXPECT_EQ(port.GetLineMode().mode, 2u);
    // The inner frame (0, 0, 9, 9) in Multiply, the moved one in Screen.
    int multiply = 0, screen = 0;
    for (const PutPixel& p : port.pixels) {
        if (p.mode.mode == 8) {
            ++multiply;
            EXPECT_EQ(p.mode.opacity, 255);
            EXPECT_LE(std::max(p.x, p.y), 8);
        } else {
            ++screen;
            EXPECT_EQ(p.mode.mode, 9u);
            EXPECT_GE(std::min(p.x, p.y), 1);
        }
        EXPECT_EQ(p.colour.r, p.colour.g);
        EXPECT_GE(p.colour.r, 128);
        EXPECT_LE(p.colour.r, 192);
    }
    EXPECT_EQ(multiply, 32);
    EXPECT_EQ(screen, 32);

    RecordingPort round;
    round.FrameRoundRectLightDark({0, 0, 20, 20}, 3, 3);
    const PutPixel& last = round.pixels.back();
    EXPECT_EQ(std::make_pair(last.x, last.y), std::make_pair(18L, 17L));
    EXPECT_EQ(last.colour, GRGB(255, 128, 128, 128));
    EXPECT_EQ(last.mode.mode, 8u);
}

TEST(Port, ShadedLinesRestoreTheFill) {
    RecordingPort port;
    port.GIFill::SetColor(kBlue);
    port.GIFill::SetNoFill();
    port.GIFill::SetMode(GMode(11, 7, 90));
    port.DrawHLineLightDark(2, 4, 6);
    ASSERT_EQ(port.pixels.size(), 6u);
    EXPECT_EQ(port.pixels[0].colour, GRGB(255, 255, 255, 255));
    EXPECT_EQ(port.pixels[0].y, 6);
    EXPECT_EQ(port.pixels[0].mode.mode, 2u);
    EXPECT_EQ(port.pixels[0].mode.opacity, 200);
    EXPECT_EQ(port.pixels[5].colour, GRGB(255, 128, 128, 128));
    EXPECT_EQ(port.pixels[5].y, 7);
    EXPECT_EQ(port.GetFillColor(), kBlue);
    EXPECT_TRUE(port.IsFillOn());
    EXPECT_EQ(port.GetFillMode().mode, 11u);
    EXPECT_EQ(port.GetFillMode().opacity, 90);
    port.pixels.clear();
    port.DrawHLineDarkLight(2, 4, 6);
    EXPECT_EQ(port.pixels[0].colour, GRGB(255, 128, 128, 128));
}

TEST(Port, OriginAndClipFollowTheOffset) {
    RecordingPort port;
    EXPECT_TRUE(port.SetOrigin({3.9f, -2.5f}));
    long x, y;
    port.GetOrigin(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -2);
    port.SetScale(-2);
    EXPECT_EQ(port.GetScale(), 2.0f);
    EXPECT_EQ(port.Query(), 0);
}

// A font that measures every character as 6 by 10 and records where it draws.
class FakeFont : public GPortFont {
public:
    bool system = false;
    bool measures = true;
    int released = 0;
    GRGB colour;
    float size = 0;
    std::vector<GGeoPoint<float>> drawn;
    void ApplyTextColour(const GRGB& c) override { colour = c; }
    void ApplyTextSize(float s) override { size = s; }
    bool MeasureText(const std::string& text, float, GGeoPoint<float>& extent) override {
        extent = {6.0f * static_cast<float>(text.size()), 10};
        return measures;
    }
    bool HasSystemHandle() const override { return system; }
    void DrawText(GPort&, const GGeoPoint<float>& origin, const std::string&) override { drawn.push_back(origin); }
    void ReleaseFont() override { ++released; }
};

FakeFont gFont;
GPortFont* LookUp(long id) { return id == 7 ? &gFont : nullptr; }

TEST(Port, TextIsAlignedByMeasureOrGivenExtent) {
    GSetPortFontLookup(LookUp);
    gFont = FakeFont();
    RecordingPort port;
    port.GIText::SetFont(7);
    port.GIText::SetSize(12);
    port.GIText::SetColor(kBlue);
    port.GIText::SetAlignment(kAlignCentre);
    port.DrawText({0, 0, 100, 50}, {0, 0}, "abcd");
    ASSERT_EQ(gFont.drawn.size(), 1u);
    EXPECT_EQ(gFont.drawn[0], GGeoPoint<float>(38, 20));
    EXPECT_EQ(gFont.colour, kBlue);
    EXPECT_EQ(gFont.size, 12.0f);
    port.DrawText({0, 0, 100, 50}, {50, 30}, "abcd");
    EXPECT_EQ(gFont.drawn[1], GGeoPoint<float>(25, 10));
    EXPECT_EQ(gFont.released, 2);

    gFont.system = true;
    port.GIText::SetAlignment(kAlignBottomRight);
    port.DrawText({0, 0, 100, 50.5f}, {0, 0}, "ab");
    ASSERT_EQ(port.systemText.size(), 1u);
    EXPECT_EQ(port.systemText[0].x, 88);
    EXPECT_EQ(port.systemText[0].y, 40);

    gFont.measures = false;
    port.DrawText({0, 0, 100, 50}, {0, 0}, "ab");
    port.DrawText({0, 0, 100, 50}, {5, 5}, "");
    port.DrawText({0, 0, 0, 50}, {5, 5}, "ab");
    port.GIText::SetFont(8);
    port.DrawText({0, 0, 100, 50}, {5, 5}, "ab");
    EXPECT_EQ(port.systemText.size(), 1u);
    EXPECT_EQ(gFont.drawn.size(), 2u);
    EXPECT_EQ(gFont.released, 4);
    GSetPortFontLookup(nullptr);
}

TEST(Port, ClearBlitsAnImageOfTheClip) {
    RecordingPort port(30, 20);
    port.SetOrigin({4, 4});
    port.Clear(kBlue);
    ASSERT_EQ(port.images.size(), 1u);
    EXPECT_EQ(port.images[0].w, 30);
    EXPECT_EQ(port.images[0].h, 20);
    EXPECT_EQ(port.lastImageSize, std::make_pair(30L, 20L));
    EXPECT_EQ(port.GetOrigin(), GGeoPoint<float>(4, 4));
    RecordingPort empty(0, 0);
    empty.Clear(kBlue);
    EXPECT_TRUE(empty.images.empty());
}

}  // namespace
