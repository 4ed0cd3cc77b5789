#include "toolkit/planes/plane_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "toolkit/foundation/stream.h"

namespace {

using F = GImgFunctor;

// A plane whose plateau covers the whole grid at the given height.
GImgPlane Flat(float height, const GRGB& colour, int32_t mode = 0) {
    GImgPlane plane("flat");
    plane.SetParam(F::kInnerSize0, 1);
    plane.SetParam(F::kInnerSize1, 1);
    plane.SetParam(F::kBorderSize0, 0);
    plane.SetParam(F::kBorderSize1, 0);
    plane.SetParam(F::kHeight, height);
    plane.SetColor(colour);
    plane.SetMode(mode);
    return plane;
}

float HeightAt(const GImgPlaneSet& set, long x, long y) {
    return *reinterpret_cast<const float*>(set.GetHeightMap()->GetPtr(x, y));
}

GRGB ColourAt(const GRP<GImage>& image, long x, long y) {
    GRGB c;
    image->GetPixel(x, y, c);
    return c;
}

const GRGB kRed(255, 255, 0, 0), kBlue(255, 0, 0, 255);

TEST(ImgPlaneSet, EmptyAndSwitchedOffSets) {
    GImgPlaneSet empty(4, 4);
    EXPECT_TRUE(empty.Render());
    EXPECT_FALSE(empty.GetColourImage());

    GImgPlaneSet set(4, 4);
    set.AddPlane(Flat(0.5f, kRed));
    ASSERT_TRUE(set.Render());
    ASSERT_TRUE(set.GetResult());
    set.GetCurrentPlane()->On(false);
    EXPECT_FALSE(set.Render());
    EXPECT_EQ(HeightAt(set, 2, 2), 0.0f);
    EXPECT_EQ(ColourAt(set.GetColourImage(), 1, 1), GRGB(255, 255, 255, 255));
    EXPECT_EQ(ColourAt(set.GetResult(), 0, 0), GRGB(255, 0, 0, 0));
}

TEST(ImgPlaneSet, PlanesCombineByModeAndPaintByChange) {
    struct Case {
        float top;
        int32_t mode;
        float height;
        GRGB colour;
    };
    const float half = 0.5f;
    const GRGB mixed(255, uint8_t(int(255 * half)), 0, uint8_t(int(255 * half)));
    for (const Case& c : {
             Case{1.0f, 1, 0.0f, kBlue},              // subtracted to below 0: clamped, full paint
             Case{0.01f, 0, 0.31f, mixed},            // a change of 0.01 paints at half strength
             Case{0.5f, 4, 0.5f, kBlue},              // max
             Case{0.5f, 5, 0.3f, kRed},               // min: no change, no paint
             Case{1.0f, 3, 0.3f, kBlue},              // paint only: 0.02 x 1 is full strength
             Case{0.5f, 12, 0.3f, kRed},              // unknown modes do nothing
         }) {
        GImgPlaneSet set(4, 4);
        set.AddPlane(Flat(0.3f, kRed));
        set.AddPlane(Flat(c.top, kBlue, c.mode));
        set.Render();
        EXPECT_NEAR(HeightAt(set, 2, 2), c.height, 1e-6) << c.mode;
        EXPECT_EQ(ColourAt(set.GetColourImage(), 2, 2), c.colour) << c.mode;
    }
}

TEST(ImgPlaneSet, PlaneAndSetSettersKeepTheirRanges) {
    GImgPlane plane;
    plane.SetOpacity(1.7f);
    EXPECT_EQ(plane.GetOpacity(), 1.0f);
    plane.SetOpacity(-3);
    EXPECT_EQ(plane.GetOpacity(), 0.0f);

    GImgPlaneSet set(10, 10);
    set.SetSize(70000, 20, 0.001f);
    EXPECT_EQ(set.GetWidth(), 4464u);
    EXPECT_EQ(set.GetHeight(), 20u);
    EXPECT_EQ(set.GetScale(), 0.01f);

    set.AddPlane(Flat(0.2f, kRed));
    set.AddPlane(Flat(0.4f, kBlue));
    set.SwapPlanes(0, 0);
    set.SwapPlanes(0, 2);
    EXPECT_EQ(set.GetPlane(0)->GetParam(F::kHeight), 0.2f);
    set.SwapPlanes(0, 1);
    EXPECT_EQ(set.GetPlane(0)->GetParam(F::kHeight), 0.4f);
    EXPECT_EQ(set.GetCurrentPlaneIndex(), 1);
}

TEST(ImgPlaneSet, PlaneRenderingUsesTheMirrorsAndFindsBounds) {
    // An off-centre shape (no mirror) and the same shape centred (all
    // mirrors) must agree with evaluating every pixel.
    for (float centre : {0.5f, 0.4f}) {
        GImgPlane plane;
        plane.SetParam(F::kCenter0, centre);
        plane.SetImage(GImage::CreateBlank(9, 7, kPixelFormatFloat));
        plane.Render();
        float minX = 9, maxX = 0;
        for (long y = 0; y < 7; ++y)
            for (long x = 0; x < 9; ++x) {
                float fx = x / 8.0f, fy = y / 6.0f, v = 0;
                plane.Evaluate(&v, &fx, &fy);
                v = std::min(std::max(v, 0.0f), 1.0f);
                EXPECT_NEAR(*reinterpret_cast<float*>(plane.GetImage()->GetPtr(x, y)), v, 1e-6) << x << "," << y;
                if (v > 0) {
                    minX = std::min(minX, float(x));
                    maxX = std::max(maxX, float(x));
                }
            }
        EXPECT_EQ(plane.GetBounds().left, minX);
        EXPECT_EQ(plane.GetBounds().right, maxX);
    }
}

TEST(ImgPlaneSet, InterpolationMixesInterpolatedParametersOnly) {
    GImgPlaneSet a(4, 4), b(4, 4);
    GImgPlane pa = Flat(0.2f, GRGB(255, 0, 0, 0)), pb = Flat(0.6f, GRGB(255, 200, 100, 50));
    pa.SetParam(F::kSymmetry, 2);
    pb.SetParam(F::kSymmetry, 6);
    a.AddPlane(pa);
    b.AddPlane(pb);
    b.Effect().shadowOpacity = 30;
    a.Effect().shadowOpacity = 130;
    const GImgPlaneSet mid = GImgPlaneSet::Interpolate(0.5f, a, b);
    EXPECT_NEAR(mid.GetPlane(0)->GetParam(F::kHeight), 0.4f, 1e-6);
    EXPECT_EQ(mid.GetPlane(0)->GetParam(F::kSymmetry), 2);
    EXPECT_EQ(mid.GetPlane(0)->GetColor(), GMixRGBA(0.5f, pa.GetColor(), pb.GetColor()));
    EXPECT_EQ(mid.Effect().shadowOpacity, 80);
    EXPECT_NEAR(GImgPlaneSet::Interpolate(7.0f, a, b).GetPlane(0)->GetParam(F::kHeight), 0.6f, 1e-6);
}

TEST(ImgPlaneSet, HitTestFindsTheTopRaisedPlane) {
    GImgPlaneSet set(20, 20);
    set.AddPlane(Flat(0.3f, kRed));
    GImgPlane cap;  // the default shape: raised only near the centre
    cap.SetParam(F::kHeight, 0.5f);
    set.AddPlane(cap);
    EXPECT_EQ(set.HitTest({10, 10}), 1);
    EXPECT_EQ(set.HitTest({1, 1}), 0);
    EXPECT_EQ(set.HitTest({0, 10}), -1);
    EXPECT_EQ(set.HitTest({20, 10}), -1);
}

std::vector<uint8_t> Written(const GImgPlaneSet& set) {
    std::vector<uint8_t> room(1 << 16);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kNativeOrder);
    out << set;
    room.resize(out.GetPosition());
    return room;
}

