// The lighting stage on small height maps, and one knob rendered through
// every stage compared with a kept picture.
//
// data/knob.png was written once from this test's own output (the picture
// the test leaves in the build folder as knob_actual.png) after that output
// had been inspected by eye in an image viewer: a dark round plate with a
// copper cap and a light pointer, lit from the top left, with a soft shadow
// to the bottom right. When a change to the rendering is meant, inspect the
// new picture by eye before replacing the file.

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/planes/plane_set.h"
#include "tests/toolkit/golden_png.h"

namespace {

using F = GImgFunctor;

GRP<GImage> HeightMap(long w, long h, float (*height)(long x, long y)) {
    GRP<GImage> map = GImage::CreateBlank(w, h, kPixelFormatFloat);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) *reinterpret_cast<float*>(map->GetPtr(x, y)) = height(x, y);
    return map;
}

GRGB At(const GRP<GImage>& image, long x, long y) {
    GRGB c;
    image->GetPixel(x, y, c);
    return c;
}

// A set ready for the lighting stage alone: no shadow, no softening.
GImgPlaneSet Bare(long w, long h, float (*height)(long, long), const GRGB& colour) {
    GImgPlaneSet set(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    set.Effect().shadowOpacity = 0;
    set.blurRadius = 0;
    set.SetHeightMap(HeightMap(w, h, height));
    GRP<GImage> colours = GImage::CreateBlank(w, h, kPixelFormatARGB);
    colours->Fill(colour);
    set.SetColourImage(colours);
    return set;
}

float FlatTop(long, long) { return 1.0f; }
float FallingToTheRight(long x, long) { return 1.0f - 0.2f * static_cast<float>(x); }

const GRGB kColour(255, 100, 200, 50);

TEST(PlaneSetLighting, FlatMapTakesTheLightsElevation) {
    GImgPlaneSet set = Bare(6, 6, FlatTop, kColour);
    ASSERT_TRUE(set.Light());
    const GRP<GImage>& r = set.GetResult();
    ASSERT_EQ(r->GetWidth(), 6);
    const float b = std::sin(0.78539819f);
    EXPECT_EQ(At(r, 2, 3), GRGB(255, uint8_t(int(100 * b)), uint8_t(int(200 * b)), uint8_t(int(50 * b))));
    for (long i = 0; i < 6; ++i) {
        EXPECT_EQ(At(r, 0, i).a, 0);
        EXPECT_EQ(At(r, 5, i).a, 0);
        EXPECT_EQ(At(r, i, 0).a, 0);
        EXPECT_EQ(At(r, i, 5).a, 0);
    }

    // Twice the intensity adds a highlight of floor(0.414 x 255 + 0.5) = 106.
    set.Effect().SetWord4(2.0f);
    ASSERT_TRUE(set.Light());
    const int m = int(std::floor((2 * b - 1) * 255 + 0.5f));
    EXPECT_EQ(m, 106);
    EXPECT_EQ(At(set.GetResult(), 2, 2), GRGB(255, 206, 255, 156));
}

TEST(PlaneSetLighting, SlopesAwayFromTheLightFallToTheAmbient) {
    GImgPlaneSet set = Bare(6, 6, FallingToTheRight, kColour);
    ASSERT_TRUE(set.Light());
    EXPECT_EQ(At(set.GetResult(), 2, 2), GRGB(255, 20, 40, 10));
}

TEST(PlaneSetLighting, CutOffLooksAtTheRowAbove) {
    for (float above : {0.01f, 0.011f}) {
        static float row2;
        row2 = above;
        GImgPlaneSet set = Bare(6, 6, [](long, long y) { return y == 2 ? row2 : 1.0f; }, kColour);
        ASSERT_TRUE(set.Light());
        const GRGB pixel = At(set.GetResult(), 2, 3);
        if (above == 0.01f)
            EXPECT_EQ(pixel, GRGB(0, 0, 0, 0));
        else
            EXPECT_EQ(pixel.a, 255);
    }
}

TEST(PlaneSetLighting, OutputScaleAndRefusedMaps) {
    for (bool filtered : {false, true}) {
        GImgPlaneSet set(7, 7);
        set.SetScale(0.5f);
        set.filteredScaling = filtered;
        set.SetHeightMap(HeightMap(7, 7, FlatTop));
        GRP<GImage> colours = GImage::CreateBlank(7, 7, kPixelFormatARGB);
        colours->Fill(kColour);
        set.SetColourImage(colours);
        ASSERT_TRUE(set.Light());
        EXPECT_EQ(set.GetResult()->GetWidth(), 4) << filtered;
        EXPECT_EQ(set.GetResult()->GetHeight(), 4) << filtered;
    }

    GImgPlaneSet set = Bare(6, 6, FlatTop, kColour);
    ASSERT_TRUE(set.Light());
    const GRP<GImage> before = set.GetResult();
    set.SetHeightMap(GImage::CreateBlank(6, 6, kPixelFormatARGB));
    EXPECT_FALSE(set.Light());
    EXPECT_EQ(set.GetResult().Get(), before.Get());
}

// ---- The kept knob ----

GImgPlaneSet Knob() {
    GImgPlaneSet set(40, 40);
    GImgPlane plate("Plane 0");
    plate.SetParam(F::kSymmetry, 0);
    plate.SetParam(F::kInnerSize0, 0.36f);
    plate.SetParam(F::kInnerSize1, 0.36f);
    plate.SetParam(F::kBorderSize0, -0.3f);
    plate.SetParam(F::kBorderSize1, -0.3f);
    plate.SetParam(F::kHeight, 0.6f);
    plate.SetColor(GRGB(255, 70, 72, 80));
    set.AddPlane(plate);

    GImgPlane cap("cap");
    cap.SetParam(F::kSymmetry, 0);
    cap.SetParam(F::kInnerSize0, 0.2f);
    cap.SetParam(F::kInnerSize1, 0.2f);
    cap.SetParam(F::kBorderSize0, 0.08f);
    cap.SetParam(F::kBorderSize1, 0.08f);
    cap.SetParam(F::kProfileType, 1);
    cap.SetParam(F::kProfilePar0, 0.4f);
    cap.SetParam(F::kHeight, 0.3f);
    cap.SetColor(GRGB(255, 200, 120, 60));
    set.AddPlane(cap);

    GImgPlane pointer("pointer");
    pointer.SetParam(F::kInnerSize0, 0.025f);
    pointer.SetParam(F::kInnerSize1, 0.12f);
    pointer.SetParam(F::kBorderSize0, 0.02f);
    pointer.SetParam(F::kBorderSize1, 0.02f);
    pointer.SetParam(F::kCenter1, 0.3f);
    pointer.SetParam(F::kHeight, 0.1f);
    pointer.SetColor(GRGB(255, 240, 240, 230));
    set.AddPlane(pointer);
    return set;
}

using golden_png::ReadPng;
using golden_png::ToRGBA;
using golden_png::WritePng;

TEST(PlaneSetLighting, KnobMatchesTheKeptPicture) {
    GImgPlaneSet set = Knob();
    ASSERT_TRUE(set.Render());
    const GRP<GImage>& result = set.GetResult();
    ASSERT_TRUE(result);
    const std::vector<uint8_t> actual = ToRGBA(*result);
    WritePng(std::string(SENVOLA_BINARY_DIR) + "/knob_actual.png", actual, result->GetWidth(), result->GetHeight());

    std::vector<uint8_t> expected;
    long width = 0, height = 0;
    ASSERT_TRUE(ReadPng(std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/planes/data/knob.png", expected, width, height));
    ASSERT_EQ(width, result->GetWidth());
    ASSERT_EQ(height, result->GetHeight());
    long differing = 0, first = -1;
    for (size_t i = 0; i < actual.size(); i += 4) {
        if (std::equal(actual.begin() + i, actual.begin() + i + 4, expected.begin() + i)) continue;
        if (first < 0) first = static_cast<long>(i / 4);
        ++differing;
    }
    EXPECT_EQ(differing, 0) << "first at x " << first % width << ", y " << first / width;
}

}  // namespace
