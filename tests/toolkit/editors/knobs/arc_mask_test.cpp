// The arc's pie cut against its plain definition: the same pie drawn as a
// filled path through a port on the image, with a fill that writes alpha 0
// into the alpha channel only. Both must leave the very same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/editors/knobs/arc_mask.h"
#include "toolkit/views/drawing/path.h"

namespace {

// Opaque pixels of varied colours, so that a colour channel written by
// mistake shows.
GRP<GImage> Picture(long width, long height) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    uint8_t* data = image->GetData();
    for (int32_t i = 0; i < image->GetBufferLength(); ++i) data[i] = uint8_t(i * 13 + 5);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) image->GetPtr(x, y)[0] = 255;
    return image;
}

void HideByDrawing(const GRP<GImage>& image, const GGeoPoint<float>& centre, float from, float to, long direction,
                   int32_t segments) {
    GRP<GPort> port = GPort::CreateForImage(image);
    ASSERT_TRUE(port);
    GPath pie;
    const float radius =
        GFXArcPieRadius(centre, static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight()));
    if (!pie.SetPie(centre, radius, from, to, segments, direction == 0 ? 0 : 1)) return;
    pie.GILine::SetWidth(0);
    pie.GIFill::SetColor(GRGB(0, 0, 0, 255));
    pie.GIFill::SetMode(GMode(kModeSrc, kChannelsAlpha, 255));
    pie.Draw(port);
}

long TransparentPixels(const GImage& image) {
    long count = 0;
    for (long y = 0; y < image.GetHeight(); ++y)
        for (long x = 0; x < image.GetWidth(); ++x) count += image.GetPtr(x, y)[0] == 0;
    return count;
}

struct PieCase {
    long width, height;
    GGeoPoint<float> centre;
    float from, to;
    long direction;
    int32_t segments;
};

// The knob's own case and its neighbours, each way round; pies of a sliver
// and of nearly a whole turn; equal angles (the whole circle); a centre off
// the middle, on a pixel corner and outside the image; a wide and a tall
// image; a single segment.
const PieCase kCases[] = {
    {60, 60, {30, 30}, 90, 250, 0, 7},     {60, 60, {30, 30}, 80, 250, 0, 7},
    {60, 60, {30, 30}, 100, 250, 0, 7},    {60, 60, {30, 30}, 250, 90, 1, 7},
    {60, 60, {30, 30}, -70, 250, 0, 7},    {60, 60, {30, 30}, 249.5f, 250, 0, 7},
    {60, 60, {30, 30}, 251, 250, 0, 7},    {60, 60, {30, 30}, 120, 120, 0, 7},
    {60, 60, {30.5f, 29.5f}, 33, 200, 1, 6}, {48, 70, {12.25f, 50.75f}, 10, 300, 0, 7},
    {80, 24, {40, 12}, 170, 10, 0, 6},     {40, 40, {-8, 50}, 45, 80, 1, 7},
    {31, 17, {15.5f, 8.5f}, 0, 180, 1, 1},
};

TEST(FXArcMask, PieCutLeavesTheBytesOfThePlainDrawing) {
    for (const PieCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.centre.x << "," << c.centre.y
                                        << " from " << c.from << " to " << c.to << " direction " << c.direction);
        GRP<GImage> expected = Picture(c.width, c.height), cut = Picture(c.width, c.height);
        HideByDrawing(expected, c.centre, c.from, c.to, c.direction, c.segments);
        ASSERT_TRUE(GFXHideArcPie(cut, c.centre, c.from, c.to, c.direction, c.segments));
        ASSERT_EQ(cut->GetBufferLength(), expected->GetBufferLength());
        EXPECT_EQ(std::memcmp(cut->GetData(), expected->GetData(), size_t(cut->GetBufferLength())), 0);
        EXPECT_EQ(TransparentPixels(*cut), TransparentPixels(*expected));
    }
}

// The runs a drag step draws around are the pixels the cut hides: the
// cases above, a picture too large for a mask of its own, a pie of no
// segments and one round a centre that is not a number (both hide nothing),
// and the knob's pie from every third degree each way round.
TEST(FXArcMask, RunsAreThePixelsTheCutHides) {
    std::vector<PieCase> cases(std::begin(kCases), std::end(kCases));
    cases.push_back({700, 400, {350.5f, 200}, 30, 250, 0, 7});
    cases.push_back({60, 60, {30, 30}, 90, 250, 0, 0});
    cases.push_back({60, 60, {std::nanf(""), 30}, 90, 250, 0, 7});
    for (int degrees = -180; degrees < 540; degrees += 3)
        for (long direction : {0L, 1L}) cases.push_back({60, 60, {30, 30}, float(degrees) + 0.25f, 250, direction, 7});
    std::vector<GFXPixelRun> runs;
    for (const PieCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.centre.x << "," << c.centre.y
                                        << " from " << c.from << " to " << c.to << " direction " << c.direction);
        GRP<GImage> cut = Picture(c.width, c.height);
        ASSERT_TRUE(GFXHideArcPie(cut, c.centre, c.from, c.to, c.direction, c.segments));
        ASSERT_TRUE(GFXArcPieRuns(c.width, c.height, c.centre, c.from, c.to, c.direction, c.segments, runs));
        std::vector<uint8_t> hidden(size_t(c.width * c.height), 0);
        for (const GFXPixelRun& run : runs)
            for (long x = run.x; x < run.end; ++x) hidden[size_t(run.y * c.width + x)] = 1;
        long differ = 0;
        for (long y = 0; y < c.height; ++y)
            for (long x = 0; x < c.width; ++x) differ += hidden[size_t(y * c.width + x)] != (cut->GetPtr(x, y)[0] == 0);
        EXPECT_EQ(differ, 0);
    }
}

// Guards the comparison above against a cut that does nothing: the knob's
// pie from 90 degrees clockwise round to 250 (-110) hides the right-hand
// side and the bottom, and leaves the left, where the lit arc runs from 250
// clockwise up to 90.
TEST(FXArcMask, KnobPieHidesTheRestOfTheTurn) {
    GRP<GImage> cut = Picture(60, 60);
    ASSERT_TRUE(GFXHideArcPie(cut, {30, 30}, 90, 250, 0, 7));
    EXPECT_EQ(cut->GetPtr(55, 30)[0], 0);   // 0 degrees
    EXPECT_EQ(cut->GetPtr(30, 55)[0], 0);   // 270 degrees
    EXPECT_EQ(cut->GetPtr(50, 5)[0], 0);    // 50 degrees
    EXPECT_EQ(cut->GetPtr(5, 30)[0], 255);  // 180 degrees
    EXPECT_EQ(cut->GetPtr(5, 5)[0], 255);   // 135 degrees
    EXPECT_EQ(cut->GetPtr(10, 55)[0], 255); // 231 degrees
}

TEST(FXArcMask, NoImageIsRefused) { EXPECT_FALSE(GFXHideArcPie(GRP<GImage>(), {0, 0}, 0, 90, 0, 7)); }

}  // namespace