TEST(ImgPlaneSetStream, SetsReadBackAndDamageIsRefused) {
    GImgPlaneSet set(30, 20);
    set.cutOffLevel = 0.2f;
    set.filteredScaling = true;
    set.filterType = 3;
    set.Effect().SetAngle(90);
    set.AddPlane(Flat(0.3f, GRGB(200, 10, 20, 30), 4));
    set.GetPlane(0)->SetName("Plane 0");
    set.GetPlane(0)->reservedHalf = -2;
    set.AddPlane(Flat(0.6f, kBlue));
    set.SelectPlane(0);
    const std::vector<uint8_t> bytes = Written(set);

    GImgPlaneSet back;
    GMemoryStream in(static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size()), kNativeOrder);
    in >> back;
    EXPECT_EQ(back.GetWidth(), 30u);
    EXPECT_EQ(back.cutOffLevel, 0.2f);
    EXPECT_TRUE(back.filteredScaling);
    EXPECT_EQ(back.filterType, 3);
    EXPECT_FLOAT_EQ(back.Effect().angle, 90 * 0.017453292f);
    ASSERT_EQ(back.GetPlaneCount(), 2);
    EXPECT_STREQ(back.GetPlane(0)->GetName(), "Plane 0");
    EXPECT_EQ(back.GetPlane(0)->GetColor(), GRGB(200, 10, 20, 30));
    EXPECT_EQ(back.GetPlane(0)->GetMode(), 4);
    EXPECT_EQ(back.GetPlane(0)->reservedHalf, -2);
    EXPECT_EQ(back.GetCurrentPlaneIndex(), 1);  // the last plane read is current
    // Written again, only the current plane differs.
    std::vector<uint8_t> again = Written(back);
    const int32_t storedCurrent = 0;
    ASSERT_EQ(again.size(), bytes.size());
    std::memcpy(&again[28], &storedCurrent, 4);
    EXPECT_EQ(again, bytes);

    // Version 1 lacks the cut-off and the reserved floats.
    std::vector<uint8_t> v1(bytes);
    const int32_t one = 1;
    std::memcpy(&v1[4], &one, 4);
    v1.erase(v1.begin() + 8, v1.begin() + 28);
    GMemoryStream inV1(static_cast<const void*>(v1.data()), static_cast<uint32_t>(v1.size()), kNativeOrder);
    GImgPlaneSet older;
    inV1 >> older;
    EXPECT_EQ(older.cutOffLevel, 0.01f);
    EXPECT_EQ(older.GetPlaneCount(), 2);

    // Another version, a name longer than the data, a truncated chunk.
    std::vector<uint8_t> v3(bytes);
    const int32_t three = 3;
    std::memcpy(&v3[4], &three, 4);
    std::vector<uint8_t> longName(bytes);
    const size_t nameLength = 50 + 46 + 4 + 12 + 8 * 58 + 16;  // set header, 'ILIG', count, 'IFUN', 'IPLA' head
    const int32_t huge = 1 << 30;
    std::memcpy(&longName[nameLength], &huge, 4);
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 3);
    for (const std::vector<uint8_t>& bad : {v3, longName, truncated}) {
        GMemoryStream damaged(static_cast<const void*>(bad.data()), static_cast<uint32_t>(bad.size()), kNativeOrder);
        GImgPlaneSet target;
        EXPECT_THROW(damaged >> target, std::runtime_error);
    }
}

}  // namespace
